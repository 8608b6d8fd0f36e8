#pragma once

#include "core/apps/AppList.h"

#include <QStackedWidget>

class QAbstractItemView;
class QListView;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace velmora::gui {

// The application list `AppListView`: one row per entry, caption = the name, then the command,
// the arguments and the working folder as columns, the ID kept with the row. Read-only, whole
// rows selected one at a time, sorted by caption, grid lines in the table and the row under the
// mouse underlined. Four view styles show the same rows and the same selection: small icons,
// icons, list and a table with column headers.
class AppListView : public QStackedWidget {
    Q_OBJECT
public:
    // The numbers are those stored as "ListViewStyle".
    enum Style { SmallIcons = 0, Icons = 1, List = 2, Table = 3 };

    explicit AppListView(QWidget* parent = nullptr);

    Style viewStyle() const { return style_; }
    void setViewStyle(Style style);
    // The view of the current style.
    QAbstractItemView* currentView() const;
    QTableView* tableView() const { return table_; }
    QListView* iconView() const { return list_; }

    // Rows are counted in the order shown (sorted by caption).
    int rowCount() const;
    void clear();
    // Adds a row and returns where it went.
    int addRow(const apps::AppEntry& entry);
    // Replaces the caption and the values of a row; returns where it went after sorting.
    int setRow(int row, const apps::AppEntry& entry);
    void removeRow(int row);
    apps::AppEntry entryAt(int row) const;
    // The row of an ID, or -1.
    int rowOfId(const QString& id) const;
    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);
    // The column widths set whenever the list is loaded: 250, 250, the arguments as they are,
    // the working folder hidden.
    void setLoadedColumns();

signals:
    // Another row became the current one (it is about to be shown in the fields).
    void rowChanging(int row);
    void rowDoubleClicked(int row);

private:
    QStandardItemModel* model_;
    QSortFilterProxyModel* proxy_;
    QTableView* table_;
    QListView* list_;
    Style style_ = Table;
};

} // namespace velmora::gui

#pragma once

#include "gui/trees/HistoryModel.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAction;
class QTableView;
class QToolButton;

namespace velmora::gui {

class InfobaseTrees;

// The history page: the list of the infobases of all three generations by their last start,
// newest first, with its toolbar ("Обновить" and "Найти ИБ (F2)"). The list is rebuilt as a whole
// from the trees; between rebuilds it does not follow them.
class HistoryList : public QWidget {
    Q_OBJECT
public:
    explicit HistoryList(InfobaseTrees* trees, QWidget* parent = nullptr);

    QTableView* ListViewHistory() const { return view_; }
    HistoryModel* model() const { return model_; }
    QToolButton* ToolButRefresh() const { return refreshButton_; }
    QToolButton* ToolButFind() const { return findButton_; }
    QAction* ActionFindTreeNode() const { return findAction_; }

    // Rebuilds the list from the three trees; nothing while the 8.2 tree is still empty. Selects
    // the first row. True when the list has rows afterwards.
    bool UpdateHistory();
    // Rows in the list (also those a filter hides).
    int rowCount() const { return model_->rowCount(); }
    // The selected row: the infobase's ID and platform code; false when no row is selected.
    bool selectedEntry(QString* id, int* generation) const;
    // Selects a row of the list as it is shown (after the filter).
    void selectRow(int row);
    // The connection string of the selected row as stored; empty without one.
    QString selectedConnect() const;

    // Shows only the rows the predicate accepts (caption, connection string, ID); an empty
    // predicate shows all. The selection stays on its row when that is still shown, otherwise
    // moves to the first row shown.
    void setRowFilter(HistoryFilter::Predicate predicate);
    // Hides or shows one row of the list (its number in the model), for the instant filter that
    // narrows the list row by row; the rows a predicate shows are numbered as in the model only
    // while no predicate is set.
    void showRow(int row, bool shown);
    // Runs a batch of showRow calls: thousands of rows shown or hidden at once cost one layout
    // of the list instead of one each.
    void changeRows(const std::function<void()>& batch);
    // When the selected row is hidden, the first row shown is selected (none when none is).
    void keepSelectionShown();
    // The first row the list shows (as numbered in the view); -1 when it shows none.
    int firstShownRow() const;
    // True for the first rows the list shows (bold, as the newest starts are); rows a filter
    // hides do not count.
    bool isBoldRow(int row) const { return boldRows_.contains(row); }

signals:
    // The selection moved to a row: its connection string as stored (whoever shows it masks its
    // passwords).
    void entrySelected(const QString& connect);
    // No row is selected any more (a filter hid every row).
    void selectionEmptied();
    // The list has rows after a rebuild: the launch actions may be enabled.
    void rowsAvailable();
    // A row was double-clicked.
    void ListViewHistoryDblClick();
    // "Найти ИБ (F2)": the ID and platform code of the selected row.
    void ActionFindTreeNodeExecute(const QString& id, int generation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void findSelected();
    void updateBoldRows();
    void fitPlatformColumn();

    InfobaseTrees* trees_;
    HistoryModel* model_ = nullptr;
    HistoryFilter* filter_ = nullptr;
    QTableView* view_ = nullptr;
    QToolButton* refreshButton_ = nullptr;
    QToolButton* findButton_ = nullptr;
    QAction* findAction_ = nullptr;
    QList<int> boldRows_;
    bool batch_ = false; // inside changeRows
};

} // namespace velmora::gui

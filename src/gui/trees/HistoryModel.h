#pragma once

#include "core/favorites/History.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <functional>
#include <vector>

namespace velmora::gui {

// The rows of the run history: three visible columns ("Информационная база", "Платформа",
// "Дата запуска") and two the view hides (the connection string and the ID). The newest rows
// are bold on white.
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CaptionColumn, PlatformColumn, DateColumn, ConnectColumn, IdColumn, ColumnCount };
    // The row's image index: 1 for an 8.1 infobase, 0 for the others.
    static constexpr int ImageRole = Qt::UserRole + 1;
    // True for a row drawn in bold (the view's delegate keeps the list's font otherwise).
    static constexpr int BoldRole = Qt::UserRole + 2;

    explicit HistoryModel(QObject* parent = nullptr);

    void setRows(std::vector<favorites::HistoryRow> rows);
    const std::vector<favorites::HistoryRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<favorites::HistoryRow> rows_;
};

// Shows only the history rows a predicate accepts; without one every row.
class HistoryFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Predicate =
        std::function<bool(const QString& caption, const QString& connect, const QString& id)>;
    explicit HistoryFilter(QObject* parent = nullptr);
    void setPredicate(Predicate predicate);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Predicate predicate_;
};

} // namespace velmora::gui

#include "gui/trees/HistoryListFilter.h"

#include "gui/trees/HistoryList.h"

#include <QTableView>

namespace velmora::gui {

namespace {

std::vector<catalogue::HistoryFilterRow> filterRows(const HistoryModel& model) {
    std::vector<catalogue::HistoryFilterRow> rows;
    rows.reserve(model.rows().size());
    for (const favorites::HistoryRow& row : model.rows())
        rows.push_back({row.caption, row.connect, row.id});
    return rows;
}

} // namespace

HistoryListFilter::HistoryListFilter(HistoryList* list)
    : ListFilterView([list] { return filterRows(*list->model()); },
                     [list](int row, bool shown) { list->showRow(row, shown); }, list)
    , list_(list) {
    // A rebuild shows every row again: narrow the new rows, then move the selection the rebuild
    // put on the first row when that one is hidden.
    connect(list->model(), &QAbstractItemModel::modelReset, this, [this] { reindex(); });
    connect(list, &HistoryList::rowsAvailable, this, [this] { list_->keepSelectionShown(); });
}

void HistoryListFilter::show(const std::vector<catalogue::HistoryFilter::Change>& changes) {
    if (!changes.empty())
        list_->changeRows([&] { showOneByOne(changes); });
}

void HistoryListFilter::applyFilter(const QString& fieldText) {
    ListFilterView::applyFilter(fieldText);
    list_->keepSelectionShown();
}

QAbstractItemView* HistoryListFilter::itemView() const {
    return list_->ListViewHistory();
}

bool HistoryListFilter::showsNothing() const {
    return list_->firstShownRow() < 0;
}

void HistoryListFilter::selectFirstMatch() {
    if (const int row = list_->firstShownRow(); row >= 0)
        list_->selectRow(row);
}

} // namespace velmora::gui

#include "gui/trees/HistoryListFilter.h"

#include "gui/trees/HistoryList.h"

#include "core/catalogue/InfobaseFilter.h"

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
    connect(list->model(), &QAbstractItemModel::modelReset, this, [this] {
        rowBefore_ = placedRow_ = -1; // the rows are new: none to give back
        reindex();
    });
    connect(list, &HistoryList::rowsAvailable, this, [this] { list_->keepSelectionShown(); });
}

void HistoryListFilter::show(const std::vector<catalogue::HistoryFilter::Change>& changes) {
    if (!changes.empty())
        list_->changeRows([&] { showOneByOne(changes); });
}

int HistoryListFilter::currentRow() const {
    return list_->ListViewHistory()->currentIndex().row();
}

void HistoryListFilter::applyFilter(const QString& fieldText) {
    const bool active = !catalogue::FilterQuery(fieldText).isEmpty();
    if (active && !active_) {
        rowBefore_ = currentRow();
        placedRow_ = -1;
    }
    // A row the user chose while filtering is kept when the field is emptied.
    const bool userMoved = placedRow_ >= 0 && currentRow() != placedRow_;
    ListFilterView::applyFilter(fieldText);
    const int before = currentRow();
    list_->keepSelectionShown();
    if (active) {
        if (userMoved)
            rowBefore_ = placedRow_ = -1;
        else if (currentRow() != before || placedRow_ >= 0)
            placedRow_ = currentRow();
    } else if (active_) {
        // Emptied: the selection the filter moved goes back where it was.
        if (!userMoved && placedRow_ >= 0 && rowBefore_ >= 0 && rowBefore_ < list_->rowCount())
            list_->selectRow(rowBefore_);
        rowBefore_ = placedRow_ = -1;
    }
    active_ = active;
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

/*
 * Hides and shows the rows of a flat list by a typed text, reaching the list only through the two
 * callbacks it is given. The text is kept, so reindex() can narrow a rebuilt list again without
 * new typing.
 */
#include "gui/trees/ListFilterView.h"

namespace velmora::gui {

ListFilterView::ListFilterView(RowsReader rows, RowShower showRow, QObject* parent)
    : FilterTarget(parent)
    , rows_(std::move(rows))
    , showRow_(std::move(showRow)) {}

void ListFilterView::reindex() {
    filter_.index(rows_());
    indexed_ = true;
    if (catalogue::FilterQuery(text_).isEmpty())
        return;
    show(filter_.apply(text_));
    emit countsChanged();
}

void ListFilterView::applyFilter(const QString& fieldText) {
    const bool wasActive = !catalogue::FilterQuery(text_).isEmpty();
    text_ = fieldText;
    if (!wasActive && catalogue::FilterQuery(fieldText).isEmpty())
        return; // nothing changes while the field is empty
    // Unless reindex() has run already, the rows are first read here; later keystrokes reuse that
    // index.
    if (!indexed_) {
        filter_.index(rows_());
        indexed_ = true;
    }
    show(filter_.apply(fieldText));
}

void ListFilterView::show(const std::vector<catalogue::HistoryFilter::Change>& changes) {
    showOneByOne(changes);
}

void ListFilterView::showOneByOne(const std::vector<catalogue::HistoryFilter::Change>& changes) {
    for (const auto& change : changes)
        showRow_(change.row, change.shown);
}

} // namespace velmora::gui

/*
 * Narrows the run history by the typed text and reports the rows whose visibility differs from the
 * last report. The caller must carry out each returned change, since listShown_ already counts it
 * as done.
 */
#include "core/catalogue/HistoryFilter.h"

namespace velmora::catalogue {

void HistoryFilter::index(const std::vector<HistoryFilterRow>& rows) {
    std::vector<QString> texts;
    texts.reserve(rows.size());
    for (const HistoryFilterRow& row : rows)
        texts.push_back(InfobaseSearchText(row.caption, row.connect, row.id));
    search_.reset(std::move(texts));
    listShown_.assign(rows.size(), 1);
}

std::vector<HistoryFilter::Change> HistoryFilter::apply(const QString& fieldText) {
    search_.narrow(FilterQuery(fieldText));
    std::vector<Change> changes;
    for (int row = 0; row < search_.size(); ++row) {
        const char shown = search_.isMatch(row) ? 1 : 0;
        char& given = listShown_[static_cast<std::size_t>(row)];
        // With three rows shown and only row 1 matching, rows 0 and 2 are returned; the same text
        // again returns nothing.
        if (given != shown) {
            given = shown;
            changes.push_back({row, shown != 0});
        }
    }
    return changes;
}

} // namespace velmora::catalogue

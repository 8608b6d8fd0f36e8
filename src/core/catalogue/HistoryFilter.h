#pragma once

#include "core/catalogue/InfobaseFilter.h"

#include <QString>

#include <vector>

namespace velmora::catalogue {

// What the filter reads of one row of the run history: the infobase's caption and the hidden
// connection string and ID the row carries.
struct HistoryFilterRow {
    QString caption;
    QString connect;
    QString id;
};

// The instant filter over the run history: the rows whose infobase matches stay shown. The rows
// are read once per rebuild of the list (index); every keystroke only narrows.
class HistoryFilter {
public:
    // A row whose shown state the list has to change.
    struct Change {
        int row = 0;
        bool shown = true;
    };

    // Reads the rows in the list's order; every row is shown.
    void index(const std::vector<HistoryFilterRow>& rows);
    // Shows the rows for a filter field's text (empty: every row); returns the rows to show or
    // hide.
    std::vector<Change> apply(const QString& fieldText);

    bool active() const { return !search_.query().isEmpty(); }
    bool isShown(int row) const { return search_.isMatch(row); }
    int matchCount() const { return static_cast<int>(search_.matches().size()); }
    int totalCount() const { return search_.size(); }

private:
    SearchIndex search_;
    std::vector<char> listShown_; // state last given to the list
};

} // namespace velmora::catalogue

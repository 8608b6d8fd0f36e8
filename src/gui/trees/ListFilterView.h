#pragma once

#include "gui/trees/FilterTarget.h"

#include "core/catalogue/HistoryFilter.h"

#include <functional>
#include <vector>

namespace velmora::gui {

// The instant filter on a flat list of infobases, such as the run history. The list gives its
// rows (caption, hidden connection string and ID) and shows or hides a row on request; after
// every rebuild of the list it calls reindex(). A tree widget hides a row fastest by its number
// (QTreeView::setRowHidden): an item's own setHidden first looks for its row among all rows.
class ListFilterView : public FilterTarget {
    Q_OBJECT
public:
    using RowsReader = std::function<std::vector<catalogue::HistoryFilterRow>()>;
    using RowShower = std::function<void(int row, bool shown)>;

    ListFilterView(RowsReader rows, RowShower showRow, QObject* parent = nullptr);

    void applyFilter(const QString& fieldText) override;
    int matchCount() const override { return filter_.matchCount(); }
    int totalCount() const override { return filter_.totalCount(); }

    // The list was rebuilt (every row shown): its rows are read again and, while the filter is
    // on, narrowed again.
    void reindex();

protected:
    // Shows and hides the rows of one narrowing; a list that can take many changes at once
    // faster than one by one does them here.
    virtual void show(const std::vector<catalogue::HistoryFilter::Change>& changes);
    void showOneByOne(const std::vector<catalogue::HistoryFilter::Change>& changes);

private:
    RowsReader rows_;
    RowShower showRow_;
    catalogue::HistoryFilter filter_;
    QString text_;
    bool indexed_ = false;
};

} // namespace velmora::gui

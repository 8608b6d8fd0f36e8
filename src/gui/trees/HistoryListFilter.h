#pragma once

#include "gui/trees/ListFilterView.h"

namespace velmora::gui {

class HistoryList;

// The instant filter on the run history: the list's rows are read again after every rebuild,
// and the selection never stays on a row the filter hides.
class HistoryListFilter : public ListFilterView {
    Q_OBJECT
public:
    explicit HistoryListFilter(HistoryList* list);

    void applyFilter(const QString& fieldText) override;
    QAbstractItemView* itemView() const override;
    bool showsNothing() const override;
    void selectFirstMatch() override;

protected:
    void show(const std::vector<catalogue::HistoryFilter::Change>& changes) override;

private:
    int currentRow() const;

    HistoryList* list_;
    bool active_ = false;
    // While filtering: the row selected before, and the row the filter moved the selection to
    // (-1: it moved nothing, or the user has chosen another row since).
    int rowBefore_ = -1;
    int placedRow_ = -1;
};

} // namespace velmora::gui

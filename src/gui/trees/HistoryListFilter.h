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
    HistoryList* list_;
};

} // namespace velmora::gui

#pragma once

#include "gui/trees/FilterTarget.h"

#include "core/catalogue/TreeFilter.h"

#include <QEvent>
#include <QSet>

namespace velmora::gui {

class InfobaseTreePage;

// The instant filter on a generation's tree view. Rows are hidden in the view; the model and
// its nodes stay as they are, so every command keeps working on the same nodes. While the
// filter is on, the groups of the matches are expanded and the selection stays on a shown
// node; when the text is emptied the tree's expansion comes back as it was.
class TreeFilterView : public FilterTarget {
    Q_OBJECT
public:
    explicit TreeFilterView(InfobaseTreePage* page);

    void applyFilter(const QString& fieldText) override;
    int matchCount() const override { return filter_.matchCount(); }
    int totalCount() const override { return filter_.totalCount(); }
    QAbstractItemView* itemView() const override;
    bool showsNothing() const override;
    void selectFirstMatch() override;

    InfobaseTreePage* page() const { return page_; }
    const catalogue::TreeFilter& filter() const { return filter_; }

protected:
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr QEvent::Type kRefresh = static_cast<QEvent::Type>(QEvent::User + 1);
    // The tree changed under the filter: read it again once the change is complete.
    void treeChanged(bool refilled);
    void refresh();
    void reindexIfStale();
    void show(const std::vector<catalogue::TreeFilter::Change>& changes);
    void expandShownGroups();
    void keepSelectionShown();
    // The filter itself moved the selection (the node it was on is hidden).
    void placeSelection(catalogue::TreeNode* node);
    // Back to the node selected before the filter went on, unless the user chose another one
    // while filtering.
    void restoreSelection();
    // Brings the selected node into sight once the view has laid out its rows.
    void scrollToSelected();
    void saveExpansion();
    void restoreExpansion();

    InfobaseTreePage* page_;
    catalogue::TreeFilter filter_;
    QString text_;
    bool stale_ = true;
    bool refreshQueued_ = false;
    // The expansion before the filter went on; dropped when the tree is filled anew.
    QSet<const catalogue::TreeNode*> expanded_;
    bool expansionSaved_ = false;
    bool refilledWhileActive_ = false;
    // The selection before the filter went on, and where the filter moved it since.
    catalogue::TreeNode* selectedBefore_ = nullptr;
    catalogue::TreeNode* placed_ = nullptr;
    bool selectionMoved_ = false;
    // The selected node is to be brought into sight once the tree is shown.
    bool scrollPending_ = false;
};

} // namespace velmora::gui

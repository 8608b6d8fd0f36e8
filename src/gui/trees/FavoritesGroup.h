#pragma once

#include "gui/shared/AreaPlaces.h"

#include <QObject>

class QAction;
class QEvent;

namespace velmora::catalogue {
struct TreeNode;
}

namespace velmora::gui {

class HistoryList;
class InfobaseLauncher;
class InfobaseTabs;
class InfobaseTreePage;
class InfobaseTrees;
class TrayQuickLaunch;

// The favorites group "[Избранное]" of the three trees: its rebuild with the generation's block
// of the quick-launch menu, the tree menu item that adds or removes a favorite (F8), dragging
// infobases onto the group and favorites out of it, and starting a favorite from the
// quick-launch menu.
class FavoritesGroup : public QObject {
    Q_OBJECT
public:
    // history: the run history, whose selected row the favorite command stands for on its tab;
    // launcher starts the favorites of the quick-launch menu.
    FavoritesGroup(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees,
                   HistoryList* history, TrayQuickLaunch* quickLaunch, InfobaseLauncher* launcher);

    // The tree menu item PopupMenuTree_AddFavorite and the window's F8.
    QAction* PopupMenuTree_AddFavorite() const { return addFavorite_; }
    QAction* ActionAddFavorite() const { return addFavoriteKey_; }

    // Rebuilds the favorites group of a generation's tree (81, 82, 83; any other code the 8.2
    // tree) from its per-infobase settings file, and the generation's quick-launch block.
    void FillFavorites(int v8Version);
    // Rebuilds only the quick-launch block of a generation from its favorites group.
    void rebuildQuickLaunch(int v8Version);
    // Adds the selected infobase of the active tree to the favorites, or removes the selected
    // favorite; a group gives "Выберите конфигурцаию!".
    void PopupMenuTree_AddFavoriteClick();
    // Before the tree menu opens: the favorite item's caption and image for the selected node.
    void PopupMenuTreePopup();

    // Whether a drag inside a tree may be dropped: the dragged (selected) node must be an
    // infobase or a favorite; with no selected node the drop is accepted.
    bool TreeViewDragOver(InfobaseTreePage* page) const;
    // A drop inside a tree on target (null: no node under the mouse). Returns false when the
    // drag ends without a drop.
    bool TreeViewDragDrop(InfobaseTreePage* page, catalogue::TreeNode* target);

    // Starts the favorite of a quick-launch entry: in Designer mode when designer is true,
    // otherwise in 1C:Enterprise mode. A failure goes into an error report.
    void PopupMenuTrayItemsClick(QAction* Sender, bool designer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InfobaseTreePage* activeTreePage() const;
    InfobaseTreePage* pageOfViewport(QObject* viewport) const;

    InfobaseTabs* tabs_;
    InfobaseTrees* trees_;
    HistoryList* history_;
    TrayQuickLaunch* quickLaunch_;
    InfobaseLauncher* launcher_;
    QAction* addFavorite_ = nullptr;
    QAction* addFavoriteKey_ = nullptr;
};

} // namespace velmora::gui

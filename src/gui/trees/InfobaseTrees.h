#pragma once

#include "core/catalogue/CatalogueSettings.h"
#include "gui/shared/AreaPlaces.h"

#include <QObject>

#include <array>

class QAction;
class QMenu;
class QPushButton;

namespace velmora::catalogue {
class TreePrefill;
}

namespace velmora::gui {

class InfobaseTabs;
class InfobaseTreePage;
class SettingsPage;

// The three infobase trees of the main window: a tree page in each generation tab, the tab
// captions with the count, the list-file labels, refresh (F5 and the header buttons, keeping
// the position), the first fill at the window's first activation with the reselection of the
// last selected infobase, and the cache menu under the trees.
class InfobaseTrees : public QObject {
    Q_OBJECT
public:
    // The trees go into the generation tabs, the cache button into the details bar; settings:
    // the settings page whose controls are the live catalogue options (null: the stored ones).
    InfobaseTrees(InfobaseTabs* tabs, const AreaPlaces& places, SettingsPage* settings);

    // The page of a generation (81, 82, 83); nullptr for any other code.
    InfobaseTreePage* page(int v8Version) const;
    // The page of the active tab: 8.3, 8.2 or 8.1; nullptr on the history tab.
    InfobaseTreePage* activePage() const;
    // The page the refresh, copy and cache commands act on: the active tab's, and the 8.2 page
    // on the history tab.
    InfobaseTreePage* commandPage() const;

    // The catalogue options as the settings page currently holds them.
    catalogue::CatalogueSettings currentSettings() const;
    // Sets the list-file label of each generation.
    void SetV8iFileNames();
    // Fills a generation's tree; throws with the error text when the fill fails. prefill: fills
    // made ahead, taken when one fits.
    void TreeFill(int v8Version, catalogue::TreePrefill* prefill = nullptr);
    // The first fill of a generation's tree and the reselection of the infobase with the ID
    // selectedId (the last selected one; empty for none). The fills made ahead (usePrefill) serve
    // it when one fits.
    void firstFill(int v8Version, const QString& selectedId);
    // Fills made ahead of the first fills while the window was built (null: none any more).
    void usePrefill(catalogue::TreePrefill* prefill) { prefill_ = prefill; }
    // Re-reads the list-file names and refills the tree of the active tab (the 8.2 tree on the
    // history tab), keeping the selected position.
    void TreeRefresh();

    QAction* v8Refresh() const { return v8Refresh_; }
    QPushButton* SButOpenCacheFolder() const { return sButOpenCacheFolder_; }
    QMenu* PopupMenuCache() const { return popupMenuCache_; }

    // "Cache (Roaming)" and "Cache (Local)" of the cache menu: enabled while an infobase is
    // selected.
    void setCacheItemsEnabled(bool enabled);
    void SButOpenCacheFolderClick();
    void OpenCacheFolder(int typeCache);
    void NTemplFolderClick();
    // The ID of the infobase selected in a generation's tree, for [ItemSelected]: empty for none,
    // a folder or the first node.
    QString selectedInfobaseId(int v8Version) const;

private:
    void buildCacheMenu();
    void updateCacheItems();

    InfobaseTabs* tabs_;
    AreaPlaces places_;
    SettingsPage* settings_;
    catalogue::TreePrefill* prefill_ = nullptr;
    std::array<InfobaseTreePage*, 3> pages_{}; // 81, 82, 83
    QAction* v8Refresh_ = nullptr;
    QPushButton* sButOpenCacheFolder_ = nullptr;
    QMenu* popupMenuCache_ = nullptr;
    QAction* cacheRoaming1_ = nullptr;
    QAction* cacheLocal1_ = nullptr;
};

} // namespace velmora::gui

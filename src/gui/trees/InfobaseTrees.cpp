/*
 * Puts one tree page on the tab of each platform generation and carries out the commands around
 * them: filling, refreshing and opening cache or template folders. The settings are fetched anew
 * for each fill, and the list file names are passed to the pages before a refresh or the first
 * fill. A page returns a failed fill as text, which becomes a diag::Failure exception here once
 * the page has shown what it could read. The two cache items in the menu follow the current node
 * of the visible tab.
 */
#include "gui/trees/InfobaseTrees.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/settings/SettingsPage.h"
#include "gui/shared/InfobaseTabs.h"
#include "gui/trees/InfobaseTreePage.h"

#include "core/MessageSink.h"
#include "core/cache/DataFolders.h"
#include "core/catalogue/Generation.h"
#include "core/catalogue/SelectionDetails.h"
#include "core/diag/Failure.h"
#include "core/settings/ProgramSettings.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora::gui {

using catalogue::TreeNode;

InfobaseTrees::InfobaseTrees(InfobaseTabs* tabs, const AreaPlaces& places, SettingsPage* settings)
    : QObject(places.window)
    , tabs_(tabs)
    , places_(places)
    , settings_(settings) {
    for (int v : catalogue::kGenerations) {
        auto* page = new InfobaseTreePage(v, tabs_->generationTab(v));
        tabs_->generationLayout(v)->addWidget(page);
        // Generations 81 to 83 map to slots 0 to 2; page() uses the same mapping and returns null
        // outside that range.
        pages_[static_cast<std::size_t>(v - 81)] = page;
        connect(page, &InfobaseTreePage::refreshRequested, this, [this] { TreeRefresh(); });
        connect(page, &InfobaseTreePage::tabCaptionChanged, this,
                [this](int v8Version, const QString& caption) {
                    tabs_->PageControl1()->setTabText(
                        tabs_->PageControl1()->indexOf(tabs_->generationTab(v8Version)), caption);
                });
        // The node in the signal is ignored. updateCacheItems() asks the visible page, so a change
        // on a hidden tab cannot set the items for the wrong tree.
        connect(page, &InfobaseTreePage::selectedNodeChanged, this, [this] { updateCacheItems(); });
    }

    v8Refresh_ = new QAction(QStringLiteral("Обновить список"), places_.window);
    v8Refresh_->setObjectName(QStringLiteral("v8Refresh"));
    v8Refresh_->setShortcut(QKeySequence(Qt::Key_F5));
    v8Refresh_->setShortcutContext(Qt::WindowShortcut);
    places_.window->addAction(v8Refresh_);
    connect(v8Refresh_, &QAction::triggered, this, [this] { TreeRefresh(); });

    // Needs the pages made above, because it ends in updateCacheItems(), which looks up the active
    // page.
    buildCacheMenu();
    connect(tabs_->PageControl1(), &QTabWidget::currentChanged, this,
            [this] { updateCacheItems(); });
    SetV8iFileNames();
}

InfobaseTreePage* InfobaseTrees::page(int v8Version) const {
    if (v8Version < 81 || v8Version > 83)
        return nullptr;
    return pages_[static_cast<std::size_t>(v8Version - 81)];
}

InfobaseTreePage* InfobaseTrees::activePage() const {
    switch (tabs_->PageControl1()->currentIndex()) {
    case InfobaseTabs::Tab83:
        return page(83);
    case InfobaseTabs::Tab82:
        return page(82);
    case InfobaseTabs::Tab81:
        return page(81);
    default:
        return nullptr;
    }
}

// A refresh has to have a target on tabs without a tree too: F5 there reloads the tree of 82.
InfobaseTreePage* InfobaseTrees::commandPage() const {
    InfobaseTreePage* active = activePage();
    return active ? active : page(82);
}

// Without a settings page the settings come from ReadCatalogueSettings(). Nothing is kept between
// calls, so a change in the settings page counts from the next fill.
catalogue::CatalogueSettings InfobaseTrees::currentSettings() const {
    if (settings_)
        return catalogue::FromProgramSettings(settings_->settings());
    return catalogue::ReadCatalogueSettings();
}

// Changes only the file each page will read; the trees stay as they are until their next fill.
void InfobaseTrees::SetV8iFileNames() {
    const catalogue::V8iFileNames names = catalogue::SetV8iFileNames(currentSettings().lists);
    for (int v : catalogue::kGenerations)
        page(v)->setListFile(names.forGeneration(v));
}

void InfobaseTrees::TreeFill(int v8Version, catalogue::TreePrefill* prefill) {
    InfobaseTreePage* target = page(catalogue::NormalizeGeneration(v8Version));
    // The page has already replaced its tree when the exception is thrown, so a caller that
    // catches it finds the new content, not the old.
    const QString error = target->TreeFill(currentSettings(), prefill);
    if (!error.isEmpty())
        throw diag::Failure(error);
}

void InfobaseTrees::firstFill(int v8Version, const QString& selectedId) {
    // The settings were loaded after the pages were made: the labels follow them now.
    SetV8iFileNames();
    // Prepared fills are used for this first fill, while TreeRefresh() passes none and so reads
    // the list again. A failure throws here, and the selection below is then not attempted.
    TreeFill(v8Version, prefill_);
    if (!selectedId.trimmed().isEmpty())
        if (TreeNode* node = page(v8Version)->GetNodeByDataID(selectedId, false))
            page(v8Version)->selectNode(node, true);
}

void InfobaseTrees::TreeRefresh() {
    InfobaseTreePage* target = commandPage();
    // The refill destroys the nodes, so the place is remembered as a number and not as a pointer.
    // It has to be read before the fill; -1 for no selection becomes 0.
    const int position = std::max(target->selectedPosition(), 0);
    SetV8iFileNames();
    const QString error = target->TreeFill(currentSettings());
    // With position 9 a new tree of 10 nodes selects 9 again, while one of 5 nodes selects 0.
    // Selection and focus are restored before the error is thrown, so they hold after a failed
    // refresh too.
    target->selectPosition(target->tree().nodeCount() > position ? position : 0);
    tabs_->FormSetFocus();
    // A failed refresh is no condition the user caused: it goes to the application-wide handler
    // (crash-file line and error box) through the event that asked for it.
    if (!error.isEmpty())
        throw diag::Failure(error);
}

void InfobaseTrees::buildCacheMenu() {
    popupMenuCache_ = new QMenu(places_.window);
    popupMenuCache_->setObjectName(QStringLiteral("PopupMenuCache"));
    QAction* templates = popupMenuCache_->addAction(QStringLiteral("Шаблоны"));
    templates->setObjectName(QStringLiteral("NTemplFolder"));
    popupMenuCache_->addSeparator();
    cacheRoaming1_ = popupMenuCache_->addAction(QStringLiteral("Cache (Roaming)"));
    cacheRoaming1_->setObjectName(QStringLiteral("CacheRoaming1"));
    cacheLocal1_ = popupMenuCache_->addAction(QStringLiteral("Cache (Local)"));
    cacheLocal1_->setObjectName(QStringLiteral("CacheLocal1"));
    connect(templates, &QAction::triggered, this, [this] { NTemplFolderClick(); });
    connect(cacheRoaming1_, &QAction::triggered, this,
            [this] { OpenCacheFolder(cache::kRoamingCache); });
    connect(cacheLocal1_, &QAction::triggered, this,
            [this] { OpenCacheFolder(cache::kLocalCache); });

    sButOpenCacheFolder_ = new QPushButton(QStringLiteral("Открыть каталог"), places_.detailsBar);
    sButOpenCacheFolder_->setObjectName(QStringLiteral("SButOpenCacheFolder"));
    sButOpenCacheFolder_->setFlat(true);
    sButOpenCacheFolder_->setFocusPolicy(Qt::NoFocus);
    places_.detailsBarLayout->addWidget(sButOpenCacheFolder_);
    connect(sButOpenCacheFolder_, &QPushButton::clicked, this,
            [this] { SButOpenCacheFolderClick(); });
    // Sets the first state of the two cache actions, which have to exist by now.
    updateCacheItems();
}

void InfobaseTrees::updateCacheItems() {
    // On a tab without a tree the selection is described by a null node and position -1.
    const InfobaseTreePage* active = activePage();
    const TreeNode* node = active ? active->selectedNode() : nullptr;
    setCacheItemsEnabled(
        catalogue::DescribeSelection(node, active ? active->selectedPosition() : -1, false)
            .infobaseSelected);
}

// The templates item is left out because its folder does not depend on an infobase.
void InfobaseTrees::setCacheItemsEnabled(bool enabled) {
    cacheRoaming1_->setEnabled(enabled);
    cacheLocal1_->setEnabled(enabled);
}

void InfobaseTrees::SButOpenCacheFolderClick() {
    // popup() returns at once, and the chosen action arrives through its triggered signal. The
    // menu opens from the button's top left corner.
    popupMenuCache_->popup(sButOpenCacheFolder_->mapToGlobal(QPoint(0, 0)));
}

void InfobaseTrees::OpenCacheFolder(int typeCache) {
    InfobaseTreePage* active = activePage();
    QString folder;
    if (active) {
        const TreeNode* node = active->selectedNode();
        // Leaves without a message when the current node is no infobase with an ID. The ID is
        // required even for a removed configuration, though its folder is then found by
        // FOLDERNAME.
        if (!node || !node->parent || node->level() < 1 || !node->record ||
            node->record->DBID.trimmed().isEmpty())
            return;
        // A removed configuration is opened by the name its folder has on disk.
        if (!node->record->FOLDERNAME.isEmpty()) {
            OpenFolder(places_.window, QFile::encodeName(cache::GetV8UserDataFolder(
                                           active->v8Version(), typeCache)) +
                                           node->record->FOLDERNAME);
            return;
        }
        // The ID comes from the list file: it names a folder only when it is a plain name.
        folder = cache::GetCacheFolder(active->v8Version(), typeCache, node->record->DBID);
    }
    OpenFolder(places_.window, folder);
}

void InfobaseTrees::NTemplFolderClick() {
    // The generation comes from the tabs and not from a tree page, so no node has to be selected.
    const QString folder = cache::GetTemplatesFolder(tabs_->currentV8Version());
    if (folder.trimmed().isEmpty()) {
        messages().showMessage(QStringLiteral("Каталог не определен!"));
        return;
    }
    OpenFolder(places_.window, folder);
}

QString InfobaseTrees::selectedInfobaseId(int v8Version) const {
    InfobaseTreePage* target = page(v8Version);
    const TreeNode* node = target ? target->selectedNode() : nullptr;
    // Groups and the first node of the tree give an empty ID, which firstFill() takes as nothing
    // to select.
    if (!node || !node->record || node->record->isGroup() || target->selectedPosition() == 0)
        return {};
    return node->record->DBID;
}

} // namespace velmora::gui

/*
 * Ties the favorites kept in the settings files to the trees, the tree menu and the quick-launch
 * menu. F8, the menu item and a drop in a tree all lead to PopupMenuTree_AddFavoriteClick, which
 * toggles the selected node in its generation's file and has FillFavorites read the group back
 * from that file. FillFavorites then rebuilds the quick-launch block, as does a tree that reports
 * being filled. Quick-launch entries carry a favorite's position in the group in their name, so
 * the block has to be rebuilt whenever the group changes.
 */
#include "gui/trees/FavoritesGroup.h"

#include "gui/shared/InfobaseLauncher.h"
#include "gui/shared/InfobaseTabs.h"
#include "gui/tray/TrayQuickLaunch.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/HistoryList.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeIcons.h"
#include "gui/trees/TreeMenu.h"

#include "core/MessageSink.h"
#include "core/catalogue/Generation.h"
#include "core/diag/ErrorReport.h"
#include "core/diag/Failure.h"
#include "core/favorites/Favorites.h"
#include "core/favorites/QuickLaunchNames.h"
#include "core/ini/IniFile.h"
#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>

namespace velmora::gui {

using catalogue::TreeNode;

namespace {

// Image indexes of the favorite item of the tree menu.
constexpr int kAddImage = 8;
constexpr int kRemoveImage = 9;

// An infobase (also one in use, with a missing folder or a newer release) or a favorite.
bool draggable(const TreeNode& node) {
    switch (node.picture) {
    case catalogue::PictureInfobase:
    case catalogue::PictureInUse:
    case catalogue::PictureFolderMissing:
    case catalogue::PictureNewRelease:
    case catalogue::PictureFavorite:
        return true;
    default:
        return false;
    }
}

} // namespace

FavoritesGroup::FavoritesGroup(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees,
                               HistoryList* history, TrayQuickLaunch* quickLaunch,
                               InfobaseLauncher* launcher)
    : QObject(places.window)
    , tabs_(tabs)
    , trees_(trees)
    , history_(history)
    , quickLaunch_(quickLaunch)
    , launcher_(launcher) {
    // The tree menu shows F8; the window's own action carries the working shortcut.
    addFavoriteKey_ = new QAction(QStringLiteral("Добавить в избранное"), places.window);
    addFavoriteKey_->setObjectName(QStringLiteral("ActionAddFavorite"));
    addFavoriteKey_->setShortcut(QKeySequence(Qt::Key_F8));
    addFavoriteKey_->setShortcutContext(Qt::WindowShortcut);
    places.window->addAction(addFavoriteKey_);
    connect(addFavoriteKey_, &QAction::triggered, this,
            [this] { PopupMenuTree_AddFavoriteClick(); });
    if (QMenu* menu = places.treeMenu) {
        addFavorite_ = new QAction(QStringLiteral("Добавить в избранное"), menu);
        addFavorite_->setObjectName(QStringLiteral("PopupMenuTree_AddFavorite"));
        addFavorite_->setShortcut(QKeySequence(Qt::Key_F8));
        // With the window context here too, F8 would match two actions in the same window; Qt
        // treats that as ambiguous and triggers neither.
        addFavorite_->setShortcutContext(Qt::WidgetShortcut);
        connect(addFavorite_, &QAction::triggered, this,
                [this] { PopupMenuTree_AddFavoriteClick(); });
        placeTreeMenuItem(menu, addFavorite_);
        connect(menu, &QMenu::aboutToShow, this, [this] { PopupMenuTreePopup(); });
    }

    for (int generation : catalogue::kGenerations) {
        InfobaseTreePage* page = trees_->page(generation);
        connect(page, &InfobaseTreePage::treeFilled, this,
                [this](int v8Version) { rebuildQuickLaunch(v8Version); });
        QTreeView* view = page->treeView();
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->setDropIndicatorShown(false);
        view->viewport()->setAcceptDrops(true);
        // Drag events of an item view are delivered to its viewport, so the filter sits there and
        // not on the view.
        view->viewport()->installEventFilter(this);
    }
}

InfobaseTreePage* FavoritesGroup::activeTreePage() const {
    return trees_->page(tabs_->commandGeneration());
}

void FavoritesGroup::FillFavorites(int v8Version) {
    const int generation = v8Version == 81 || v8Version == 83 ? v8Version : 82;
    InfobaseTreePage* page = trees_->page(generation);
    catalogue::DataTree& tree = page->tree();
    if (tree.isEmpty())
        return;
    TreeNode* group = favorites::FavoritesGroup(tree);
    if (!group)
        return;
    QTreeView* view = page->treeView();
    // The previous state is remembered and put back at the end, so a caller that has already
    // switched updates off does not find them on again.
    const bool updates = view->updatesEnabled();
    view->setUpdatesEnabled(false);
    // Children are taken from the back, so no remaining sibling changes its row during the loop.
    while (!group->children.empty())
        page->removeNode(group->children.back().get());
    page->SetNodeBoldState(group, true);
    const ini::IniFile file(settings::GetSettingsFile(generation));
    page->model()->appendChildren(
        group, favorites::MakeFavoriteNodes(tree, favorites::ReadFavorites(file), generation));
    // This has to follow the insertion, because the entries are named and captioned from the
    // group's new children.
    rebuildQuickLaunch(generation);
    view->expand(page->model()->indexOf(group));
    view->setUpdatesEnabled(updates);
}

// Without a favorites group the method returns before touching the menu, so the block already
// there stays.
void FavoritesGroup::rebuildQuickLaunch(int v8Version) {
    InfobaseTreePage* page = trees_->page(v8Version);
    if (!page)
        return;
    TreeNode* group = favorites::FavoritesGroup(page->tree());
    if (!group)
        return;
    // The old block goes first because the menu does not add an entry whose name exists: a
    // leftover at the same position would keep its old caption.
    quickLaunch_->DestroyPopupMenuTrayItems(v8Version);
    // The separator is inserted before the favorites because each insertion goes to the top of the
    // menu. Favorites A and B then read B, A, separator.
    quickLaunch_->InsertPopupMenuTrayItems(favorites::QuickLaunchSeparatorName(v8Version),
                                           QStringLiteral("-"), v8Version, true);
    for (std::size_t i = 0; i < group->children.size(); ++i) {
        const TreeNode& favorite = *group->children[i];
        // A skipped favorite still uses up its index. If the one at index 1 has a blank DBID, the
        // next entry is still named with position 2, which is what the click needs to find its
        // node.
        if (!favorite.record || settings::IsBlank(favorite.record->DBID))
            continue;
        // The try block covers a single entry, so a failure is logged and the remaining favorites
        // still get theirs.
        try {
            quickLaunch_->InsertPopupMenuTrayItems(
                favorites::QuickLaunchItemName(v8Version, static_cast<int>(i)),
                favorites::QuickLaunchCaption(v8Version, favorite.caption), v8Version, false);
        } catch (const std::exception& error) {
            diag::LogError(error, QStringLiteral("Ошибка формирования меню!"),
                           QStringLiteral("{76348D3C-FA67-499B-B013-D1E7D08F6DC3}"));
        }
    }
}

void FavoritesGroup::PopupMenuTree_AddFavoriteClick() {
    InfobaseTreePage* page = activeTreePage();
    if (tabs_->PageControl1()->currentIndex() == InfobaseTabs::HistoryTab) {
        // On the history page the command stands for the row shown: its infobase's own tree
        // comes on screen with the infobase selected, and the change is made there. Without a
        // row, or with its infobase gone from the tree, nothing happens.
        QString id;
        int generation = 0;
        if (!history_ || !history_->selectedEntry(&id, &generation))
            return;
        page = trees_->page(generation);
        TreeNode* own = page ? favorites::FindInfobaseNode(page->tree(), id) : nullptr;
        if (!own)
            return;
        // The tab is switched before the node is selected, because DetailsBar follows selection
        // changes only of the page on screen.
        tabs_->PageControl1()->setCurrentIndex(InfobaseTabs::tabOf(generation));
        page->selectNode(own);
    }
    const TreeNode* node = page->selectedNode();
    if (!node || node->level() < 1 || !node->record)
        return;
    // The favorites are kept in the file of the tree the infobase is shown in.
    const int generation = page->v8Version();
    ini::IniFile file(settings::GetSettingsFile(generation));
    if (file.readFailed()) {
        // Saving would replace what the file holds: nothing is written.
        messages().showMessage(QStringLiteral("Избранное не изменено: ") + file.readError());
        return;
    }
    // The toggle works on the file object in memory; the disk changes only through save() in the
    // last branch below. The two message branches write nothing.
    const favorites::FavoriteChange change = favorites::ToggleFavorite(file, node);
    if (change == favorites::FavoriteChange::None)
        return;
    if (change == favorites::FavoriteChange::IsGroup) {
        messages().showMessage(QStringLiteral("Выберите конфигурцаию!"));
    } else if (change == favorites::FavoriteChange::IsRemoved) {
        messages().showMessage(QString::fromUtf8(favorites::kRemovedNoFavoriteText));
    } else {
        QString error;
        if (!file.save(&error))
            messages().showMessage(QStringLiteral("Не удалось сохранить избранное в файл ") +
                                   file.fileName() + QStringLiteral(":\r\n") + error);
    }
    // The group is read back from disk even after a failed save, so the tree shows what the file
    // really holds. If node was a favorite it is taken out of the tree here, so it must not be
    // used after this call.
    FillFavorites(generation);
}

void FavoritesGroup::PopupMenuTreePopup() {
    const TreeNode* node = activeTreePage()->selectedNode();
    // One action serves both directions, so its text and icon are set each time the menu opens.
    // For a top-level node or no selection they stay as last set.
    if (!addFavorite_ || !node || node->level() < 1)
        return;
    if (node->picture == catalogue::PictureFavorite) {
        addFavorite_->setText(QStringLiteral("Удалить из избранных"));
        addFavorite_->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogDiscardButton));
        addFavorite_->setProperty("imageIndex", kRemoveImage);
    } else {
        addFavorite_->setText(QStringLiteral("Добавить в избранные"));
        addFavorite_->setIcon(treePictureIcon(catalogue::PictureFavorite));
        addFavorite_->setProperty("imageIndex", kAddImage);
    }
}

bool FavoritesGroup::TreeViewDragOver(InfobaseTreePage* page) const {
    const TreeNode* dragged = page->selectedNode();
    return !dragged || draggable(*dragged);
}

// Two gestures toggle the selected node: dropping onto the group or one of its children, and
// dropping a favorite anywhere, empty space included. Other drops change nothing, yet count as
// accepted if there is a target or a selected node.
bool FavoritesGroup::TreeViewDragDrop(InfobaseTreePage* page, TreeNode* target) {
    const TreeNode* dragged = page->selectedNode();
    const TreeNode* group = favorites::FavoritesGroup(page->tree());
    const bool ontoFavorites = target && group && (target == group || target->parent == group);
    if (ontoFavorites || (dragged && favorites::IsFavoriteNode(*dragged))) {
        // The active tree is the one dragged in: the toggle takes its selected node.
        PopupMenuTree_AddFavoriteClick();
        // The toggle may have rebuilt the group, so target, dragged and group are not touched
        // again.
        return true;
    }
    return target || dragged;
}

InfobaseTreePage* FavoritesGroup::pageOfViewport(QObject* viewport) const {
    for (int generation : catalogue::kGenerations)
        if (trees_->page(generation)->treeView()->viewport() == viewport)
            return trees_->page(generation);
    return nullptr;
}

bool FavoritesGroup::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    InfobaseTreePage* page = pageOfViewport(watched);
    if (!page)
        return QObject::eventFilter(watched, event);
    // Qt's drag-enter and drag-move events derive from QDropEvent, so this cast holds for all
    // three types let through above.
    auto* drop = static_cast<QDropEvent*>(event);
    // Only nodes dragged inside the same tree are dropped.
    if (drop->source() != page->treeView()) {
        drop->ignore();
        return true;
    }
    bool accepted = false;
    if (type == QEvent::Drop) {
        // The drop position is relative to the viewport, as indexAt expects. Empty space gives an
        // invalid index and so a null target.
        TreeNode* target =
            page->model()->nodeOf(page->treeView()->indexAt(drop->position().toPoint()));
        accepted = TreeViewDragDrop(page, target);
    } else {
        accepted = TreeViewDragOver(page);
    }
    if (accepted)
        drop->acceptProposedAction();
    else
        drop->ignore();
    // Returning true keeps the view's own drag handling from running, so it cannot overrule the
    // answer given here.
    return true;
}

void FavoritesGroup::PopupMenuTrayItemsClick(QAction* Sender, bool designer) {
    // The pointer is compared with the menu's current actions before its name is read, so an
    // action that has since been removed is turned away without being followed.
    if (!Sender || !quickLaunch_->menu()->actions().contains(Sender) ||
        settings::IsBlank(Sender->objectName()))
        return;
    try {
        const QString name = Sender->objectName();
        const std::optional<int> position = favorites::QuickLaunchPosition(name);
        if (!position)
            throw diag::Failure(
                QStringLiteral("Пункт меню %1 не указывает на избранное.").arg(name));
        const int code = favorites::QuickLaunchGeneration(Sender->data().toInt(), name);
        // Codes other than 81 and 83 fall to 82, the same rule as in FillFavorites.
        const int generation = code == 81 || code == 83 ? code : 82;
        tabs_->PageControl1()->setCurrentIndex(InfobaseTabs::tabOf(generation));
        InfobaseTreePage* page = trees_->page(generation);
        // Positions count from 0 within the group, node numbers from 0 within the tree. Adding 1
        // steps over the group's own node, so position 2 is node 3; this relies on the group being
        // the first node, with its favorites directly below it.
        TreeNode* node = page->tree().nodeAt(*position + 1);
        if (!node)
            throw diag::Failure(QStringLiteral("В дереве %1 нет узла номер %2.")
                                    .arg(generation)
                                    .arg(*position + 1));
        page->selectNode(node);
        if (designer)
            launcher_->RunV8Config(node, false, false);
        else
            launcher_->RunV8Enterprise(node, false, false);
    } catch (const std::exception& error) {
        diag::LogError(error, QStringLiteral("Ошибка запуска приложения !"),
                       QStringLiteral("{3F5B02EA-ECCD-44B4-B684-6EB357A4A7FB}"));
    }
}

} // namespace velmora::gui

/*
 * Adds the cache clearing commands to the command panel and the tree menu and runs them on the
 * tree page of the current generation. A click leads to run(), which puts the mode, the cache
 * folders and the pauses into a ClearRequest and calls the core function. The core reaches back
 * through a WindowClearingView to select and remove nodes, wait and show progress. Those waits
 * process events, so other commands could start meanwhile; busy_, the disabled controls and the
 * view's fill count guard against that.
 */
#include "gui/cache/CacheClearingPanel.h"
#include "gui/jobs/SelectionJobs.h"

#include "gui/shared/InfobaseTabs.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeMenu.h"

#include "core/cache/CacheClearing.h"
#include "core/cache/DataFolders.h"
#include "core/jobs/JobQueue.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace velmora::gui {

// The window's side of a clearing command on one tree page.
class WindowClearingView final : public cache::ClearingView {
public:
    // The page must not be null. Its fill count at this moment marks the tree the command works
    // on.
    WindowClearingView(CacheClearingPanel* panel, InfobaseTreePage* page)
        : panel_(panel)
        , page_(page)
        , fillCount_(page->fillCount()) {}

    void selectNode(catalogue::TreeNode* node) override {
        // The core holds plain node pointers, which a refill leaves dangling. After one, the call
        // is dropped without touching the node.
        if (intact())
            page_->selectNode(node, true);
    }
    void removeNode(catalogue::TreeNode* node) override {
        if (intact())
            page_->removeNode(node);
    }
    bool pause(int ms) override {
        // Tested before and after the wait, because events handled in the loop can refill the tree
        // or destroy the page. False tells the core that its nodes are gone.
        if (!intact())
            return false;
        // The window goes on painting (and the progress bar moving) while it waits.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return intact();
    }
    void suspendRepaint(bool suspend) override {
        // Asks only whether the page exists, not intact(): after a refill the repaint must still
        // be switched on again.
        if (page_)
            page_->treeView()->setUpdatesEnabled(!suspend);
    }
    void showProgress(int maximum) override {
        // A maximum of 0 would give the range 0 to 0, which Qt draws as a busy bar; with 1 the bar
        // is simply empty.
        panel_->progressBar_->setRange(0, std::max(maximum, 1));
        panel_->progressBar_->setValue(0);
        panel_->progressBar_->show();
    }
    void setProgress(int position) override { panel_->progressBar_->setValue(position); }
    void hideProgress() override { panel_->progressBar_->hide(); }
    void showBalloon(const QString& title, const QString& text, int lineOffset) override {
        // When the page is gone, the balloon is shown without a tree to point at.
        panel_->lastBalloon_ =
            ShowClearBalloon(page_ ? page_->treeView() : nullptr, title, text, lineOffset);
        // Gives the balloon a chance to be painted before the command goes on, as control does not
        // return to the main loop here.
        QEventLoop().processEvents();
    }

private:
    // False once the tree was filled anew (or the page is gone): its nodes are no more.
    bool intact() const { return page_ && page_->fillCount() == fillCount_; }

    CacheClearingPanel* panel_;
    // The page can be destroyed during a pause; the QPointer then turns null and intact() fails.
    QPointer<InfobaseTreePage> page_;
    const quint64 fillCount_;
};

CacheClearingPanel::CacheClearingPanel(InfobaseTabs* tabs, const AreaPlaces& places,
                                       InfobaseTrees* trees)
    : QObject(places.window)
    , tabs_(tabs)
    , trees_(trees) {
    QWidget* panel = places.commandPanel;
    caption_ = new QLabel(QStringLiteral("Очистка кэш"), panel);
    caption_->setObjectName(QStringLiteral("LabelClearMode"));
    comboClearMode_ = new QComboBox(panel);
    comboClearMode_->setObjectName(QStringLiteral("ComboClearMode"));
    // The index of an entry is used directly as the clearing mode, so the order must match
    // kSoftClear and kHardClear.
    comboClearMode_->addItems({QStringLiteral("Мягкий режим"), QStringLiteral("Жесткий режим")});
    comboClearMode_->setCurrentIndex(cache::kSoftClear);
    caption_->setBuddy(comboClearMode_);

    subButClearCache_ = new QPushButton(QStringLiteral(" Очистить кэш  "), panel);
    subButClearCache_->setObjectName(QStringLiteral("SubButClearCache"));
    popupMenuClear_ = new QMenu(places.window);
    popupMenuClear_->setObjectName(QStringLiteral("PopupMenuCLear"));
    forCurIB_ = popupMenuClear_->addAction(QStringLiteral("Для текущий конфигурации"));
    forCurIB_->setObjectName(QStringLiteral("PopupMenuCLear_ForCurIB"));
    forAllIB_ = popupMenuClear_->addAction(QStringLiteral("Для всех конфигураций"));
    forAllIB_->setObjectName(QStringLiteral("PopupMenuCLear_ForAllIB"));

    progressBar_ = new QProgressBar(panel);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setTextVisible(false);
    progressBar_->hide();

    // Below the other command buttons, above the panel's closing stretch.
    QVBoxLayout* layout = places.commandPanelLayout;
    // With 5 items, the last a stretch, the position goes from 5 to 4; the four widgets take 4 to
    // 7 and the stretch moves to 8. Without a closing stretch they are appended.
    int at = layout->count();
    if (at > 0 && layout->itemAt(at - 1)->spacerItem())
        --at;
    for (QWidget* w : std::initializer_list<QWidget*>{caption_, comboClearMode_, subButClearCache_,
                                                      progressBar_})
        layout->insertWidget(at++, w);

    // Without a tree menu there is no tree item, which is why setBusy tests each action for null.
    if (QMenu* treeMenu = places.treeMenu) {
        treeItem_ = new QAction(QStringLiteral("Очистить кэш"), treeMenu);
        treeItem_->setObjectName(QStringLiteral("PopupMenuTree_ClearCache"));
        placeTreeMenuItem(treeMenu, treeItem_);
        connect(treeItem_, &QAction::triggered, this, &CacheClearingPanel::ClearCacheForConfig);
    }
    connect(subButClearCache_, &QPushButton::clicked, this,
            &CacheClearingPanel::SubButClearCacheClick);
    connect(forCurIB_, &QAction::triggered, this, &CacheClearingPanel::ClearCacheForConfig);
    connect(forAllIB_, &QAction::triggered, this, &CacheClearingPanel::ClearCacheForAllConfigs);
}

void CacheClearingPanel::setPauses(int each, int removed) {
    // The values are copied into the request at the start of a run, so a change applies from the
    // next one.
    pauseEach_ = each;
    pauseRemoved_ = removed;
}

void CacheClearingPanel::SubButClearCacheClick() {
    popupMenuClear_->popup(subButClearCache_->mapToGlobal(QPoint(0, subButClearCache_->height())));
}

void CacheClearingPanel::ClearCacheForConfig() {
    // The result is dropped here; listeners get it through clearingFinished.
    run(false);
}

void CacheClearingPanel::ClearCacheForAllConfigs() {
    run(true);
}

bool CacheClearingPanel::queueForSelection(InfobaseTreePage* page, int v8Version) {
    // The page must not be null, which run() has already checked. As in the service commands, true
    // means dealt with, even when the user declines.
    if (!queue_)
        return false;
    const std::vector<catalogue::TreeNode*> nodes = page->selectedInfobases();
    if (nodes.size() < 2)
        return false;
    // Read once before the question, so that all jobs of the selection get the same mode.
    const bool hard = comboClearMode_->currentIndex() == cache::kHardClear;
    if (!ConfirmForSelection(
            QStringLiteral("Очистка кэша (") +
                cache::ClearModeText(comboClearMode_->currentIndex()) + QLatin1Char(')'),
            int(nodes.size()), {}, QStringLiteral("Временные файлы этих баз будут удалены.")))
        return true;
    for (const jobs::JobTarget& target : JobTargets(nodes, v8Version))
        queue_->add(jobs::MakeClearJob(target, hard));
    return true;
}

InfobaseTreePage* CacheClearingPanel::targetPage(int* v8Version) const {
    *v8Version = tabs_->commandGeneration();
    // The page may be null; the generation is handed back as well, because run() needs it to find
    // the cache folders.
    return trees_->page(*v8Version);
}

cache::ClearResult CacheClearingPanel::run(bool all) {
    // A pause or the confirmation can let a second command in while the first is on the stack. It
    // is turned away here, without a clearingFinished signal.
    if (busy_)
        return cache::ClearResult::Nothing;
    int v8Version = 82;
    InfobaseTreePage* page = targetPage(&v8Version);
    if (!page)
        return cache::ClearResult::Nothing;
    // Set before anything below can process events, so that no other command gets in between.
    setBusy(true);
    // Lives on the stack of this call; the request's pointers to it and to the page's tree are
    // meant for this run only.
    WindowClearingView view(this, page);
    cache::ClearRequest request;
    request.tree = &page->tree();
    request.view = &view;
    request.mode = comboClearMode_->currentIndex();
    request.roaming = cache::GetV8UserDataFolder(v8Version, cache::kRoamingCache);
    request.local = cache::GetV8UserDataFolder(v8Version, cache::kLocalCache);
    request.pauseEach = pauseEach_;
    request.pauseRemoved = pauseRemoved_;
    cache::ClearResult result;
    if (all) {
        tabs_->FormSetFocus();
        // This command does not consult the queue: it covers the whole tree, whatever is selected.
        result = cache::ClearCacheForAllConfigs(request, page->selectedNode());
    } else {
        tabs_->FormSetFocus();
        // Nothing is reported both when jobs were queued and when the user declined; the signal
        // below is still emitted.
        result = queueForSelection(page, v8Version)
                     ? cache::ClearResult::Nothing
                     : cache::ClearCacheForConfig(request, page->selectedNode());
    }
    // Released before the signal, so that a slot finds the controls enabled and can start another
    // clearing.
    setBusy(false);
    emit clearingFinished(result);
    return result;
}

void CacheClearingPanel::setBusy(bool busy) {
    busy_ = busy;
    // On the history tab the button and the mode box stay disabled even after the command has
    // ended.
    const bool history = tabs_->PageControl1()->currentIndex() == InfobaseTabs::HistoryTab;
    const bool enabled = !busy && !history;
    subButClearCache_->setEnabled(enabled);
    comboClearMode_->setEnabled(enabled);
    // The menu items follow only the busy state, not the tab.
    for (QAction* action : {forCurIB_, forAllIB_, treeItem_})
        if (action)
            action->setEnabled(!busy);
    // A refill during the pauses would take the nodes away from under the command.
    trees_->v8Refresh()->setEnabled(!busy);
    // A generation may have no page, so each is tested before its refresh button is used.
    for (int v : {81, 82, 83})
        if (InfobaseTreePage* page = trees_->page(v))
            page->refreshButton()->setEnabled(!busy);
}

} // namespace velmora::gui

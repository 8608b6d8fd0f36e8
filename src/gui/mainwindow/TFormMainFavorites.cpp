// Favorites, the run history and the quick-launch entries of the notification-area menu. The
// work is done by the favorites group, the history list and the quick-launch block; these are the
// window's handlers for them.
#include "gui/mainwindow/LaunchTargets.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/mainwindow/WindowServices.h"
#include "gui/tray/Tray.h"
#include "gui/tray/TrayQuickLaunch.h"
#include "gui/trees/DetailsBar.h"
#include "gui/trees/FavoritesGroup.h"
#include "gui/trees/HistoryList.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeIcons.h"

#include "core/catalogue/DataTree.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// The launch targets of the trees, with the history list's selected row and rebuild added.
class HistoryLaunchTargets : public LaunchTargets {
public:
    HistoryLaunchTargets(LaunchTargets* trees, HistoryList* history)
        : trees_(trees)
        , history_(history) {}
    catalogue::TreeNode* selectedNode(int generation) override {
        return trees_ ? trees_->selectedNode(generation) : nullptr;
    }
    catalogue::TreeNode* nodeById(int generation, const QString& id) override {
        return trees_ ? trees_->nodeById(generation, id) : nullptr;
    }
    void selectNode(int generation, catalogue::TreeNode* node) override {
        if (trees_)
            trees_->selectNode(generation, node);
    }
    bool selectedHistoryEntry(QString* id, int* generation) override {
        return history_->selectedEntry(id, generation);
    }
    void UpdateHistory() override { history_->UpdateHistory(); }

private:
    LaunchTargets* trees_;
    HistoryList* history_;
};

} // namespace

void TFormMain::buildFavorites() {
    trayQuickLaunch_ = new TrayQuickLaunch(tray_->PopupMenuTray,
                                           treePictureIcon(catalogue::PictureFavorite), this);
    connect(trayQuickLaunch_, &TrayQuickLaunch::PopupMenuTrayItemsClick, this,
            &TFormMain::PopupMenuTrayItemsClick);
    historyList_ = new HistoryList(trees_, historyTab());
    historyLayout()->addWidget(historyList_);
    favoritesGroup_ =
        new FavoritesGroup(this, areaPlaces(), trees_, historyList_, trayQuickLaunch_, this);
    connect(historyList_, &HistoryList::rowsAvailable, this, [this] {
        ActionEnterprise->setEnabled(true);
        ActionConfig->setEnabled(true);
    });
    // The connection link stands for the row shown: its text, a click on it and Ctrl+F2.
    connect(historyList_, &HistoryList::entrySelected, this, [this](const QString& connect) {
        if (details_ && pageControl1_->currentIndex() == HistoryTab) {
            details_->showConnection(connect);
            showHistorySelection();
        }
    });
    // A filter that hides every row leaves nothing to start.
    connect(historyList_, &HistoryList::selectionEmptied, this, [this] {
        if (pageControl1_->currentIndex() == HistoryTab)
            showHistorySelection();
    });
    connect(historyList_, &HistoryList::ListViewHistoryDblClick, this,
            &TFormMain::ListViewHistoryDblClick);
    connect(historyList_, &HistoryList::ActionFindTreeNodeExecute, this,
            [this](const QString& id, int generation) {
                const int tab = generation == 81   ? Tab81
                                : generation == 82 ? Tab82
                                : generation == 83 ? Tab83
                                                   : -1;
                if (tab < 0)
                    return;
                pageControl1_->setCurrentIndex(tab);
                InfobaseTreePage* page = trees_->page(generation);
                if (catalogue::TreeNode* node = page->GetNodeByDataID(id, false))
                    page->selectNode(node);
                page->treeView()->setFocus(Qt::OtherFocusReason);
            });
    connect(pageControl1_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == HistoryTab)
            historyTabEntered();
    });

    auto* targets = new HistoryLaunchTargets(launchTargets_, historyList_);
    connect(this, &QObject::destroyed, [targets] { delete targets; });
    launchTargets_ = targets;
}

void TFormMain::historyTabEntered() {
    // The link shows the row that is selected on the page, not what a tree had selected.
    if (const QString connect = historyList_->selectedConnect(); !connect.isEmpty() && details_)
        details_->showConnection(connect);
    if (historyList_->rowCount() > 0)
        showHistorySelection();
    else
        historyList_->UpdateHistory();
}

void TFormMain::showHistorySelection() {
    QString id;
    int generation = 0;
    const bool selected = historyList_->selectedEntry(&id, &generation);
    ActionEnterprise->setEnabled(selected);
    ActionConfig->setEnabled(selected);
    // The status panels speak of the selected row's infobase, as its tree knows it.
    InfobaseTreePage* page = trees_->page(generation);
    if (details_)
        details_->showPanelsOf(page, selected && page ? page->GetNodeByDataID(id, false) : nullptr);
}

void TFormMain::ListViewHistoryDblClick() {
    QString id;
    int generation = 0;
    if (historyList_->selectedEntry(&id, &generation))
        RunByDblClickSetting(nullptr);
}

void TFormMain::PopupMenuTrayItemsClick(QAction* Sender) {
    favoritesGroup_->PopupMenuTrayItemsClick(Sender, IsShiftDown() && IsCtrlDown());
}

} // namespace velmora::gui

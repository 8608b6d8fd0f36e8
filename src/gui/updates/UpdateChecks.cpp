/*
 * Adds the update commands to the main window and turns a click into one of three kinds of work. A
 * search for the current infobase reads its target from the tree and opens the reused dialog; with
 * a queue set and several infobases selected it adds jobs to that queue instead. The search over
 * the whole tree gathers its targets first and hands them to a GroupCheck, whose signals then move
 * the progress bar, mark finds in the tree and show the totals. While group_ is set, a second
 * search of that kind is refused.
 */
#include "gui/updates/UpdateChecks.h"

#include "gui/jobs/SelectionJobs.h"
#include "gui/settings/SettingsPage.h"
#include "gui/shared/InfobaseTabs.h"
#include "gui/tray/Tray.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeMenu.h"
#include "gui/updates/TFormUpdate.h"

#include "core/MessageSink.h"
#include "core/catalogue/DataTree.h"
#include "core/ini/IniFile.h"
#include "core/jobs/JobQueue.h"
#include "core/settings/ProgramSettings.h"
#include "core/updates/GroupCheck.h"
#include "core/updates/UpdateInfo.h"
#include "platform/FileDownload.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora::gui {

using catalogue::TreeNode;

// The window becomes the QObject parent and so deletes this object. settingsIni is kept as a
// reference and must outlive it.
UpdateChecks::UpdateChecks(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees,
                           SettingsPage* settings, const ini::IniFile& settingsIni, Tray* tray)
    : QObject(places.window)
    , tabs_(tabs)
    , places_(places)
    , trees_(trees)
    , settings_(settings)
    , settingsIni_(settingsIni)
    , tray_(tray)
    , downloader_(new platform::FileDownloader(this)) {
    popupMenuUpdates_ = new QMenu(places_.window);
    popupMenuUpdates_->setObjectName(QStringLiteral("PopupMenuUpdates"));
    popupMenuUpdates_
        ->addAction(QStringLiteral("Поиск для текущей конфигурации"), this,
                    [this] { PopupMenuTree_UpdateClick(); })
        ->setObjectName(QStringLiteral("PopupMenuUpdates_Item1"));
    popupMenuUpdates_
        ->addAction(QStringLiteral("Поиск для всех конфигураций"), this,
                    [this] { CheckUpdateForAll(); })
        ->setObjectName(QStringLiteral("PopupMenuUpdates_Item2"));

    butUpdates_ = new QToolButton(places_.commandPanel);
    butUpdates_->setObjectName(QStringLiteral("ButUpdates"));
    butUpdates_->setText(QStringLiteral("Обновления"));
    butUpdates_->setToolTip(QStringLiteral("Обновления"));
    butUpdates_->setStatusTip(QStringLiteral("Поиск обновлений на web-ресурсе"));
    butUpdates_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    butUpdates_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QVBoxLayout* panel = places_.commandPanelLayout;
    // Inserts before the layout's last item, so that item stays last: with 4 items the index is 3.
    // An empty layout would give -1, which max raises to 0.
    panel->insertWidget(std::max(0, panel->count() - 1), butUpdates_);
    connect(butUpdates_, &QToolButton::clicked, this, [this] { ButUpdatesClick(); });

    // The tree's context menu shows F9; the window's own action carries the working shortcut.
    auto* f9 = new QAction(QStringLiteral("Проверить обновления"), places_.window);
    f9->setObjectName(QStringLiteral("ActionCheckUpdate"));
    f9->setShortcut(QKeySequence(Qt::Key_F9));
    f9->setShortcutContext(Qt::WindowShortcut);
    places_.window->addAction(f9);
    connect(f9, &QAction::triggered, this, [this] { PopupMenuTree_UpdateClick(); });
    if (QMenu* tree = places_.treeMenu) {
        popupMenuTreeUpdate_ = new QAction(QStringLiteral("Проверить обновления"), tree);
        popupMenuTreeUpdate_->setObjectName(QStringLiteral("PopupMenuTree_Update"));
        popupMenuTreeUpdate_->setShortcut(QKeySequence(Qt::Key_F9));
        // A second window-wide F9 would be ambiguous, and Qt then triggers neither action. The
        // widget context keeps the key text in the menu without competing with the action above.
        popupMenuTreeUpdate_->setShortcutContext(Qt::WidgetShortcut);
        connect(popupMenuTreeUpdate_, &QAction::triggered, this,
                [this] { PopupMenuTree_UpdateClick(); });
        placeTreeMenuItem(tree, popupMenuTreeUpdate_);
    }

    // Without a service menu, or without this submenu in it, the release entries are left out.
    if (auto* releases = places_.serviceMenu ? places_.serviceMenu->findChild<QMenu*>(
                                                   QStringLiteral("PopupMenuService_Releases"))
                                             : nullptr) {
        const struct {
            const char* name;
            const char* caption;
            int group;
        } items[] = {{"NReleaseRus", "Конфигурации для России", updates::ReleasesRussia},
                     {"NReleaseKz", "Конфигурации для Казахстана", updates::ReleasesKazakhstan},
                     {"NReleaseUkr", "Конфигурации для Украины", updates::ReleasesUkraine}};
        for (const auto& item : items) {
            // The lambda runs long after items is gone, so it captures a copy of the number.
            const int group = item.group;
            releases
                ->addAction(QString::fromUtf8(item.caption), this,
                            [this, group] { OpenReleasePage(group); })
                ->setObjectName(QString::fromLatin1(item.name));
        }
    }
}

UpdateChecks::~UpdateChecks() = default;

updates::GroupCheck* UpdateChecks::groupCheck() const {
    return group_;
}

// Looks the bar up by object name before creating one, which is how it comes to be shared. The
// QPointer clears itself if the bar is deleted, and the next call then searches or creates again.
QProgressBar* UpdateChecks::progressBar() const {
    // One progress bar serves every long command of the panel.
    if (!progress_)
        progress_ = places_.commandPanel->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    if (!progress_) {
        progress_ = new QProgressBar(places_.commandPanel);
        progress_->setObjectName(QStringLiteral("ProgressBar1"));
        progress_->setTextVisible(false);
        progress_->hide();
        QVBoxLayout* panel = places_.commandPanelLayout;
        panel->insertWidget(std::max(0, panel->count() - 1), progress_);
    }
    return progress_;
}

// A missing settings page and a blank or all-space field both end up as an empty string and so
// take the same fallback.
QString UpdateChecks::updateHost() const {
    const QString host = settings_ ? settings_->EditUpdateWebAddress->text().trimmed() : QString();
    return host.isEmpty() ? settings::VendorUpdateAddress() : host;
}

InfobaseTreePage* UpdateChecks::treePage() const {
    return trees_->page(tabs_->commandGeneration());
}

// A current code of 82 is returned as it is; one outside 81 to 83, such as 0, gives way to the
// code of the tree page.
int UpdateChecks::checkGeneration() const {
    const int current = tabs_->currentV8Version();
    return current >= 81 && current <= 83 ? current : treePage()->v8Version();
}

void UpdateChecks::PopupMenuTree_UpdateClick() {
    InfobaseTreePage* page = treePage();
    const std::vector<TreeNode*> selected = page->selectedInfobases();
    // A single selected infobase goes on to the dialog even when a queue is set.
    if (queue_ && selected.size() > 1) {
        if (!ConfirmForSelection(QStringLiteral("Проверка обновлений"), int(selected.size())))
            return;
        // MakeUpdateJob is given no host, so the address is set before the first job is queued.
        updates::SetUpdateHost(updateHost());
        for (const jobs::JobTarget& target : JobTargets(selected, checkGeneration()))
            queue_->add(jobs::MakeUpdateJob(target, *downloader_));
        return;
    }
    TreeNode* node = page->selectedNode();
    if (!node || node->level() == 0)
        return;
    CheckUpdateForConfig(node);
}

void UpdateChecks::ButUpdatesClick() {
    tabs_->FormSetFocus();
    popupMenuUpdates_->popup(butUpdates_->mapToGlobal(QPoint(0, butUpdates_->height())));
}

// Leaves early for every status except Ready, so neither the record nor the dialog is touched for
// a node that cannot be checked.
void UpdateChecks::CheckUpdateForConfig(TreeNode* pTreeNode) {
    InfobaseTreePage* page = treePage();
    const int v8Version = checkGeneration();
    const updates::UpdateTarget target =
        updates::ReadUpdateTarget(page->tree(), pTreeNode, v8Version);
    switch (target.status) {
    case updates::UpdateTarget::Ignored:
        return;
    case updates::UpdateTarget::NotInfobase:
        messages().showMessage(QString::fromUtf8(updates::kChooseConfigText));
        return;
    case updates::UpdateTarget::NoConfigId:
        messages().showMessage(QString::fromUtf8(updates::kNoConfigIdText));
        return;
    case updates::UpdateTarget::Ready:
        break;
    }
    // Relies on Ready meaning that the node has a record. The version just read replaces the
    // stored one.
    pTreeNode->record->EDITION = target.version;
    if (!formUpdate_)
        formUpdate_ = new TFormUpdate(places_.window);
    // Init runs on each call because the same dialog object serves one infobase after another.
    formUpdate_->Init(target.id, target.caption, updateHost(), v8Version);
    // Qt applies a changed modality only when a window is shown, so this precedes show(). Since
    // show() returns at once, the check goes on while the dialog is open.
    formUpdate_->setWindowModality(Qt::ApplicationModal);
    formUpdate_->show();
    formUpdate_->raise();
    formUpdate_->activateWindow();
}

void UpdateChecks::CheckUpdateForAll() {
    if (group_)
        return; // one check of all at a time
    tabs_->FormSetFocus();
    // The page is remembered, so finds are marked in the tree the check began with even if another
    // tab is active by then.
    groupPage_ = treePage();
    const int v8Version = checkGeneration();
    std::vector<updates::UpdateTarget> targets =
        updates::GroupTargets(groupPage_->tree(), v8Version);
    // Stores the versions while the positions are fresh and before targets is moved into the check
    // below.
    for (const updates::UpdateTarget& t : targets)
        if (TreeNode* node = groupPage_->tree().nodeAt(t.position); node && node->record)
            node->record->EDITION = t.version;

    group_ =
        new updates::GroupCheck(*downloader_, v8Version, updateHost(), std::move(targets), this);
    QProgressBar* bar = progressBar();
    // QProgressBar treats the range 0 to 0 as a busy indicator; max keeps the upper end at 1 when
    // there are no targets, and the bar then stays hidden.
    bar->setRange(0, std::max(group_->total(), 1));
    bar->setValue(0);
    bar->setVisible(group_->total() > 0);
    // Both signals are connected before start(), so a result emitted from within start() is not
    // lost.
    connect(group_, &updates::GroupCheck::checked, this,
            [this](const updates::GroupOutcome& outcome) {
                // Counts results rather than targets: after two checked signals of three targets
                // the bar stands at 2 of 3.
                progressBar()->setValue(progressBar()->value() + 1);
                markFound(outcome);
            });
    connect(group_, &updates::GroupCheck::finished, this,
            [this](int count, int updateCount) { groupFinished(count, updateCount); });
    group_->start();
}

void UpdateChecks::markFound(const updates::GroupOutcome& outcome) {
    if (!outcome.info.found || !groupPage_)
        return;
    // The tree may have been filled anew meanwhile: only the same infobase at the same place
    // is marked.
    TreeNode* node = groupPage_->tree().nodeAt(outcome.target.position);
    // A position alone could now belong to another infobase, so both the ID and the caption must
    // match; otherwise the find goes unmarked.
    if (!node || !node->record || node->record->DBID != outcome.target.id ||
        node->caption != outcome.target.caption)
        return;
    node->picture = catalogue::PictureNewRelease;
    groupPage_->SetNodeBoldState(node, true);
    // The selection moves to each find as it is marked.
    groupPage_->selectNode(node);
}

// Runs inside a signal of the group itself, so the object is released with deleteLater() rather
// than deleted while still emitting.
void UpdateChecks::groupFinished(int count, int updateCount) {
    progressBar()->hide();
    progressBar()->setValue(0);
    if (group_)
        group_->deleteLater();
    // The QPointer would stay set until the deferred deletion; clearing it now lets a listener of
    // groupCheckFinished start the next check at once.
    group_ = nullptr;
    // Zero targets get a message instead of totals, while targets without any update still get the
    // balloon.
    if (count == 0) {
        messages().showMessage(QString::fromUtf8(updates::kNoCandidatesText));
    } else {
        tray_->setBalloonTimeout(2000);
        tray_->ShowTrayIcon(QString::fromUtf8(updates::kTotalsTitle),
                            updates::TotalsText(count, updateCount), 1);
    }
    emit groupCheckFinished(count, updateCount);
}

// Reads the site at each call, with the built-in address as the default, and builds the page
// address from it and the group.
void UpdateChecks::OpenReleasePage(int groupId) {
    const QString site =
        settingsIni_.readString(settings::key::Default, QString::fromUtf8(updates::kReleaseSiteKey),
                                QString::fromUtf8(updates::kDefaultReleaseSite));
    QDesktopServices::openUrl(QUrl(updates::ReleasePageAddress(site, groupId)));
}

} // namespace velmora::gui

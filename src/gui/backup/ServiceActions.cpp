/*
 * Turns the service commands of the main window into either queued jobs or one runner window. A
 * command takes a tree page and offers a selection of several infobases to the job queue first.
 * Otherwise it copies the selected node into a ServiceSource, lets PrepareDump or PrepareZip check
 * it and hands the resulting parameters to showRunner. The checker command stands apart: it starts
 * an external program and touches neither tree nor queue. The queue is optional; while none is
 * set, the commands work on the one selected node.
 */
#include "gui/backup/ServiceActions.h"

#include "gui/backup/TFormSave.h"
#include "gui/jobs/SelectionJobs.h"
#include "gui/settings/SettingsPage.h"
#include "gui/shared/InfobaseTabs.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeMenu.h"

#include "core/MessageSink.h"
#include "core/catalogue/DataTree.h"
#include "core/jobs/JobQueue.h"
#include "core/launch/PlatformExe.h"
#include "platform/ProcessLauncher.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::gui {

using catalogue::TreeNode;

namespace {

QAction* item(QMenu* menu, const QString& caption, const char* name) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The infobase a service operation works on: a selected node below the top level.
bool selectedSource(InfobaseTreePage* page, backup::ServiceSource* source) {
    // A null page counts as no selection, so callers can pass on what the trees returned without a
    // check of their own.
    TreeNode* node = page ? page->selectedNode() : nullptr;
    if (!node || node->level() == 0)
        return false;
    source->caption = node->caption;
    // A node without a record still succeeds, with only its caption filled in; any refusal then
    // comes from the Dispatch of the Prepare functions.
    if (node->record) {
        source->connect = node->record->CONNECT;
        source->id = node->record->DBID;
    }
    return true;
}

} // namespace

ServiceActions::ServiceActions(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees,
                               SettingsPage* settings)
    : QObject(places.window)
    , tabs_(tabs)
    , window_(places.window)
    , trees_(trees)
    , settings_(settings) {
    popupMenuUpload_ = new QMenu(window_);
    popupMenuUpload_->setObjectName(QStringLiteral("PopupMenuUpload"));
    // Passing this as the context object ends the connection when this object is destroyed, so the
    // lambda cannot run on a dead pointer.
    connect(
        item(popupMenuUpload_, QStringLiteral("Сохранить данные (zip)"), "PopupMenuUpload_Save"),
        &QAction::triggered, this, [this] { SaveZIP(); });
    popupMenuUpload_->addSeparator();
    connect(
        item(popupMenuUpload_, QStringLiteral("Выгрузить данные (dt)"), "PopupMenuUpload_ItemDT"),
        &QAction::triggered, this, [this] { DumpConfig(0); });
    connect(item(popupMenuUpload_, QStringLiteral("Выгрузить конфигурацию (cf)"),
                 "PopupMenuUpload_ItemCF"),
            &QAction::triggered, this, [this] { DumpConfig(1); });
    popupMenuUpload_->addSeparator();
    connect(item(popupMenuUpload_, QStringLiteral("Тестирование и исправление"),
                 "PopupMenuUpload_TestAndCheck"),
            &QAction::triggered, this, [this] { DumpConfig(2); });
    popupMenuUpload_->addSeparator();
    connect(item(popupMenuUpload_, QStringLiteral("Запустить chdbfl.exe"),
                 "PopupMenuUpload_Cchdbflexe"),
            &QAction::triggered, this, [this] { PopupMenuUpload_CchdbflexeClick(); });

    butActions_ = new QToolButton(places.commandPanel);
    butActions_->setObjectName(QStringLiteral("ButActions"));
    butActions_->setText(QStringLiteral("Действия"));
    butActions_->setToolTip(QStringLiteral("Действия"));
    butActions_->setStatusTip(
        QStringLiteral("Сохранение, выгрузка и тестирование информационной базы"));
    butActions_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    butActions_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QVBoxLayout* panel = places.commandPanelLayout;
    // Goes in before the layout's last item: with 4 items the index is 3. The lower bound keeps an
    // empty layout at 0 instead of -1.
    panel->insertWidget(std::max(0, panel->count() - 1), butActions_);
    connect(butActions_, &QToolButton::clicked, this, [this] { ButActionsClick(); });

    // The tree menu is optional; without one the action stays null, and so does what
    // PopupMenuTree_TestCheck() returns.
    if (QMenu* tree = places.treeMenu) {
        popupMenuTreeTestCheck_ = new QAction(QStringLiteral("Тестирование и исправление"), tree);
        popupMenuTreeTestCheck_->setObjectName(QStringLiteral("PopupMenuTree_TestCheck"));
        connect(popupMenuTreeTestCheck_, &QAction::triggered, this, [this] { DumpConfig(2); });
        placeTreeMenuItem(tree, popupMenuTreeTestCheck_);
    }
}

TFormSave* ServiceActions::FormSave() const {
    // The runner deletes itself on closing, which clears the QPointer; callers must expect null.
    return formSave_;
}

void ServiceActions::ButActionsClick() {
    tabs_->FormSetFocus();
    popupMenuUpload_->popup(butActions_->mapToGlobal(QPoint(0, butActions_->height())));
}

InfobaseTreePage* ServiceActions::dumpPage() const {
    return trees_->page(tabs_->commandGeneration());
}

bool ServiceActions::queueForSelection(InfobaseTreePage* page, backup::ServiceMode mode) {
    // True means the command is dealt with, not that jobs were queued. False sends the caller on
    // to the single-infobase path.
    if (!queue_ || !page)
        return false;
    const std::vector<TreeNode*> nodes = page->selectedInfobases();
    if (nodes.size() < 2)
        return false;
    const QString folder = FolderForSelection(window_, settings_->EditBackupPath->text());
    // Giving up the folder or the confirmation also returns true; with false the caller would open
    // the runner for one node right after the user had declined.
    if (folder.isEmpty() ||
        !ConfirmForSelection(jobs::OperationText(mode), int(nodes.size()), folder))
        return true;
    for (const jobs::JobTarget& target : JobTargets(nodes, page->v8Version()))
        queue_->add(jobs::MakeServiceJob(mode, target, folder));
    return true;
}

void ServiceActions::DumpConfig(int Mode) {
    InfobaseTreePage* page = dumpPage();
    tabs_->FormSetFocus();
    if (queueForSelection(page, backup::DumpModeFromCode(Mode)))
        return;
    backup::ServiceSource source;
    if (!selectedSource(page, &source))
        return;
    // The page is not null here, because selectedSource fails for a null page.
    const backup::Dispatch d =
        backup::PrepareDump(backup::DumpModeFromCode(Mode), source, page->v8Version(),
                            settings_->EditBackupPath->text());
    if (!d.ok()) {
        messages().showMessage(d.message);
        return;
    }
    showRunner(d.params);
}

void ServiceActions::SaveZIP() {
    // Only the three generation tabs hold a tree to save from.
    InfobaseTreePage* page = trees_->activePage();
    if (!page)
        return;
    tabs_->FormSetFocus();
    if (queueForSelection(page, backup::ServiceMode::Zip))
        return;
    backup::ServiceSource source;
    if (!selectedSource(page, &source))
        return;
    const backup::Dispatch d =
        backup::PrepareZip(source, tabs_->currentV8Version(), settings_->EditBackupPath->text());
    if (!d.ok()) {
        messages().showMessage(d.message);
        return;
    }
    // The runner's list of a save names no ID; the backup catalogue needs it.
    showRunner(d.params + QStringList{QStringLiteral("ID=") + source.id});
}

void ServiceActions::showRunner(const backup::RunnerParams& params) {
    // A window that is still open is reused and gets the new parameters; after closing, the
    // QPointer is null and a new one is made.
    if (!formSave_)
        formSave_ = new TFormSave(window_);
    formSave_->SetParams(params);
    // The lambda holds the main window, which is the runner's parent and therefore outlives it.
    QWidget* main = window_;
    // The main window asks for attention when the operation ends.
    formSave_->setEndNotice([main] { QApplication::alert(main, 1000); });
    // Must be set before show(), since Qt does not apply a change of modality to a visible window.
    // show() returns at once, so the caller does not wait for the operation.
    formSave_->setWindowModality(Qt::ApplicationModal);
    formSave_->show();
    formSave_->raise();
    formSave_->activateWindow();
    emit runnerShown(formSave_);
}

QString ServiceActions::CheckerExe() {
    const QString platform = launch::GetPlatformExe(82, QString());
    const QString checker = QStringLiteral("chdbfl");
    // The checker is expected in the platform's own folder: /a/b/platform gives /a/b/chdbfl.
    return platform.isEmpty() ? checker : QFileInfo(platform).path() + '/' + checker;
}

void ServiceActions::PopupMenuUpload_CchdbflexeClick() {
    const QString exe = CheckerExe();
    // QFileInfo resolves a bare name against the current directory and does not search PATH, so
    // the fallback name is found only there.
    const QFileInfo file(exe);
    if (!file.isFile()) {
        messages().showMessage(QStringLiteral("Файл не найден!\r") + exe);
        return;
    }
    QString reason;
    // The checker runs detached: a failed start is reported with its reason, but its later result
    // is not followed.
    if (!platform::startDetached(file.absoluteFilePath(), {}, QString(), &reason))
        messages().showMessage(QStringLiteral("Не удалось запустить программу!\r") + exe +
                               QStringLiteral("\r") + reason);
}

} // namespace velmora::gui

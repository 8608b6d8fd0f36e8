// Starting infobases from the main window: toolbar buttons and their drop-down menus, the tree's
// context menu, F3/F4 with Shift/Ctrl, double-clicks, the chooser, the balloon and the after-start
// action. The decisions themselves are the core's (core/launch/LaunchSession.h), shared with the
// command line.
#include "gui/dialogs/TFormExecute.h"
#include "gui/mainwindow/LaunchTargets.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/mainwindow/WindowServices.h"
#include "gui/settings/SettingsPage.h"
#include "gui/tray/Tray.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeMenu.h"

#include "core/MessageSink.h"
#include "core/catalogue/DataTree.h"
#include "core/diag/ErrorReport.h"
#include "core/diag/EventLog.h"
#include "core/diag/Failure.h"
#include "core/launch/LaunchKeys.h"
#include "core/launch/LaunchSession.h"
#include "core/settings/Blank.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// The event source name that runV8's log hook passes to diag::WriteLog. It lives at file scope, so
// that hook can use it without capturing anything.
const QString kMainForm = QStringLiteral("MainForm");

// The menu owns the returned action. The handler is tied to the receiver's lifetime, so the
// connection goes away with the receiver. An empty shortcutShown leaves the item without a key
// text, as the toolbar drop-downs do.
QAction* addMenuItem(QMenu* menu, const QString& caption, const QKeySequence& shortcutShown,
                     QObject* receiver, std::function<void()> handler) {
    QAction* action = menu->addAction(caption);
    if (!shortcutShown.isEmpty()) {
        // Shown in the menu only; the window's own actions carry the working shortcuts.
        action->setShortcut(shortcutShown);
        // With the default window-wide context, F3 here and F3 on ActionEnterprise would be
        // ambiguous in the same window, and Qt triggers neither action for an ambiguous key.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    QObject::connect(action, &QAction::triggered, receiver, std::move(handler));
    return action;
}

// The window's own trees as launch targets. The history list has no selection to offer yet.
class TreeLaunchTargets : public LaunchTargets {
public:
    // The trees are borrowed: this class has no destructor that frees them, so they must outlive
    // its last use.
    explicit TreeLaunchTargets(InfobaseTrees* trees)
        : trees_(trees) {}
    // A generation without a page gives null, just like a page with no selection; runV8 treats
    // both as nothing to start.
    catalogue::TreeNode* selectedNode(int generation) override {
        InfobaseTreePage* page = trees_->page(generation);
        return page ? page->selectedNode() : nullptr;
    }
    catalogue::TreeNode* nodeById(int generation, const QString& id) override {
        InfobaseTreePage* page = trees_->page(generation);
        return page ? page->GetNodeByDataID(id, false) : nullptr;
    }
    void selectNode(int generation, catalogue::TreeNode* node) override {
        if (InfobaseTreePage* page = trees_->page(generation))
            page->selectNode(node);
    }
    // With false here, runV8 stops on the history tab before it looks for a node.
    // HistoryLaunchTargets overrides the answer once buildFavorites has wrapped this object.
    bool selectedHistoryEntry(QString*, int*) override { return false; }
    void UpdateHistory() override {}

private:
    InfobaseTrees* trees_;
};

} // namespace

// Needs trees_ with pages for 81, 82 and 83, and the command panel. It has to run before
// buildFavorites, which wraps the launchTargets_ set here; run afterwards, it would replace the
// wrapper and the history tab would have no entry to start.
void TFormMain::buildLaunchCommands() {
    auto* targets = new TreeLaunchTargets(trees_);
    // The deletion hangs on the window's destroyed signal, not on launchTargets_, because that
    // pointer is changed later while the wrapper still forwards to this object.
    connect(this, &QObject::destroyed, [targets] { delete targets; });
    launchTargets_ = targets;

    ActionEnterprise = new QAction(QStringLiteral("1C:Предприятие"), this);
    ActionEnterprise->setShortcut(Qt::Key_F3);
    ActionConfig = new QAction(QStringLiteral("  Конфигуратор "), this);
    ActionConfig->setShortcut(Qt::Key_F4);
    connect(ActionEnterprise, &QAction::triggered, this, &TFormMain::ActionEnterpriseExecute);
    connect(ActionConfig, &QAction::triggered, this, &TFormMain::ActionConfigExecute);
    // Ctrl+F3 and Shift+F3 are the tree menu's; Shift/Ctrl+F4 go to Designer like the toolbar.
    auto* withParams = new QAction(this);
    // This action and the next have no caption and sit in no menu; they exist to carry a key.
    // Their handlers pass fixed flags, so the Ctrl or Shift held for the key is not interpreted a
    // second time.
    withParams->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
    connect(withParams, &QAction::triggered, this, &TFormMain::PopupMenuTree_Run1C2Click);
    auto* withoutLogin = new QAction(this);
    withoutLogin->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(withoutLogin, &QAction::triggered, this, &TFormMain::PopupMenuTree_Run1C3Click);
    auto* configModified = new QAction(this);
    // One action serves both keys because ActionConfigExecute reads the modifiers itself: Shift+F4
    // becomes Execute1C(1, true, false, false), a start without login, and Ctrl+F4 becomes
    // Execute1C(1, false, true, false), a start through the chooser.
    configModified->setShortcuts(
        {QKeySequence(Qt::SHIFT | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    connect(configModified, &QAction::triggered, this, &TFormMain::ActionConfigExecute);
    // A QAction's shortcut works only once the action belongs to a widget; being a child of the
    // window is not enough.
    addActions({ActionEnterprise, ActionConfig, withParams, withoutLogin, configModified});

    // A toolbar button starts in its mode; its drop-down menu offers the two variants.
    const auto launchButton = [this](const QString& name, const QString& caption,
                                     const QString& hint, int mode, QAction** first) {
        // QToolButton::setMenu does not take ownership, so the window is made the menu's parent.
        auto* menu = new QMenu(this);
        *first = addMenuItem(menu, caption, {}, this, [this, mode] {
            // The first entry goes through the handlers that read Shift, Ctrl and Alt, so it
            // behaves like a click on the button. The two entries below pass fixed flags and
            // ignore held keys.
            mode == 0 ? PopupMenuRun1C_0Click() : ActionConfigExecute();
        });
        // The flags stand in for the modifiers: a true ACtrl makes Execute1C call start(true,
        // false), the chooser, and in the next entry a true AShift makes it call start(false,
        // true), without login.
        addMenuItem(menu, QStringLiteral("Запуск с выбором параметров"), {}, this,
                    [this, mode] { Execute1C(mode, false, true, false); });
        addMenuItem(menu, QStringLiteral("Запуск с аутентификацией"), {}, this,
                    [this, mode] { Execute1C(mode, true, false, false); });
        auto* button = new QToolButton(CommandPanel());
        button->setObjectName(name);
        button->setText(mode == 0 ? ActionEnterprise->text() : ActionConfig->text());
        button->setToolTip(hint);
        button->setMenu(menu);
        // In this mode the main part of the button emits clicked and starts at once, while the
        // arrow part opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QToolButton::clicked, this,
                mode == 0 ? &TFormMain::ActionEnterpriseExecute : &TFormMain::ActionConfigExecute);
        return button;
    };
    ToolButEnterp =
        launchButton(QStringLiteral("ToolButEnterp"), QStringLiteral("Запустить 1C:Предприятие"),
                     QStringLiteral("Запустить 1C:Предприятие (F3)"), 0, &PopupMenuRun1C_0);
    ToolButConfig =
        launchButton(QStringLiteral("ToolButConfig"), QStringLiteral("Запустить Конфигуратор"),
                     QStringLiteral("Запустить Конфигуратор (F4)"), 1, &PopupMenuConfig_0);
    // Both go in at index 0, so the later one pushes the earlier one right: Enterprise ends up
    // first, Designer second.
    commandPanelLayout()->insertWidget(0, ToolButConfig);
    commandPanelLayout()->insertWidget(0, ToolButEnterp);

    PopupMenuTree = new QMenu(this);
    PopupMenuTree->setObjectName(QStringLiteral("PopupMenuTree"));
    const struct {
        const char* name;
        QString caption;
        QKeySequence shortcut;
        void (TFormMain::*handler)();
    } launchItems[] = {
        {"PopupMenuTree_Run1C", QStringLiteral("1С:Предприятие"), QKeySequence(Qt::Key_F3),
         &TFormMain::PopupMenuTree_Run1CClick},
        {"PopupMenuTree_Run1C2", QStringLiteral("1С:Предприятие (с параметрами)"),
         QKeySequence(Qt::CTRL | Qt::Key_F3), &TFormMain::PopupMenuTree_Run1C2Click},
        {"PopupMenuTree_Run1C3", QStringLiteral("1С:Предприятие c аутентификацией"),
         QKeySequence(Qt::SHIFT | Qt::Key_F3), &TFormMain::PopupMenuTree_Run1C3Click},
        {"PopupMenuTree_RunConfig1", QStringLiteral("Конфигуратор"), QKeySequence(Qt::Key_F4),
         &TFormMain::PopupMenuTree_RunConfig1Click},
    };
    for (const auto& item : launchItems) {
        // The member pointer is copied into the lambda, since the launchItems table is gone when
        // this method returns.
        QAction* action = addMenuItem(PopupMenuTree, item.caption, item.shortcut, this,
                                      [this, handler = item.handler] { (this->*handler)(); });
        action->setObjectName(QLatin1String(item.name));
        placeTreeMenuItem(PopupMenuTree, action);
    }

    // Double-click and context menu of the three trees.
    for (int generation : {81, 82, 83}) {
        QTreeView* view = trees_->page(generation)->treeView();
        // The clicked index is dropped and null is passed; runV8 then takes the node selected in
        // the current tab's tree.
        connect(view, &QTreeView::doubleClicked, this, [this] { RunByDblClickSetting(nullptr); });
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            // For a scroll area such as QTreeView the signal's point is in viewport coordinates,
            // so mapping it from the view itself would shift the menu by the header and frame.
            // popup() returns at once and does not block as exec() would.
            PopupMenuTree->popup(view->viewport()->mapToGlobal(at));
        });
    }
}

// ---- Handlers ------------------------------------------------------------------------------

void TFormMain::ActionEnterpriseExecute() {
    // The modifiers are read when the handler runs, so a click on the button with Ctrl held opens
    // the chooser just as the keyboard does.
    Execute1C(0, IsShiftDown(), IsCtrlDown(), IsAltDown());
}
void TFormMain::ActionRun1CExecute() {
    Execute1C(0, IsShiftDown(), IsCtrlDown(), IsAltDown());
}
void TFormMain::ActionConfigExecute() {
    Execute1C(1, IsShiftDown(), IsCtrlDown(), IsAltDown());
}
void TFormMain::PopupMenuRun1C_0Click() {
    ActionRun1CExecute();
}
void TFormMain::PopupMenuRun1C_1Click() {
    Execute1C(0, false, true, false);
}

// The four tree menu handlers call the launch directly and not through Execute1C. The three
// Enterprise ones therefore ignore held modifiers, and Alt does not suppress a start.
void TFormMain::PopupMenuTree_Run1CClick() {
    FormSetFocus();
    RunV8Enterprise(nullptr, false, false);
}

void TFormMain::PopupMenuTree_Run1C2Click() {
    FormSetFocus();
    RunV8Enterprise(nullptr, true, false);
}

void TFormMain::PopupMenuTree_Run1C3Click() {
    FormSetFocus();
    RunV8Enterprise(nullptr, false, true);
}

void TFormMain::PopupMenuTree_RunConfig1Click() {
    FormSetFocus();
    // Here Shift asks for the chooser and Ctrl leaves the credentials out: the reverse of the
    // toolbar.
    if (IsShiftDown())
        RunV8Config(nullptr, true, false);
    else if (IsCtrlDown())
        RunV8Config(nullptr, false, true);
    else
        RunV8Config(nullptr, false, false);
}

// Maps the double-click setting to a start: 0 plain Enterprise, 1 without login, 2 with the
// chooser, 3 Designer. Any other index, including the -1 of an empty combo box, does nothing. A
// null node means the current selection.
void TFormMain::RunByDblClickSetting(catalogue::TreeNode* node) {
    switch (settingsPageWidget()->ComboDblClick->currentIndex()) {
    case 0:
        RunV8Enterprise(node, false, false);
        break;
    case 1:
        RunV8Enterprise(node, false, true);
        break;
    case 2:
        RunV8Enterprise(node, true, false);
        break;
    case 3:
        RunV8Config(node, false, false);
        break;
    default:
        break;
    }
}

// ---- Launching -----------------------------------------------------------------------------

void TFormMain::Execute1C(int Mode, bool AShift, bool ACtrl, bool AAlt) {
    FormSetFocus();
    // Mode 0 is Enterprise and any other value is Designer.
    const auto start = [&](bool withParams, bool withoutLogin) {
        if (Mode == 0)
            RunV8Enterprise(nullptr, withParams, withoutLogin);
        else
            RunV8Config(nullptr, withParams, withoutLogin);
    };
    // Shift wins over Ctrl, and Alt counts only when neither is held: Shift+Ctrl starts without
    // login, Ctrl+Alt opens the chooser, and Alt alone starts nothing.
    if (AShift)
        start(false, true);
    else if (ACtrl)
        start(true, false);
    else if (!AAlt)
        start(false, false);
}

void TFormMain::RunV8Enterprise(catalogue::TreeNode* ASelNode, bool WithParams, bool WithoutLogin) {
    runV8(0, ASelNode, WithParams, WithoutLogin);
}

void TFormMain::RunV8Config(catalogue::TreeNode* ASelNode, bool WithParams, bool WithoutLogin) {
    runV8(1, ASelNode, WithParams, WithoutLogin);
}

void TFormMain::runV8(int mode, catalogue::TreeNode* node, bool withParams, bool withoutLogin) {
    // Every start from this window ends up here. The method works out the generation and node,
    // builds a request for the core, and updates the window after a successful start. Apart from
    // the message about a missing history entry, the checks before the request return silently.
    if (!launchTargets_)
        return;
    // This value stays for the 8.3 tab and for any tab the switch does not name, so a start from
    // such a tab uses the selection of the 8.3 tree.
    int generation = 83;
    switch (PageControl1()->currentIndex()) {
    case Tab82:
        generation = 82;
        break;
    case Tab81:
        generation = 81;
        break;
    case HistoryTab: {
        QString id;
        int code = 0;
        if (!launchTargets_->selectedHistoryEntry(&id, &code))
            return;
        // Any code other than 82 or 83 is taken as 81.
        generation = code == 82 || code == 83 ? code : 81;
        catalogue::TreeNode* found = launchTargets_->nodeById(generation, id);
        // The history can name an infobase that its tree no longer holds; the user is told and
        // nothing is started.
        if (!found) {
            messages().showMessage(
                QStringLiteral("Не найдена информационная база (ID=%1)!").arg(id));
            return;
        }
        // Selecting the node is what hands it on: for a row of generation 82, selectedNode(82)
        // below reads back the node just found. It also leaves the tree on the infobase being
        // started.
        launchTargets_->selectNode(generation, found);
        break;
    }
    default:
        break;
    }
    // A node given by the caller takes precedence over the selection, but the generation still
    // comes from the current tab, so the node must belong to that tab's tree.
    if (!node)
        node = launchTargets_->selectedNode(generation);
    // The order matters: the record is tested for null before its connection string is read. Nodes
    // at level 0, nodes without a record and blank connections cannot be started.
    if (!node || node->level() == 0 || !node->record || settings::IsBlank(node->record->CONNECT))
        return;

    launch::LaunchRequest request;
    request.mode = mode == 0 ? launch::LaunchMode::Enterprise : launch::LaunchMode::Designer;
    request.id = node->record->DBID;
    request.generation = generation;
    request.connection = node->record->CONNECT;
    request.withParams = withParams;
    request.withoutLogin = withoutLogin;
    const gui::SettingsPage* page = settingsPageWidget();
    // Each generation has its own check box, while the path to the executable is shared by all
    // three.
    const QCheckBox* snegopat = generation == 81   ? page->chkSnegopat81
                                : generation == 82 ? page->chkSnegopat82
                                                   : page->chkSnegopat83;
    request.snegopat = {snegopat->isChecked(), page->edtSnegopatExe->text()};

    launch::LaunchHooks hooks;
    hooks.writeLog = [](const QString& event, const QString& details) {
        diag::WriteLog(event, kMainForm, details);
    };
    // keys goes both ways: the chooser opens with its current value and writes the edited one back
    // on acceptance. A false return reports that the user cancelled.
    hooks.chooseKeys = [this, node](const launch::LaunchRequest& r, const launch::LaunchPlan& plan,
                                    QString* keys) {
        return ChoosParameters(node, r.connection, plan.userName, plan.storedPassword, *keys);
    };

    const launch::LaunchResult result = launch::RunLaunch(request, hooks);
    // The stored parameters could not be read: the launch went on with the defaults, and the
    // reason goes into an error report, as every failure a launch meets on its own.
    if (!result.paramsError.isEmpty())
        diag::LogError(diag::Failure(result.paramsError),
                       QStringLiteral("Ошибка чтения параметров информационной базы "),
                       QStringLiteral("{D53C0269-0ED6-488B-8A76-4D3424D8EA97}"));
    // Without a start there is no balloon, no new date, no history rebuild and no after-start
    // action. The parameter error above is logged before this check, so it is reported in either
    // case.
    if (result.status != launch::LaunchResult::Started)
        return;
    if (Tray::isAvailable())
        ShowTrayIcon(result.plan.balloonTitle, node->caption, 1);
    // The record in memory takes the launch's own stamp and not a fresh clock reading, so the two
    // cannot differ.
    node->record->LASTDATE = result.stamp;
    if (launchTargets_)
        launchTargets_->UpdateHistory();
    // Comes last because it may minimise or close the window.
    OnAfterRunV8App(request.id);
}

bool TFormMain::ChoosParameters(catalogue::TreeNode* ASelNode, const QString& AConnectLine,
                                const QString& AUserName, const QString& APassword,
                                QString& AParams) {
    Q_UNUSED(AUserName);
    Q_UNUSED(APassword);
    TFormExecute chooser(this);
    // The chooser shows neither the user nor the password: they are not even handed to it.
    chooser.Init({ASelNode ? ASelNode->caption : QString(), AConnectLine,
                  QString::number(GetCurrent1CVersion()), QString(), QString(), AParams},
                 launch::ReadLaunchKeyLines());
    // On cancel AParams keeps the value it came in with.
    if (chooser.exec() != QDialog::Accepted)
        return false;
    AParams = chooser.GetResult();
    return true;
}

void TFormMain::OnAfterRunV8App(const QString& StrID) {
    Q_UNUSED(StrID); // the start was stamped by the launch itself, in its own generation
    // 0 and 1 both minimise and differ only in the reason recorded; 2 closes the window. Any other
    // index leaves it as it is.
    switch (settingsPageWidget()->ComboAfterRun->currentIndex()) {
    case 0:
        // Set before showMinimized() so that the reason is already in place when the window state
        // changes.
        setMinimizeReason(9);
        showMinimized();
        break;
    case 1:
        setMinimizeReason(15);
        showMinimized();
        break;
    case 2:
        // The starter ends even when the close button only hides the window.
        setForceClose();
        close();
        break;
    default:
        break;
    }
}

void TFormMain::setLaunchTargets(LaunchTargets* targets) {
    // Only the pointer is replaced: the previous targets are not deleted, and the caller keeps
    // ownership of the new ones. Null turns launching off, since runV8 returns at once.
    launchTargets_ = targets;
}

} // namespace velmora::gui

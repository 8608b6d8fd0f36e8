// Tray icon, global hot keys, minimising and the start-up notice of the main window.
#include "gui/mainwindow/TFormMain.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/mainwindow/WindowEventHook.h"
#include "gui/settings/SettingsPage.h"
#include "gui/tray/Tray.h"

#include "core/Clock.h"
#include "core/MessageSink.h"
#include "core/diag/ErrorReport.h"
#include "core/diag/EventLog.h"
#include "core/diag/Failure.h"
#include "core/settings/Blank.h"
#include "core/settings/ShellFolder.h"
#include "platform/desktop/GlobalHotKeys.h"
#include "platform/desktop/ScreenCapture.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

namespace velmora::gui {

namespace {

const QString kMainForm = QStringLiteral("MainForm");

// Lets the window repaint and the desktop remove closed menus and dialogs for a while.
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void TFormMain::buildTray() {
    tray_ = new Tray(this);
    connect(tray_, &Tray::TrayIcon1DblClick, this, &TFormMain::TrayIcon1DblClick);
    connect(tray_, &Tray::MenuItemMaxClick, this, &TFormMain::MenuItemMaxClick);
    connect(tray_, &Tray::MenuItemScreenCaptureClick, this, &TFormMain::MenuItemScreenCaptureClick);
    connect(tray_, &Tray::MenuItemExitClick, this, &TFormMain::MenuItemExitClick);
    // Visible from the window's creation on and never hidden while the window lives: the menu
    // must always be reachable, and a balloon needs a docked icon to point at.
    tray_->setVisible(true);

    hotKeys_ = new desktop::GlobalHotKeys(this);
    connect(hotKeys_, &desktop::GlobalHotKeys::activated, this, &TFormMain::WMHotkey);

    timer1_ = new QTimer(this);
    timer1_->setInterval(4000);
    connect(timer1_, &QTimer::timeout, this, &TFormMain::Timer1Timer);
    timer1_->start();

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            ApplicationEvents1Activate();
    });
}

void TFormMain::watchWindowState() {
    new WindowEventHook(this, QEvent::WindowStateChange, [this] {
        if (isMinimized())
            ApplicationEvents1Minimize();
    });
    tabs_[HistoryTab]->setMouseTracking(true);
    new WindowEventHook(tabs_[HistoryTab], QEvent::MouseMove, [this] { TabSheet4MouseMove(); });
}

void TFormMain::ShowTrayIcon(const QString& title, const QString& hint, int AIconType) {
    tray_->ShowTrayIcon(title, hint, AIconType);
}

quint16 TFormMain::AddHotKey(quint16 modifiers, quint16 vk) {
    return hotKeys_->AddHotKey(modifiers, vk);
}

void TFormMain::registerHotKeysAtStart() {
    if (!settingsPage_->chkHotKeys->isChecked())
        return;
    diag::WriteLog(QStringLiteral("FormCreate"), kMainForm,
                   QStringLiteral("AddHotKey - регистрации в системе \"горячих клавиш\" "));
    keyid1_ = AddHotKey(desktop::MOD_CONTROL | desktop::MOD_SHIFT, desktop::VK_F9);
    keyid2_ = AddHotKey(desktop::MOD_CONTROL | desktop::MOD_SHIFT, desktop::VK_SNAPSHOT);
}

void TFormMain::unregisterHotKeys() {
    for (quint16* id : {&keyid1_, &keyid2_}) {
        if (*id != 0)
            hotKeys_->RemoveHotKey(*id);
        *id = 0;
    }
}

void TFormMain::releaseTrayIcon() {
    tray_->setVisible(false);
}

bool TFormMain::hideToTrayOnClose() const {
    return settingsPage_->CheckOnCloseMinimaze->isChecked();
}

void TFormMain::hideToTray() {
    // Without a notification area a hidden window could not be got back: it is minimised instead.
    if (!Tray::isAvailable()) {
        showMinimized();
        return;
    }
    stateInTray_.reset(); // hidden as it is, nothing of a minimise to undo
    hide();
    tray_->setVisible(true);
}

void TFormMain::WMHotkey(quint16 id) {
    if (id == 0)
        return;
    if (id == keyid1_) {
        if (isMinimized() || isHidden()) {
            showRestored();
            raise();
            TrayIcon1DblClick();
            return;
        }
        try {
            raise();
            activateWindow();
            if (QWindow* w = windowHandle(); !w || !w->isVisible())
                throw diag::Failure(QStringLiteral("окно не показано"));
        } catch (const std::exception& error) {
            diag::LogError(error, QStringLiteral("WMHotkey -> SetForegroundWindow !"),
                           QStringLiteral("{EC5128D7-E110-4A4F-A5BC-CD234BD91AEC}"));
        }
    } else if (id == keyid2_) {
        tray_->setBalloonKind(QSystemTrayIcon::Information);
        tray_->setBalloonTimeout(900);
        tray_->setVisible(true);
        tray_->setBalloonTitle(QStringLiteral("Копия экрана"));
        tray_->setBalloonHint(QStringLiteral("Выполняется сохранение копии экрана!"));
        tray_->ShowBalloonHint();
        pause(100);
        MenuItemScreenCaptureClick();
    }
}

void TFormMain::showRestored() {
    // A maximised window stays maximised: only a minimised or hidden one is brought back, in
    // the state it had before.
    if (isHidden() && stateInTray_) {
        // Minimised and then hidden into the tray. Its old native window may still carry the
        // minimise: Qt on X11 maps it as soon as the minimised state is cleared, and the window
        // manager may iconify it again, which would put the window straight back into the tray.
        // A withdrawn window loses nothing by getting a new one, in the state it had.
        const Qt::WindowStates kept = *stateInTray_;
        stateInTray_.reset();
        destroy();
        overrideWindowState(kept);
        create();
        windowHandle()->setWindowStates(kept);
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isHidden())
        show();
}

void TFormMain::TrayIcon1DblClick() {
    try {
        showRestored();
        diag::WriteLog(QStringLiteral("TrayIcon1DblClick"), kMainForm,
                       QStringLiteral(" ShowWindow(Application.Handle, SW_SHOWNORMAL ) "));
        diag::WriteLog(QStringLiteral("TrayIcon1DblClick"), kMainForm,
                       QStringLiteral(" SetFocus() "));
        setFocus(Qt::ActiveWindowFocusReason);
        diag::WriteLog(QStringLiteral("TrayIcon1DblClick"), kMainForm,
                       QStringLiteral(" SetForegroundWindow(Handle) "));
        raise();
        activateWindow();
    } catch (const std::exception& error) {
        diag::LogError(error, QStringLiteral("Ошибка при активации главного окна приложения!"),
                       QStringLiteral("{115424CE-C8B3-4F42-A141-F637C0A55BD6}"));
    }
}

void TFormMain::MenuItemMaxClick() {
    showRestored();
    try {
        raise();
        activateWindow();
    } catch (const std::exception& error) {
        diag::LogError(error, QStringLiteral("MenuItemMaxClick - ShowWindow(Handle, SW_RESTORE);"),
                       QStringLiteral("{3F5B02EA-ECCD-44B4-B684-6EB357A4A7FB}"));
    }
}

void TFormMain::MenuItemExitClick() {
    setForceClose();
    close();
}

void TFormMain::ApplicationEvents1Activate() {
    if (!isMinimized() && isVisible())
        TrayIcon1DblClick();
}

void TFormMain::ApplicationEvents1Minimize() {
    const int reason = tag_;
    tag_ = 0;
    if (minimizeOutcome(reason, settingsPage_->CheckOnMinimaze->isChecked(), Tray::isAvailable()) !=
        MinimizeOutcome::HideInTray)
        return;
    try {
        // Hidden once the minimise has been carried out, and brought back in the state it had.
        stateInTray_ = windowState() & ~(Qt::WindowMinimized | Qt::WindowActive);
        QTimer::singleShot(0, this, [this] { hide(); });
        if (reason == 0) {
            const QString title = QApplication::applicationName();
            tray_->setBalloonTitle(title);
            tray_->setBalloonHint(title + QStringLiteral(" работает!"));
            tray_->setBalloonTimeout(500);
        }
        tray_->setVisible(true);
    } catch (const std::exception&) {
        // hiding is a convenience; the window stays minimised
    }
}

void TFormMain::Timer1Timer() {
    timer1_->stop();
    const auto notice = startupNotice(settings::IsBlank(settingsPage_->EditBackupPath->text()),
                                      settingsPage_->chkHotKeys->isChecked(), keyid1_, keyid2_);
    if (notice)
        ShowTrayIcon(notice->title, notice->text, notice->AIconType);
}

void TFormMain::MenuItemScreenCaptureClick() {
    // The hot key still works while the save dialog is open; a second press must not stack a
    // second dialog (and a second capture) on top of the first.
    static bool capturing = false;
    if (capturing)
        return;
    capturing = true;
    const auto done = qScopeGuard([] { capturing = false; });
    const QString desktopFolder = settings::GetSpecialFolder(settings::SpecialFolder::Desktop);
    QString fileName = desktopFolder + desktop::proposedScreenCopyName(currentDateTime());
    if (!SelectSaveFile(QStringLiteral("Укажите файл для сохранения копии экрана"),
                        QStringLiteral("Изображение|*.jpg; *.jpg|Все файлы|*.*"), desktopFolder,
                        QStringLiteral("jpg"), fileName, this))
        return;
    pause(500);
    QString error;
    if (desktop::SaveScreenCopy(95, fileName, &error)) {
        if (AskQuestion(
                QStringLiteral(
                    "Копия экрана успешно создана!\r\nОткрыть каталог c изображением?\r\n") +
                fileName))
            OpenFolder(this, QFileInfo(fileName).absolutePath(), fileName);
    } else {
        messages().showMessage(QStringLiteral("Копия экрана не создана!"));
    }
}

} // namespace velmora::gui

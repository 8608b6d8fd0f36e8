// The main window under a real window manager (openbox) with a system tray (trayer): the size
// it saves is the size it comes back with, the tray icon is there from the start and its menu
// opens with the right mouse button, and a maximised window stays maximised.
#include "X11Session.h"
#include "core/ini/IniFile.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/tray/Tray.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

using velmora::gui::TFormMain;
using velmora::test::Sandbox;
using velmora::test::writeDefaultIni;
using velmora::test::X11Session;

namespace {

// The icon's own window, embedded in the tray; nullptr while there is none.
QWidget* trayIconWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0 && w->isVisible())
            return w;
    return nullptr;
}

// Everything asked of the window manager so far has been done and its answers are processed.
void settle() {
    ASSERT_TRUE(X11Session::syncWithWindowManager());
}

bool framed(const QWidget& w) {
    return w.frameGeometry().size() != w.geometry().size();
}

// Minimises the window into the tray and brings it back by the tray's double-click; true when it
// is shown again in the given state. The window manager has withdrawn the hidden window first, as
// it has by the time a user reaches for the tray: the window must not go straight back into it.
::testing::AssertionResult throughTheTray(TFormMain& form, Qt::WindowStates state) {
    form.showMinimized();
    if (!X11Session::waitFor([&] { return form.isHidden(); }))
        return ::testing::AssertionFailure() << "not hidden in the tray";
    if (!X11Session::syncWithWindowManager())
        return ::testing::AssertionFailure() << "no answer from the window manager";
    form.TrayIcon1DblClick();
    if (!X11Session::syncWithWindowManager())
        return ::testing::AssertionFailure() << "no answer from the window manager";
    if (!X11Session::waitFor([&] {
            return form.isVisible() && framed(form) &&
                   (form.windowState() & ~Qt::WindowActive) == state;
        }))
        return ::testing::AssertionFailure()
               << "state " << int(form.windowState()) << ", hidden " << form.isHidden();
    return ::testing::AssertionSuccess();
}

// A sandboxed user in a session with openbox and trayer.
class WindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        ASSERT_TRUE(X11Session::desktop(&why)) << why.toStdString();
    }

    Sandbox box;
};

// Hot keys off and a backup folder set: no start-up notice shows the icon.
const QByteArray kNoNotice = "[Default]\nBackupPath=/b\n[HotKeys]\nUseHotKeys=0\n";

} // namespace

TEST_F(WindowManager, TheSavedPlacementIsThePlacementRestored) {
    // The second place is far enough from the bottom of the 1024 pixels high screen not to
    // snap to it, but only when the frame is counted in the height from the start.
    const QPoint places[] = {{150, 60}, {150, 280}};
    for (const QPoint& place : places) {
        writeDefaultIni(box, QByteArray("[Default]\nWinPos=1\nBackupPath=/b\n[HotKeys]\n"
                                        "UseHotKeys=0\n[MainWin]\nWidth=800\nHeight=700\nTop=") +
                                 QByteArray::number(place.y()) +
                                 "\nLeft=" + QByteArray::number(place.x()) + "\n");
        const QString ini = box.settingsFolder() + "default.ini";
        for (int start = 1; start <= 2; ++start) {
            const std::string at = "start " + std::to_string(start) + " at " +
                                   std::to_string(place.x()) + "," + std::to_string(place.y());
            {
                TFormMain form;
                form.show();
                ASSERT_TRUE(X11Session::waitFor([&] { return form.isVisible() && framed(form); }))
                    << "openbox frames the window";
                // The size is corrected once the frame is known; give it that moment.
                X11Session::waitFor([&] { return form.frameGeometry().size() == QSize(800, 700); },
                                    3000);
                settle();
                EXPECT_EQ(form.frameGeometry().size(), QSize(800, 700)) << at;
                EXPECT_EQ(form.frameGeometry().topLeft(), place) << at;
            }
            velmora::ini::IniFile saved(ini);
            EXPECT_EQ(saved.readInteger("MainWin", "Width"), 800) << at;
            EXPECT_EQ(saved.readInteger("MainWin", "Height"), 700) << at;
            EXPECT_EQ(saved.readInteger("MainWin", "Top"), place.y()) << at;
            EXPECT_EQ(saved.readInteger("MainWin", "Left"), place.x()) << at;
        }
    }
}

TEST_F(WindowManager, TheTrayIconIsThereFromTheStartWithoutANotice) {
    writeDefaultIni(box, kNoNotice);
    TFormMain form;
    EXPECT_TRUE(X11Session::waitFor([] { return trayIconWindow() != nullptr; }))
        << "docked before the window is even shown";
    form.show();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isVisible() && framed(form); }));
    form.resize(720, 640); // the first resize after start
    settle();
    form.Timer1Timer();
    EXPECT_EQ(form.tray()->balloonsShown(), 0);
    EXPECT_TRUE(form.tray()->isVisible());
    EXPECT_NE(trayIconWindow(), nullptr);
}

TEST_F(WindowManager, TheTrayMenuOpensWithTheRightButton) {
    writeDefaultIni(box, kNoNotice);
    TFormMain form;
    form.show();
    QWidget* icon = nullptr;
    ASSERT_TRUE(X11Session::waitFor([&] { return (icon = trayIconWindow()) != nullptr; }));
    settle();
    QMenu* menu = form.tray()->PopupMenuTray;
    ASSERT_FALSE(menu->isVisible());
    ASSERT_TRUE(X11Session::xdotool(
        {"mousemove", "--window", QString::number(icon->winId()), "11", "11", "click", "3"}));
    ASSERT_TRUE(X11Session::waitFor([&] { return menu->isVisible(); }))
        << "the menu opens on the right click";
    // It is the icon's menu with its commands.
    EXPECT_EQ(menu->actions().last()->text(), "Выход");
    menu->hide();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(WindowManager, AMaximisedWindowStaysMaximised) {
    writeDefaultIni(box, "[Default]\nBackupPath=/b\nOnMinimaze=1\n[HotKeys]\nUseHotKeys=0\n");
    TFormMain form;
    form.show();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isVisible() && framed(form); }));
    // The window manager maximises it although the title bar has no maximise button.
    form.showMaximized();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isMaximized(); }));
    settle();
    const QSize maximised = form.size();

    // Activation, the tray's double-click, its menu item, another tab.
    form.ApplicationEvents1Activate();
    form.TrayIcon1DblClick();
    form.MenuItemMaxClick();
    form.PageControl1()->setCurrentIndex(TFormMain::Tab81);
    settle();
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.size(), maximised);

    // Minimised into the tray and brought back: maximised again.
    EXPECT_TRUE(throughTheTray(form, Qt::WindowMaximized));
    EXPECT_EQ(form.size(), maximised);
}

TEST_F(WindowManager, AWindowBroughtBackFromTheTrayKeepsItsPlace) {
    writeDefaultIni(box, "[Default]\nWinPos=1\nBackupPath=/b\nOnMinimaze=1\n[HotKeys]\n"
                         "UseHotKeys=0\n[MainWin]\nWidth=800\nHeight=700\nTop=60\nLeft=150\n");
    TFormMain form;
    form.show();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isVisible() && framed(form); }));
    settle();
    const QRect placed = form.frameGeometry();

    EXPECT_TRUE(throughTheTray(form, Qt::WindowNoState));
    settle();
    EXPECT_EQ(form.frameGeometry(), placed);
}

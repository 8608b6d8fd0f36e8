#include "X11Session.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/settings/SettingsPage.h"
#include "gui/tray/Tray.h"
#include "platform/desktop/GlobalHotKeys.h"
#include "support/Sandbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

using velmora::gui::TFormMain;
using velmora::test::Sandbox;
using velmora::test::writeDefaultIni;
using velmora::test::X11Session;

namespace {

// Holds Ctrl+Shift+F9 on a connection of its own, as another program would.
class KeyHolder {
public:
    KeyHolder()
        : c_(xcb_connect(nullptr, nullptr)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 0xffc6); // F9
        granted_ =
            codes &&
            !xcb_request_check(
                c_, xcb_grab_key_checked(c_, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                                         codes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(codes);
        xcb_key_symbols_free(symbols);
    }
    ~KeyHolder() { xcb_disconnect(c_); }
    bool granted() const { return granted_; }

private:
    xcb_connection_t* c_;
    bool granted_ = false;
};

} // namespace

TEST(TrayWindow, HotKeyBringsAHiddenWindowBack) {
    Sandbox box;
    QString why;
    ASSERT_TRUE(X11Session::desktop(&why)) << why.toStdString();
    writeDefaultIni(box, "[Default]\nOnMinimaze=1\nBackupPath=/b\n[HotKeys]\nUseHotKeys=1\n");
    TFormMain form;
    form.show();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isVisible(); }));
    ASSERT_EQ(form.keyid1(), 126);
    ASSERT_EQ(form.keyid2(), 50);

    form.showMinimized();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isHidden(); })) << "hidden in the tray";
    EXPECT_TRUE(form.tray()->isVisible());
    EXPECT_EQ(form.tray()->balloonHint(), QApplication::applicationName() + " работает!");

    ASSERT_TRUE(X11Session::xdotool({"key", "ctrl+shift+F9"}));
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isVisible() && !form.isMinimized(); }))
        << "state " << int(form.windowState()) << ", hidden " << form.isHidden();

    form.Timer1Timer();
    EXPECT_EQ(form.tray()->balloonTitle(), "В системе зарегистрированы \"горячие\" клавиши");
}

TEST(TrayWindow, DoubleClickOnTheIconShowsTheWindow) {
    Sandbox box;
    QString why;
    ASSERT_TRUE(X11Session::desktop(&why)) << why.toStdString();
    writeDefaultIni(box, "[Default]\nOnCloseMinimaze=1\n");
    TFormMain form;
    form.show();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isVisible(); }));
    form.close();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isHidden(); })) << "the close button hides";
    // The icon's own window, embedded in the tray; Qt does not know where the tray put it.
    QWidget* icon = nullptr;
    ASSERT_TRUE(X11Session::waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0 && w->isVisible())
                icon = w;
        return icon != nullptr;
    }));
    ASSERT_TRUE(X11Session::syncWithWindowManager());
    ASSERT_TRUE(X11Session::xdotool(
        {"mousemove", "--window", QString::number(icon->winId()), "11", "11", "click", "1"}));
    X11Session::syncWithServer(); // the click has reached the icon
    EXPECT_TRUE(form.isHidden()) << "a single click does nothing";
    ASSERT_TRUE(X11Session::xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    EXPECT_TRUE(X11Session::waitFor([&] { return form.isVisible(); }));
}

TEST(TrayWindow, PrintScreenHotKeySavesAJpeg) {
    Sandbox box;
    writeDefaultIni(box, "[HotKeys]\nUseHotKeys=1\n");
    TFormMain form;
    form.show();
    ASSERT_EQ(form.keyid2(), 50);
    // The start-up notice is shown now, not in the middle of the capture's own balloon.
    form.Timer1Timer();
    const QString target = box.path("~/capture.jpg");
    QStringList questions;
    bool dialogSeen = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialogSeen = true;
            EXPECT_EQ(dialog->windowTitle(), "Укажите файл для сохранения копии экрана");
            dialog->selectFile(target);
            QMetaObject::invokeMethod(dialog, "accept");
        } else if (auto* question = qobject_cast<QMessageBox*>(modal)) {
            questions << question->text();
            question->button(QMessageBox::No)->click();
        }
    });
    driver.start(100);
    // On a display that has only just started, the first synthetic key can be lost before the
    // server has settled its keyboard map; a repeat is harmless since a second press while the
    // dialog is open does nothing.
    for (int attempt = 0; attempt < 3 && !dialogSeen && questions.isEmpty(); ++attempt) {
        ASSERT_TRUE(X11Session::xdotool({"key", "ctrl+shift+Print"}));
        X11Session::waitFor([&] { return dialogSeen || !questions.isEmpty(); }, 5000);
    }
    ASSERT_TRUE(X11Session::waitFor([&] { return !questions.isEmpty(); }, 15000));
    EXPECT_EQ(questions.size(), 1);
    // The dialog may still be loading its folder when the driver answers it, and then keeps the
    // proposed name instead of the one typed: the file that counts is the one the message names.
    const QString prefix = "Копия экрана успешно создана!\r\nОткрыть каталог c изображением?\r\n";
    ASSERT_TRUE(questions.first().startsWith(prefix)) << questions.first().toStdString();
    const QString saved = questions.first().mid(prefix.size());
    EXPECT_TRUE(saved == target || saved.endsWith(".jpg")) << saved.toStdString();
    EXPECT_EQ(QImageReader(saved).format(), "jpeg");
    EXPECT_EQ(form.tray()->balloonTitle(), "Копия экрана");
    EXPECT_EQ(form.tray()->balloonTimeout(), 900);
}

TEST(TrayWindow, AKeyHeldByAnotherProgramMakesTheNoticeWarn) {
    Sandbox box;
    KeyHolder other;
    ASSERT_TRUE(other.granted());
    writeDefaultIni(box, "[Default]\nBackupPath=/b\n[HotKeys]\nUseHotKeys=1\n");
    TFormMain form;
    EXPECT_EQ(form.keyid1(), 0);
    EXPECT_EQ(form.keyid2(), 50);
    form.Timer1Timer();
    EXPECT_EQ(form.tray()->balloonTitle(), "Предупреждение!");
    EXPECT_EQ(form.tray()->balloonHint(),
              "Комбинация клавиш Ctrl-Shift-F9\r\nуже зарегистрирована в системе другим "
              "приложением!");
}

// A program of its own, which never starts the shared tray.
TEST(TraylessWindow, MinimisesInsteadOfHiding) {
    Sandbox box;
    if (velmora::gui::Tray::isAvailable())
        GTEST_SKIP() << "a tray is running on this display";
    writeDefaultIni(box, "[Default]\nOnCloseMinimaze=1\nOnMinimaze=1\n");
    TFormMain form;
    form.show();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isVisible(); }));
    form.close();
    ASSERT_TRUE(X11Session::waitFor([&] { return form.isMinimized(); }));
    X11Session::syncWithServer();
    EXPECT_FALSE(form.isHidden()) << "it can always be got back from the taskbar";
}

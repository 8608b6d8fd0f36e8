/*
 * Checks the tray's menu and balloons, and the free rules that decide where a minimised window
 * goes and which notice appears at startup. The Tray tests emit the icon's signals by hand and
 * read back the stored title, hint, kind and count, so no balloon has to be seen. The two rules
 * are plain functions of their arguments and are tested as tables or single calls.
 */
#include "gui/tray/Tray.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

using namespace velmora::gui;

TEST(TrayMenu, FixedItemsWithExitAsDefault) {
    Tray tray;
    QStringList items;
    for (const QAction* a : tray.PopupMenuTray->actions())
        items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, QStringList({"Развернуть (Ctrl+Shift+F9)", "-",
                                  "Снимок экрана (Ctrl+Shift+PrtScreen)", "-", "Выход"}));
    EXPECT_EQ(tray.PopupMenuTray->defaultAction(), tray.MenuItemExit);
    EXPECT_TRUE(tray.MenuItemExit->font().bold());
}

TEST(TrayMenu, DoubleClickShowsSingleClickDoesNothing) {
    Tray tray;
    int shows = 0;
    QObject::connect(&tray, &Tray::TrayIcon1DblClick, [&] { ++shows; });
    // Trigger is Qt's reason for a single click; it must not raise the signal that shows the
    // window.
    emit tray.TrayIcon1->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(shows, 0);
    emit tray.TrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(shows, 1);
}

TEST(TrayBalloon, BlankArgumentsKeepThePreviousTexts) {
    Tray tray;
    EXPECT_EQ(tray.balloonTimeout(), 10000);
    tray.ShowTrayIcon("Запуск", "База 1", 1);
    // A title of blanks counts as empty, so both earlier texts stay. The kind is still replaced, 1
    // by 3, and the call counts as a second balloon.
    tray.ShowTrayIcon("  ", "", 3);
    EXPECT_EQ(tray.balloonTitle(), "Запуск");
    EXPECT_EQ(tray.balloonHint(), "База 1");
    EXPECT_EQ(tray.balloonKind(), QSystemTrayIcon::Critical);
    EXPECT_EQ(tray.balloonsShown(), 2);
}

TEST(TrayBalloon, KindsByNumber) {
    EXPECT_EQ(Tray::balloonKind(0), QSystemTrayIcon::NoIcon);
    EXPECT_EQ(Tray::balloonKind(1), QSystemTrayIcon::Information);
    EXPECT_EQ(Tray::balloonKind(2), QSystemTrayIcon::Warning);
    EXPECT_EQ(Tray::balloonKind(3), QSystemTrayIcon::Critical);
    // A number outside 0 to 3 falls back to Information, not to NoIcon.
    EXPECT_EQ(Tray::balloonKind(7), QSystemTrayIcon::Information);
}

TEST(TrayBalloon, ChangedTextsShowAgainOnlyAfterAFirstBalloon) {
    Tray tray;
    tray.setBalloonTitle("A");
    tray.setBalloonHint("B");
    // Texts set before any balloon was shown are only stored.
    EXPECT_EQ(tray.balloonsShown(), 0);
    // From here on, a setter that really changes its text shows the balloon again: "A" over "A"
    // leaves the count at 1, "C" over "B" raises it to 2.
    tray.ShowBalloonHint();
    tray.setBalloonTitle("A");
    EXPECT_EQ(tray.balloonsShown(), 1) << "same title: nothing new";
    tray.setBalloonHint("C");
    EXPECT_EQ(tray.balloonsShown(), 2);
}

TEST(MinimizeRule, ReasonsAndOptions) {
    // Reason 0 follows the option, 15 hides the window even with the option off, and 9 stays on
    // the taskbar even with it on. Without a tray the window stays on the taskbar in both cases
    // tried, since a hidden window would have no icon to bring it back.
    const struct {
        int reason;
        bool onMinimaze;
        bool tray;
        MinimizeOutcome outcome;
    } cases[] = {
        {0, false, true, MinimizeOutcome::StayOnTaskbar},
        {0, true, true, MinimizeOutcome::HideInTray},
        {9, true, true, MinimizeOutcome::StayOnTaskbar},
        {15, false, true, MinimizeOutcome::HideInTray},
        {15, false, false, MinimizeOutcome::StayOnTaskbar},
        {0, true, false, MinimizeOutcome::StayOnTaskbar},
    };
    for (const auto& c : cases)
        EXPECT_EQ(minimizeOutcome(c.reason, c.onMinimaze, c.tray), c.outcome)
            << c.reason << ' ' << c.onMinimaze << ' ' << c.tray;
}

TEST(StartupNotice, FirstMatchingCase) {
    EXPECT_FALSE(startupNotice(false, false, 0, 0).has_value()) << "hot keys off, folder set";
    // The first argument wins: the same call with false in its place, further down, gives the
    // notice about registered hot keys instead.
    auto n = startupNotice(true, true, 126, 50);
    // Reading through an empty optional is undefined, so each result is asserted before its fields
    // are used.
    ASSERT_TRUE(n);
    EXPECT_EQ(n->title, "Рекомендация");
    EXPECT_EQ(n->text, "Каталог сохранения не заполнен!\r\nРекомендуется перейти в параметры и "
                       "проверить настройки.");
    EXPECT_EQ(n->AIconType, 1);
    n = startupNotice(false, true, 126, 50);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->title, "В системе зарегистрированы \"горячие\" клавиши");
    EXPECT_EQ(n->text, "Ctrl-Shift-F9 - открытие главного окна \r\nCtrl-Shift-PrtScr - "
                       "Сохранение копии экрана в файл ");
    // A 0 in the third argument reports Ctrl-Shift-F9 as taken, a 0 in the fourth
    // Ctrl-Shift-PrtScr. Both together share one plural text, and the two calls below get the
    // singular text that names just the failing keys.
    n = startupNotice(false, true, 0, 0);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->title, "Предупреждение!");
    EXPECT_EQ(n->AIconType, 2);
    EXPECT_EQ(n->text, "Комбинации клавиш Ctrl-Shift-F9 и Ctrl-Shift-PrtScr\r\nуже "
                       "зарегистрированы в системе другим приложением!");
    n = startupNotice(false, true, 0, 50);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->text, "Комбинация клавиш Ctrl-Shift-F9\r\nуже зарегистрирована в системе "
                       "другим приложением!");
    n = startupNotice(false, true, 126, 0);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->text, "Комбинация клавиш Ctrl-Shift-PrtScr\r\nуже зарегистрирована в системе "
                       "другим приложением!");
}

// How the main window behaves at start and between pages: the enter rules of the first shown
// tab, the tree font, the tab pictures, the status bar and showing the window again.
#include "gui/mainwindow/TFormMain.h"
#include "gui/settings/SettingsPage.h"
#include "gui/styles/StyleThemes.h"
#include "gui/tray/Tray.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/CatalogueBuilder.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <gtest/gtest.h>

using velmora::gui::TFormMain;
using velmora::test::RecordingSink;
using velmora::test::Sandbox;
using velmora::test::writeDefaultIni;

namespace {

void writeCatalogue(const Sandbox& box) {
    velmora::test::CatalogueBuilder()
        .lf()
        .infobase("Бухгалтерия", "aaaaaaaa-0000-0000-0000-000000000001")
        .file(box.path("bases/acc"))
        .write(box, velmora::test::Generation::V83);
}

QTreeView* treeOf(const TFormMain& form, int v8Version) {
    return form.infobaseTrees()->page(v8Version)->treeView();
}

// Chooses a font size on the settings page as the user does: pick it, then leave the list.
void chooseFontSize(TFormMain& form, int index) {
    QComboBox* combo = form.settingsPageWidget()->ComboSizeFont;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

TEST(MainWindowStart, TheFirstShownTabIsEntered) {
    const struct {
        const char* v8version;
        int tab;
        int code;
    } cases[] = {
        {"0", TFormMain::Tab83, 83}, {"1", TFormMain::Tab82, 82}, {"2", TFormMain::Tab81, 81}};
    for (const auto& c : cases) {
        Sandbox box;
        writeDefaultIni(box, QByteArray("[Default]\nv8version=") + c.v8version + "\n");
        TFormMain form;
        EXPECT_EQ(form.PageControl1()->currentIndex(), c.tab) << c.v8version;
        EXPECT_EQ(form.currentV8Version(), c.code) << c.v8version;
        EXPECT_FALSE(form.ButIB()->isEnabled()) << "the infobase page is the page shown";
        // "Вернуться" before any other tab was chosen comes back to the tab the window started on.
        form.SButSettingClick();
        form.BtnResturnClick();
        EXPECT_EQ(form.PageControl1()->currentIndex(), c.tab) << c.v8version;
        EXPECT_FALSE(form.ButIB()->isEnabled()) << c.v8version;
    }
}

TEST(MainWindowStart, TemplatesOfTheFirstTabsGeneration) {
    Sandbox box;
    writeDefaultIni(box, "[Default]\nv8version=0\n");
    // The 8.3 tab asks for the 8.2/8.3 templates folder, which this sandbox does not set up;
    // the 8.1 folder would be reported as missing instead.
    TFormMain form;
    RecordingSink sink;
    auto* templates = form.findChild<QAction*>("NTemplFolder");
    ASSERT_NE(templates, nullptr);
    templates->trigger();
    EXPECT_EQ(sink.shown, QStringList{"Каталог не определен!"});
}

TEST(MainWindowStart, TheIconIsVisibleFromCreationAndStays) {
    Sandbox box;
    // No start-up notice: hot keys off and a backup folder set.
    writeDefaultIni(box, "[Default]\nBackupPath=/b\n[HotKeys]\nUseHotKeys=0\n");
    TFormMain form;
    EXPECT_TRUE(form.tray()->isVisible());
    form.show();
    form.resize(700, 650);
    form.showNormal();
    form.Timer1Timer();
    EXPECT_EQ(form.tray()->balloonsShown(), 0) << "no notice in this case";
    EXPECT_TRUE(form.tray()->isVisible());
}

TEST(MainWindowFont, TheChosenSizeShowsInTheThreeTrees) {
    Sandbox box;
    writeCatalogue(box);
    TFormMain form;
    form.show(); // polished as the user sees it
    form.infobaseTrees()->TreeFill(83);
    QTreeView* tree83 = treeOf(form, 83);
    ASSERT_GT(tree83->model()->rowCount(), 0);
    chooseFontSize(form, 0);
    const int smallRow = tree83->sizeHintForRow(0);
    for (int index : {0, 1, 2, 3}) {
        chooseFontSize(form, index);
        for (int v : {81, 82, 83})
            EXPECT_EQ(treeOf(form, v)->font().pointSize(), index + 8) << v << " " << index;
    }
    EXPECT_GT(tree83->sizeHintForRow(0), smallRow) << "11 points make taller rows than 8";
    // Another style keeps the size.
    velmora::gui::applyStyleByName("Cyan Dusk");
    EXPECT_EQ(tree83->font().pointSize(), 11);
    velmora::gui::applyStyleByName("Silver");
}

TEST(MainWindowTabs, EveryInfobaseTabHasItsOwnPicture) {
    Sandbox box;
    TFormMain form;
    ASSERT_EQ(form.PageControl1()->count(), 4);
    for (int i = 0; i < 4; ++i)
        ASSERT_FALSE(form.PageControl1()->tabIcon(i).isNull()) << i;
    // Different pictures: no two tabs draw the same image.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(form.PageControl1()->tabIcon(i).pixmap(16, 16).toImage(),
                      form.PageControl1()->tabIcon(j).pixmap(16, 16).toImage())
                << i << " " << j;
}

TEST(MainWindowStatus, APagesTextGoesWithThePage) {
    Sandbox box;
    TFormMain form;
    const struct {
        const char* name;
        void (TFormMain::*enter)();
        void (TFormMain::*leave)();
    } cases[] = {
        {"applications", &TFormMain::ButHomeClick, &TFormMain::ButIBClick},
        {"settings", &TFormMain::SButSettingClick, &TFormMain::BtnResturnClick},
        {"settings to applications", &TFormMain::SButSettingClick, &TFormMain::ButHomeClick}};
    for (const auto& c : cases) {
        (form.*c.enter)();
        ASSERT_FALSE(form.statusPanel(0)->text().isEmpty()) << c.name;
        (form.*c.leave)();
        // The infobase page shows its tree's selection again: here the tree's first node.
        if (form.PageControl2()->currentIndex() == TFormMain::ApplicationsPage)
            EXPECT_EQ(form.statusPanel(0)->text(), "Выберите приложение для запуска") << c.name;
        else
            EXPECT_EQ(form.statusPanel(0)->text(), "Выберите конфигурацию") << c.name;
        EXPECT_EQ(form.statusPanel(1)->text(), "") << c.name;
        form.ButIBClick();
        form.StatusPanel()->show();
    }
}

TEST(MainWindowShow, ActivationLeavesAMaximisedWindowMaximised) {
    Sandbox box;
    TFormMain form;
    form.showMaximized();
    ASSERT_TRUE(form.isMaximized());
    const struct {
        const char* name;
        void (TFormMain::*handler)();
    } cases[] = {{"double-click", &TFormMain::TrayIcon1DblClick},
                 {"activation", &TFormMain::ApplicationEvents1Activate},
                 {"menu item", &TFormMain::MenuItemMaxClick},
                 {"second start", &TFormMain::bringToFront}};
    for (const auto& c : cases) {
        (form.*c.handler)();
        EXPECT_TRUE(form.isMaximized()) << c.name;
        EXPECT_TRUE(form.isVisible()) << c.name;
    }
    form.PageControl1()->setCurrentIndex(TFormMain::Tab81);
    EXPECT_TRUE(form.isMaximized()) << "another tab";
}

TEST(MainWindowShow, AHiddenMaximisedWindowComesBackMaximised) {
    Sandbox box;
    TFormMain form;
    form.showMaximized();
    form.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    form.hide();
    form.TrayIcon1DblClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isMaximized());

    form.showNormal();
    form.setWindowState(Qt::WindowMinimized);
    form.TrayIcon1DblClick();
    EXPECT_FALSE(form.isMinimized());
    EXPECT_FALSE(form.isMaximized());
}

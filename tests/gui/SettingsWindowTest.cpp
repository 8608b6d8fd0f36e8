/*
 * Runs the main window against settings files in a Sandbox and checks both directions: what the
 * files do to the window, and what the window writes back. A test writes default.ini first if it
 * needs one, since the TFormMain constructor reads the options, and then works through the
 * controls or calls the handlers directly. The Sandbox is declared before the form and so outlives
 * it, which matters because the form still writes when it is destroyed. The active style is shared
 * by the whole process, so tests that change it put Silver back.
 */
#include "core/ini/IniFile.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/Seeds.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/settings/SettingsPage.h"
#include "gui/styles/StyleThemes.h"
#include "gui/tray/Tray.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using velmora::gui::TFormMain;
using velmora::test::Sandbox;

namespace {

// The UTF-8 byte order mark, which the settings files begin with.
const QByteArray kBom("\xEF\xBB\xBF");

// Expects bare \n in the text; an existing \r\n would turn into \r\r\n.
QByteArray crlf(const char* text) {
    return QByteArray(text).replace("\n", "\r\n");
}

// What a first start writes; its bytes are pinned by the core's own tests.
QByteArray firstStartBytes() {
    velmora::ini::IniFile ini;
    velmora::settings::SaveSetting(ini, velmora::settings::ProgramSettings{});
    return ini.toBytes();
}

QByteArray settingsFile(const Sandbox& box, const char* name) {
    return box.readFile("~/.config/1CVelmora/" + QString::fromLatin1(name));
}

// Writes the file in the form the program itself uses, with mark and CRLF, so that tests can give
// plain text. It must run before the form is constructed.
void writeDefaultIni(const Sandbox& box, const char* text) {
    box.writeFile("~/.config/1CVelmora/default.ini", kBom + crlf(text));
}

} // namespace

TEST(SettingsWindow, FirstStartWritesEverySettingsFileByteForByte) {
    Sandbox box;
    {
        // The inner scope destroys the form, so the file can be read once before closing and once
        // after.
        TFormMain form;
        EXPECT_EQ(settingsFile(box, "default.ini"), firstStartBytes());
        EXPECT_EQ(settingsFile(box, "configid.ini"), velmora::settings::configIdSeed());
        EXPECT_EQ(settingsFile(box, "cmdkeys.ini"), velmora::settings::cmdKeysSeed());
        // The three list files start out empty except for the byte order mark.
        for (const char* f : {"ibases81.ini", "ibases82.ini", "ibases83.ini"})
            EXPECT_EQ(settingsFile(box, f), kBom) << f;
        EXPECT_EQ(form.PageControl1()->currentIndex(), TFormMain::Tab82);
        EXPECT_EQ(form.currentV8Version(), 82);
        EXPECT_EQ(velmora::gui::activeStyleName(), "Silver");
        EXPECT_TRUE(form.windowTitle().startsWith("Velmora - "));
        EXPECT_TRUE(form.statusPanel(3)->text().contains(" (")) << "address and computer name";
    }
    // Closing adds the placement and selection, after the options.
    const QByteArray after = settingsFile(box, "default.ini");
    // Comparing only the start lets the closing sections follow while still proving that the
    // option bytes did not change.
    EXPECT_TRUE(after.startsWith(firstStartBytes()));
    EXPECT_TRUE(after.contains(crlf("[ItemSelected]\nv81=\nv82=\nv83=\n")));
}

TEST(SettingsWindow, ExistingSeedsAreLeftAlone) {
    Sandbox box;
    box.writeFile("~/.config/1CVelmora/cmdkeys.ini", "[KEYS]\nMine=x\n");
    // An empty file counts as existing too and must not be filled with the seed.
    box.writeFile("~/.config/1CVelmora/configid.ini", "");
    TFormMain form;
    EXPECT_EQ(settingsFile(box, "cmdkeys.ini"), "[KEYS]\nMine=x\n");
    EXPECT_EQ(settingsFile(box, "configid.ini"), "");
}

TEST(SettingsWindow, LoadsTheOptionsIntoTheControls) {
    Sandbox box;
    // v8version and FontSize are list positions: 0 is the first entry, 8.3, and 2 is the third of
    // 8, 9, 10, 11, hence the tab and the 10 points expected below.
    writeDefaultIni(box, "[Default]\nv8version=0\nStyle=1\nBackupPath=/b\nOnMinimaze=1\n"
                         "FontSize=2\nAutorun=0\n[IBases]\nCheck81=1\nv81=/l.v8i\n");
    box.writeFile("~/.config/autostart/VelmoraAutorun.desktop", "[Desktop Entry]\n");
    TFormMain form;
    auto* page = form.settingsPageWidget();
    EXPECT_TRUE(page->chkHotKeys->isChecked()) << "no [HotKeys]: hot keys on";
    EXPECT_TRUE(page->CheckAutorun->isChecked()) << "the entry decides, not Autorun=0";
    EXPECT_TRUE(page->CheckOnMinimaze->isChecked());
    EXPECT_EQ(page->EditBackupPath->text(), "/b");
    EXPECT_TRUE(page->EditV81IBase->isEnabled());
    EXPECT_FALSE(page->EditV82IBase->isEnabled());
    EXPECT_EQ(form.PageControl1()->currentIndex(), TFormMain::Tab83);
    EXPECT_EQ(velmora::gui::activeStyleName(), "Cyan Dusk");
    EXPECT_EQ(form.infobaseTrees()->page(83)->treeView()->font().pointSize(), 10);
    velmora::gui::applyStyleByName("Silver");
}

TEST(SettingsWindow, SaveButtonWritesOptionsAndAutostart) {
    Sandbox box;
    TFormMain form;
    auto* page = form.settingsPageWidget();
    page->CheckAutorun->setChecked(true);
    page->EditBackupPath->setText("/backups");
    page->ComboDblClick->setCurrentIndex(3);
    page->BtnSaveSetting->click();
    const QByteArray ini = settingsFile(box, "default.ini");
    // The line breaks on both sides make this match a whole line; a bare "Autorun=1" would also be
    // found inside "Autorun=10".
    EXPECT_TRUE(ini.contains("\r\nAutorun=1\r\n"));
    EXPECT_TRUE(ini.contains("\r\nBackupPath=/backups\r\n"));
    EXPECT_TRUE(ini.contains("\r\nOnDblClick=3\r\n"));
    EXPECT_TRUE(QFile::exists(box.configHome() + "/autostart/VelmoraAutorun.desktop"));
    // Saving with the box cleared has to remove the entry, not just write Autorun=0, because an
    // existing entry checks the box at the next start.
    page->CheckAutorun->setChecked(false);
    page->BtnSaveSetting->click();
    EXPECT_FALSE(QFile::exists(box.configHome() + "/autostart/VelmoraAutorun.desktop"));
}

TEST(SettingsWindow, AnAutostartFailureIsReportedAndTheOptionsAreSavedAnyway) {
    Sandbox box;
    TFormMain form;
    // The folder has to exist before it can be locked; only writes inside it are to fail.
    const QString autostart = box.makeDir("~/.config/autostart");
    velmora::test::ReadOnlyFolder lockAutostart(autostart);
    // Some accounts and file systems ignore the write lock; the save would then succeed and the
    // test would fail for no fault of the program.
    if (!lockAutostart.active())
        GTEST_SKIP() << "the file system cannot refuse writes here";
    auto* page = form.settingsPageWidget();
    page->CheckAutorun->setChecked(true);
    page->EditBackupPath->setText("/saved");
    page->BtnSaveSetting->click();
    EXPECT_TRUE(settingsFile(box, "default.ini").contains("\r\nBackupPath=/saved\r\n"));
    EXPECT_FALSE(QFile::exists(autostart + "/VelmoraAutorun.desktop"));
    // Joins the files of the log folder, so the test does not depend on how they are named.
    const QByteArray log = [&] {
        QByteArray all;
        for (const QString& f : QDir(box.settingsFolder() + "Log").entryList(QDir::Files))
            all += box.readFile("~/.config/1CVelmora/Log/" + f);
        return all;
    }();
    // The message is recognised by its identifier, so its wording may change freely.
    EXPECT_TRUE(log.contains("{1C57AAE5-2F76-41FF-9A08-6F7E1B82BD5F}")) << log.constData();
}

TEST(SettingsWindow, PlacementIsRestoredOnlyWhenRemembered) {
    Sandbox box;
    writeDefaultIni(box,
                    "[Default]\nWinPos=1\n[MainWin]\nWidth=800\nHeight=700\nTop=40\nLeft=-5\n");
    {
        TFormMain form;
        // The saved size is that of the frame, borders and title included, not of the client area.
        EXPECT_EQ(form.frameGeometry().size(), QSize(800, 700));
        EXPECT_EQ(form.frameGeometry().top(), 40);
        EXPECT_NE(form.frameGeometry().left(), -5) << "a left edge of 0 or less is not restored";
        // Moving to values unlike those loaded shows that closing stores the current position,
        // Top=50 and Left=30, and does not copy the old section.
        form.move(30, 50);
    }
    const QByteArray ini = settingsFile(box, "default.ini");
    EXPECT_TRUE(ini.contains(crlf("[MainWin]\nWidth=800\nHeight=700\nTop=50\nLeft=30\n")))
        << ini.constData();

    // The first form is gone by now, so its closing write cannot overwrite this file.
    writeDefaultIni(box,
                    "[Default]\nWinPos=0\n[MainWin]\nWidth=900\nHeight=800\nTop=40\nLeft=40\n");
    TFormMain form;
    EXPECT_NE(form.frameGeometry().width(), 900) << "a saved size is not applied either";
}

TEST(SettingsWindow, MinimumSize) {
    Sandbox box;
    TFormMain form;
    EXPECT_EQ(form.minimumSize(), QSize(574, 588));
}

TEST(SettingsWindow, PageRules) {
    Sandbox box;
    // The third entry of the version list: 2 stands for 8.1, as 0 does for 8.3 and 1 for 8.2.
    writeDefaultIni(box, "[Default]\nv8version=2\n");
    TFormMain form;
    EXPECT_EQ(form.currentV8Version(), 81);
    form.ButHomeClick();
    EXPECT_FALSE(form.ButHome()->isEnabled());
    EXPECT_EQ(form.statusPanel(0)->text(), "Выберите приложение для запуска");
    form.SButSettingClick();
    EXPECT_TRUE(form.ButHome()->isEnabled());
    EXPECT_TRUE(form.StatusPanel()->isHidden());
    EXPECT_EQ(form.statusPanel(0)->text(), "Параметры программы");
    // The history tab belongs to no platform version, so editing is disabled while both version
    // calls go on answering 81.
    form.PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    EXPECT_FALSE(form.BtnEditIB()->isEnabled());
    EXPECT_EQ(form.GetCurrent1CVersion(), 81);
    EXPECT_EQ(form.currentV8Version(), 81) << "the history tab keeps the code";
    form.BtnResturnClick();
    EXPECT_FALSE(form.StatusPanel()->isHidden());
    // Returning from the settings leaves the history tab for the tab of the remembered version.
    EXPECT_EQ(form.PageControl1()->currentIndex(), TFormMain::Tab81);
    EXPECT_TRUE(form.BtnEditIB()->isEnabled());
    EXPECT_FALSE(form.ButIB()->isEnabled());
    form.PageControl1()->setCurrentIndex(TFormMain::Tab83);
    EXPECT_EQ(form.currentV8Version(), 83);
    EXPECT_EQ(form.GetCurrent1CVersion(), 83);
}

TEST(SettingsWindow, StyleChoiceMarksTheTreesForRefill) {
    Sandbox box;
    TFormMain form;
    // setCurrentIndex does not send activated, so the choice is made in two steps: set the index,
    // then emit the signal the window listens to.
    form.settingsPageWidget()->ComboBoxStyle->setCurrentIndex(0);
    emit form.settingsPageWidget()->ComboBoxStyle->activated(0);
    EXPECT_EQ(velmora::gui::activeStyleName(), "Smokey Quartz Kamri");
    EXPECT_TRUE(form.styleChanged());
    emit form.settingsPageWidget()->ComboBoxStyle->activated(0);
    EXPECT_TRUE(form.styleChanged()) << "the same style again still refills";
    // The mark is cleared by a change of tab. The form starts on the 8.2 tab; setting that same
    // index again would send no change signal and leave the mark set.
    form.PageControl1()->setCurrentIndex(TFormMain::Tab83);
    EXPECT_FALSE(form.styleChanged());
    // An unknown name leaves the active style as it was.
    form.SetNewStile("No Such Style", -1);
    EXPECT_EQ(velmora::gui::activeStyleName(), "Smokey Quartz Kamri");
    velmora::gui::applyStyleByName("Silver");
}

TEST(SettingsWindow, FontSizeOfTheTrees) {
    Sandbox box;
    TFormMain form;
    // Index 3 is the entry "11"; the size must reach the trees of all three versions, not just the
    // visible one.
    form.settingsPageWidget()->ComboSizeFont->setCurrentIndex(3);
    emit form.settingsPageWidget()->ComboSizeFont->activated(3);
    for (int v : {81, 82, 83})
        EXPECT_EQ(form.infobaseTrees()->page(v)->treeView()->font().pointSize(), 11);
}

TEST(SettingsWindow, ServiceMenu) {
    Sandbox box;
    TFormMain form;
    QStringList items;
    for (const QAction* a : form.PopupMenuService()->actions())
        items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, QStringList({"Сведения о релизах", "-", "Открыть каталог настроек", "-",
                                  "О программе.."}));
}

TEST(SettingsWindow, StartupNoticeRecommendsABackupFolder) {
    Sandbox box;
    TFormMain form;
    EXPECT_TRUE(form.Timer1()->isActive());
    EXPECT_EQ(form.Timer1()->interval(), 4000);
    // Calls the handler directly instead of waiting out the four seconds; it must also stop the
    // timer, so the notice comes once.
    form.Timer1Timer();
    EXPECT_FALSE(form.Timer1()->isActive());
    // A first start has no backup folder set, and that recommendation comes before the hot key
    // notices.
    EXPECT_EQ(form.tray()->balloonTitle(), "Рекомендация");
}

TEST(SettingsWindow, ExitFromTheTrayMenuEndsEvenWhenCloseHides) {
    Sandbox box;
    writeDefaultIni(box, "[Default]\nOnCloseMinimaze=1\n");
    TFormMain form;
    form.show();
    // With OnCloseMinimaze=1 the close request is turned down, which is why leaving the program
    // needs a separate path.
    form.close();
    EXPECT_TRUE(form.isVisible()) << "the close button only hides (or minimises without a tray)";
    form.tray()->MenuItemExit->trigger();
    // The menu item sets this flag so that the close it causes is not turned into hiding again.
    EXPECT_TRUE(form.forceClose());
    EXPECT_FALSE(form.isVisible());
    QByteArray log;
    for (const QString& f : QDir(box.settingsFolder() + "Log").entryList(QDir::Files))
        log += box.readFile("~/.config/1CVelmora/Log/" + f);
    EXPECT_TRUE(log.contains("Closing application")) << log.constData();
}

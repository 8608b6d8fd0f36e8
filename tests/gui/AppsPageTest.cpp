/*
 * Drives the page that keeps a list of startable programs in apps.ini, through the real main
 * window. A test puts its files into a sandbox, builds the window, then calls the page's slots or
 * clicks its buttons and compares the fields, the list and the stored file. Whatever start-up is
 * to load has to be written before the window is built. The message sink comes after the window,
 * so that it receives the questions and messages the page raises. Shown state is read through the
 * list view and stored state through a newly opened IniFile, so the two are checked apart from
 * each other.
 */
#include "gui/apps/AppsPage.h"
#include "core/diag/EventLog.h"
#include "core/ini/IniFile.h"
#include "gui/apps/AppListView.h"
#include "gui/mainwindow/TFormMain.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using velmora::gui::AppListView;
using velmora::gui::AppsPage;
using velmora::gui::TFormMain;
using velmora::test::RecordingSink;
using velmora::test::Sandbox;

namespace {

// The UTF-8 byte order mark, put in front of the text by writeApps.
const QByteArray kBom("\xEF\xBB\xBF");

// Three entries, stored out of name order.
const char* kThreeApps =
    "[B2]\nAppName=Браузер\nCommandLine=/usr/bin/browser\nArguments=--new\n"
    "WorkFolder=/tmp/\n\n"
    "[A1]\nAppName=архив\nCommandLine=/opt/zip/run\nArguments=\nWorkFolder=\n\n"
    "[C3]\nAppName=Вычисления\nCommandLine=/usr/bin/calc\nArguments=-x\n"
    "WorkFolder=/home/\n";

// Owns the sandbox but not the window, so a test can lay out files before start-up. The test
// body's locals, the window among them, are destroyed before TearDown runs, and box is destroyed
// after it, so the sandbox path used there is still valid.
class AppsWindow : public ::testing::Test {
protected:
    // The window opened its event log in the sandbox, which goes away with the test.
    void TearDown() override { velmora::diag::InitLog(box.path("unused/"), false); }
    // The file name is joined on without a separator, so settingsFolder() has to end in a slash.
    QString appsIni() const { return box.settingsFolder() + "apps.ini"; }
    // The reader takes any line end; the mark makes it the program's own kind of file.
    void writeApps(const char* text) const { box.writeFile(appsIni(), kBom + text); }
    // Opens the file anew at each call, so the answer is what is on disk at that moment and not
    // what the page remembers. The order is that of the sections in the file, not the sorted order
    // of the view.
    QStringList storedIds() const {
        velmora::ini::IniFile ini(appsIni());
        return ini.sections();
    }
    // The names in the order of the view's rows, which makes a comparison check the sorting as
    // well as the content.
    static QStringList captions(AppsPage* page) {
        QStringList names;
        for (int row = 0; row < page->AppListView->rowCount(); ++row)
            names << page->AppListView->entryAt(row).name;
        return names;
    }
    // True only when all four fields accept typing; a single read-only one gives false. EditAppID
    // is not among them.
    static bool editable(AppsPage* page) {
        for (QLineEdit* e :
             {page->EditAppName, page->EditCommand, page->EditArguments, page->EditWorkFolder})
            if (e->isReadOnly())
                return false;
        return true;
    }

    // gtest makes a new fixture object for each test, so files written by one test are not seen by
    // the next.
    Sandbox box;
};

} // namespace

TEST_F(AppsWindow, StartUpLoadsTheSortedListAndShowsTheFirstRowReadOnly) {
    writeApps(kThreeApps);
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), form.applicationsPage());
    // Sorting ignores case: by plain character codes the lower-case "архив" would come after both
    // capitalised names.
    EXPECT_EQ(captions(page), QStringList({"архив", "Браузер", "Вычисления"}));
    // Row 0 is the sorted first row, so the fields below come from section A1, which stands second
    // in the file.
    EXPECT_EQ(page->AppListView->selectedRow(), 0);
    EXPECT_EQ(page->EditAppName->text(), "архив");
    EXPECT_EQ(page->EditCommand->text(), "/opt/zip/run");
    EXPECT_EQ(page->EditAppID->text(), "A1");
    EXPECT_EQ(page->editMode(), AppsPage::Viewing);
    EXPECT_FALSE(editable(page));
    EXPECT_FALSE(page->ButAppSave->isEnabled());
    EXPECT_FALSE(page->ButAppCancel->isEnabled());
    EXPECT_TRUE(page->ToolBarApp->isEnabled());
    // isHidden tells the panel's own state; isVisible would also depend on whether the window
    // itself is shown.
    EXPECT_TRUE(page->AppPanel->isHidden());
    QTableView* table = page->AppListView->tableView();
    EXPECT_EQ(table->columnWidth(0), 250);
    EXPECT_EQ(table->columnWidth(1), 250);
    EXPECT_TRUE(table->isColumnHidden(3));
    EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal).toString(), "Параметры");
}

TEST_F(AppsWindow, EditModesSwitchFieldsButtonsAndToolbar) {
    writeApps(kThreeApps);
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    // Mode 0 follows each of the two editing modes, so both directions are checked: 1 and 2 open
    // the fields, 0 closes them again.
    const struct {
        int mode;
        bool editing;
    } cases[] = {{1, true}, {0, false}, {2, true}, {0, false}};
    for (const auto& c : cases) {
        page->AppSetEditMode(c.mode);
        EXPECT_EQ(editable(page), c.editing) << c.mode;
        EXPECT_EQ(page->ButAppSave->isEnabled(), c.editing) << c.mode;
        EXPECT_EQ(page->ButAppCancel->isEnabled(), c.editing) << c.mode;
        // The toolbar runs opposite to the fields: it is off as long as they can be edited.
        EXPECT_EQ(page->ToolBarApp->isEnabled(), !c.editing) << c.mode;
    }
    // Cancel shows the selected row again; while editing, choosing another row shows that row.
    page->ToolButEditClick();
    // This text is not saved, so Cancel has to fetch the name from the list again: "typed" turns
    // back into the name of row 0, which is still selected.
    page->EditAppName->setText("typed");
    page->ButAppCancelClick();
    EXPECT_EQ(page->EditAppName->text(), "архив");
    page->ToolButEditClick();
    // The mode stays on while the fields change. The name and the ID have to change together, or
    // the fields would mix two entries.
    page->AppListView->selectRow(2);
    EXPECT_EQ(page->EditAppName->text(), "Вычисления");
    EXPECT_EQ(page->EditAppID->text(), "C3");
    EXPECT_TRUE(editable(page));
}

TEST_F(AppsWindow, EditedEntryIsRewrittenInItsOwnSection) {
    writeApps(kThreeApps);
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    // Row numbers count in the sorted view. Row 1 is the entry stored first in the file, as
    // section B2.
    page->AppListView->selectRow(1); // Браузер
    page->ToolButEditClick();
    page->EditAppName->setText("Обозреватель");
    // The outer blanks are there to be trimmed: the file has to hold "--private" alone.
    page->EditArguments->setText("  --private  ");
    page->ButAppSaveClick();
    EXPECT_EQ(page->editMode(), AppsPage::Viewing);
    // The same IDs in the same order: the section is rewritten where it stands, neither removed
    // and appended nor given a new ID.
    EXPECT_EQ(storedIds(), QStringList({"B2", "A1", "C3"}));
    velmora::ini::IniFile ini(appsIni());
    EXPECT_EQ(ini.readString("B2", "AppName"), "Обозреватель");
    EXPECT_EQ(ini.readString("B2", "Arguments"), "--private");
    // Under its new name the entry sorts last, because О comes after В, so it moves from row 1 to
    // row 2.
    EXPECT_EQ(captions(page), QStringList({"архив", "Вычисления", "Обозреватель"}));
    // Compared by ID, since the row number has changed: the selection has to follow the saved
    // entry and not stay on row 1, which now holds another one.
    EXPECT_EQ(page->AppListView->entryAt(page->AppListView->selectedRow()).id, "B2");
}

TEST_F(AppsWindow, ShortcutFromTheDesktopSavedTwiceIsOneEntry) {
    box.writeFile("~/Desktop/tool.desktop",
                  "[Desktop Entry]\nName=Инструмент\nExec=/opt/tool/run \"two words\" %F\n"
                  "Path=/opt/tool\n");
    box.writeFile("~/Desktop/readme.txt", "not a shortcut");
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    page->N2AddAppFromDesctop->trigger();
    EXPECT_FALSE(page->AppPanel->isHidden());
    EXPECT_EQ(page->EditSystemPath->text(), box.home() + "/Desktop/");
    // readme.txt lies in the same folder and must not be listed. This has to be an ASSERT, because
    // item(0) is null for an empty list.
    ASSERT_EQ(page->AppListBox->count(), 1);
    EXPECT_EQ(page->AppListBox->item(0)->text(), "tool.desktop");
    // The double-click slot takes no argument, so the current row is what tells it which shortcut
    // is meant.
    page->AppListBox->setCurrentRow(0);
    page->AppListBoxDblClick();
    EXPECT_EQ(page->editMode(), AppsPage::NewEntry);
    EXPECT_EQ(page->EditAppName->text(), "Инструмент");
    EXPECT_EQ(page->EditCommand->text(), "/opt/tool/run");
    // %F is the Desktop Entry placeholder for files passed by a launcher and is dropped. The
    // quotes stay, because the field holds argument text that is split only when the program is
    // started.
    EXPECT_EQ(page->EditArguments->text(), "\"two words\"");
    EXPECT_EQ(page->EditWorkFolder->text(), "/opt/tool");
    // A new entry has no ID until it is first saved.
    EXPECT_TRUE(page->EditAppID->text().isEmpty());

    // The first save creates an ID and puts it into EditAppID. The second finds it there and
    // writes to the same section, so two saves leave one section and one row.
    ASSERT_TRUE(page->AppSave());
    const QString id = page->EditAppID->text();
    EXPECT_EQ(id.size(), 32);
    ASSERT_TRUE(page->AppSave());
    EXPECT_EQ(page->EditAppID->text(), id);
    EXPECT_EQ(storedIds(), QStringList({id}));
    EXPECT_EQ(page->AppListView->rowCount(), 1);
    // Saving with the button also closes the shortcut panel, which is still open from the menu
    // command above.
    page->ButAppSaveClick();
    EXPECT_TRUE(page->AppPanel->isHidden());
}

TEST_F(AppsWindow, InstalledApplicationsListOneLevelOfSubfolders) {
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    // Writing these after the window is built is early enough, since the page is told of the two
    // folders only by setInstalledFolders below.
    box.writeFile("apps-user/a.desktop", "[Desktop Entry]\nName=A\nExec=/bin/a\n");
    box.writeFile("apps-system/kde/b.desktop", "[Desktop Entry]\nName=B\nExec=/bin/b\n");
    // Two levels below its root, one more than the list goes, so it must not show up.
    box.writeFile("apps-system/kde/deep/c.desktop", "[Desktop Entry]\nName=C\nExec=/bin/c\n");
    page->setInstalledFolders({box.path("apps-user/"), box.path("apps-system/")});
    page->N2AddAppFromProgramm->trigger();
    QStringList shown;
    for (int i = 0; i < page->AppListBox->count(); ++i)
        shown << page->AppListBox->item(i)->text();
    // Names are relative to the root they were found in: a file directly in it stands bare, one a
    // level down carries its folder, as in kde/b.desktop.
    EXPECT_EQ(shown, QStringList({"a.desktop", "kde/b.desktop"}));
    // Row 1 comes from the second root, so its relative name has to be joined to that folder, not
    // to the first, to reach the command /bin/b.
    page->AppListBox->setCurrentRow(1);
    page->AppListBoxDblClick();
    EXPECT_EQ(page->EditCommand->text(), "/bin/b");
    page->AppButCloseClick();
    EXPECT_TRUE(page->AppPanel->isHidden());
}

TEST_F(AppsWindow, AShortcutThatCannotBeReadLeavesTheFields) {
    // These three bytes cannot occur in UTF-8 text, and the file has no [Desktop Entry] section
    // either.
    box.writeFile("~/Desktop/broken.desktop", QByteArray("\xff\xfe\xfd", 3) + "garbage");
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    page->N2AddAppFromDesctop->trigger();
    // Set after the panel is opened and before the double-click, so that only taking the shortcut
    // could overwrite it.
    page->EditAppName->setText("kept");
    page->AppListBox->setCurrentRow(0);
    page->AppListBoxDblClick();
    // The mode changes even though nothing was read, so the user can go on and fill in the new
    // entry by hand.
    EXPECT_EQ(page->editMode(), AppsPage::NewEntry);
    EXPECT_EQ(page->EditAppName->text(), "kept");
}

TEST_F(AppsWindow, AddingFromAFileFillsTheFieldsForANewEntry) {
    // The blank in the file name shows that the chosen path is taken whole and not split like a
    // command line.
    const QString program = box.writeFile("bin/my tool", "#!/bin/sh\n");
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    QString title;
    // The click below does not return until the file dialog is closed, so its answer has to be
    // queued beforehand. The timer fires inside an event loop, perhaps before the dialog is up,
    // hence the wait for it.
    QTimer::singleShot(0, [&] {
        velmora::test::waitFor([&] {
            return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
        });
        // Asked again because the wait can end without a dialog. In that case title stays empty
        // and the check on it fails.
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->selectFile(program);
            // accept() is public in QDialog but protected in QFileDialog. Being virtual, it still
            // runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
        }
    });
    page->ToolButAdd->click();
    EXPECT_EQ(title, "Выбор файла списка конфигураций");
    EXPECT_EQ(page->editMode(), AppsPage::NewEntry);
    // All three values come from the one chosen path: its last part is the name, the whole is the
    // command, and the folder, with its closing slash, is the working folder.
    EXPECT_EQ(page->EditAppName->text(), "my tool");
    EXPECT_EQ(page->EditCommand->text(), program);
    EXPECT_EQ(page->EditWorkFolder->text(), box.path("bin/"));
    EXPECT_TRUE(page->EditArguments->text().isEmpty());
    EXPECT_TRUE(page->EditAppID->text().isEmpty());
    EXPECT_FALSE(page->Image1->pixmap().isNull());
}

TEST_F(AppsWindow, DeleteAsksAndRemovesOnlyOnYes) {
    writeApps(kThreeApps);
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    page->AppListView->selectRow(1); // Браузер
    // This sink answers no, so the file and the three rows have to stay as they were.
    page->ToolButDelClick();
    ASSERT_EQ(sink.asked, QStringList({"Удалить приложение из списка?\r\n(Браузер)"}));
    EXPECT_EQ(storedIds(), QStringList({"B2", "A1", "C3"}));
    EXPECT_EQ(page->AppListView->rowCount(), 3);

    // Built later, so it takes over from the first sink, and it answers yes. The row is still
    // selected from the refused attempt, so the same entry is asked about again.
    RecordingSink yes(true);
    page->ToolButDelClick();
    EXPECT_EQ(storedIds(), QStringList({"A1", "C3"}));
    EXPECT_EQ(captions(page), QStringList({"архив", "Вычисления"}));
    // Row 1 still exists after the deletion, but the selection goes to the top of the list instead
    // of to the entry that moved up.
    EXPECT_EQ(page->AppListView->selectedRow(), 0);
}

TEST_F(AppsWindow, DeleteWithoutASelectedRowOnlySaysSo) {
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    // There is no apps.ini here, so the list is empty and no row can be selected.
    page->ToolButDelClick();
    EXPECT_EQ(sink.shown, QStringList({"Выберите приложение!"}));
    EXPECT_TRUE(sink.asked.isEmpty());
    // Neither start-up nor the refused command creates the file.
    EXPECT_FALSE(QFile::exists(appsIni()));
}

TEST_F(AppsWindow, RefreshAfterTheLastRowVanishedSelectsTheFirst) {
    writeApps(kThreeApps);
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    page->AppListView->selectRow(2);
    // Changes the file behind the page's back. Row 2, selected just before, has no counterpart
    // among the two entries left.
    writeApps("[B2]\nAppName=Браузер\n\n[A1]\nAppName=архив\n");
    page->ToolButUpdate->click();
    EXPECT_EQ(page->AppListView->rowCount(), 2);
    EXPECT_EQ(page->AppListView->selectedRow(), 0);
    EXPECT_EQ(page->EditAppName->text(), "архив");
}

TEST_F(AppsWindow, ViewStyleButtonsAreExclusiveAndTheStyleIsStoredAtClose) {
    // The number is both what default.ini holds and what viewStyle() returns, so renumbering the
    // styles would change the meaning of settings already saved.
    const struct {
        const char* button;
        int stored;
    } cases[] = {
        {"ToolCheckSmallIcon", 0}, {"ToolCheckIcon", 1}, {"ToolCheckList", 2}, {"ToolCheckRep", 3}};
    for (const auto& c : cases) {
        {
            // The inner block ends the window's life before default.ini is read, because the style
            // is written only when the window closes.
            TFormMain form;
            RecordingSink sink; // after the window, which installs its own
            AppsPage* page = form.appsPage();
            auto* button = page->findChild<QToolButton*>(c.button);
            ASSERT_NE(button, nullptr) << c.button;
            button->click();
            // Sums the checked states: 1 means that the click pressed one button and released the
            // one pressed before.
            int pressed = 0;
            for (QToolButton* b : {page->ToolCheckSmallIcon, page->ToolCheckIcon,
                                   page->ToolCheckList, page->ToolCheckRep})
                pressed += b->isChecked();
            EXPECT_EQ(pressed, 1) << c.button;
            EXPECT_TRUE(button->isChecked()) << c.button;
            EXPECT_EQ(page->AppListView->viewStyle(), c.stored) << c.button;
        }
        velmora::ini::IniFile ini(box.settingsFolder() + "default.ini");
        EXPECT_EQ(ini.readString("Shortcuts", "ListViewStyle"), QString::number(c.stored));
        // A second window has to read the style back and press the matching button. The sandbox is
        // kept between rounds, so the next round starts from this style and not from the default.
        TFormMain again;
        EXPECT_EQ(again.appsPage()->AppListView->viewStyle(), c.stored) << c.button;
        EXPECT_TRUE(again.appsPage()->findChild<QToolButton*>(c.button)->isChecked());
    }
}

TEST_F(AppsWindow, StoredViewStyleAtStartUp) {
    // No stored style gives icons, 2 gives the list, and 7, which lies outside the range 0 to 3,
    // gives the table.
    const struct {
        const char* line; // the [Shortcuts] section of an existing default.ini
        int style;
    } cases[] = {{"", AppListView::Icons},
                 {"[Shortcuts]\nListViewStyle=2\n", AppListView::List},
                 {"[Shortcuts]\nListViewStyle=7\n", AppListView::Table}};
    for (const auto& c : cases) {
        // Written anew in each round before the window is built, since the window of the round
        // before stored its own style as it closed.
        velmora::test::writeDefaultIni(box, QByteArray("[Default]\nStyle=4\n") + c.line);
        TFormMain form;
        RecordingSink sink; // after the window, which installs its own
        EXPECT_EQ(form.appsPage()->AppListView->viewStyle(), c.style) << c.line;
    }
}

TEST_F(AppsWindow, ListStylesUseTheIconViewAndTheTableItsOwn) {
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    page->RefreshAppViewStyle(page->ToolCheckIcon);
    // Icons, list and small icons share one QListView and differ in its mode and flow: the list
    // fills columns from top to bottom, small icons fill rows from left to right. Only the table
    // has a view of its own.
    EXPECT_EQ(page->AppListView->currentView(), page->AppListView->iconView());
    EXPECT_EQ(page->AppListView->iconView()->viewMode(), QListView::IconMode);
    page->RefreshAppViewStyle(page->ToolCheckList);
    EXPECT_EQ(page->AppListView->iconView()->viewMode(), QListView::ListMode);
    EXPECT_EQ(page->AppListView->iconView()->flow(), QListView::TopToBottom);
    page->RefreshAppViewStyle(page->ToolCheckSmallIcon);
    EXPECT_EQ(page->AppListView->iconView()->flow(), QListView::LeftToRight);
    page->RefreshAppViewStyle(nullptr); // any other sender counts as the table
    EXPECT_TRUE(page->ToolCheckRep->isChecked());
    EXPECT_EQ(page->AppListView->currentView(), page->AppListView->tableView());
}

// The entry's program gets its arguments one by one, split by the platform's quoting rules and
// never seen by a shell, and runs in the entry's working folder.
TEST_F(AppsWindow, StartingAnEntryRunsTheProgramWithItsArguments) {
    const QString out = box.path("argv.txt");
    // The script writes to a .tmp file and renames it last, so argv.txt is complete as soon as it
    // exists. It puts each argument in brackets on its own line, which makes the borders between
    // arguments visible.
    const QString script = box.writeFile(
        "tools/echo args.sh",
        QString("#!/bin/sh\npwd > '%1.tmp'\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> "
                "'%1.tmp'; done\nmv '%1.tmp' '%1'\n")
            .arg(out)
            .toUtf8());
    // Without the execute permission the system would refuse to start the script.
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString folder = box.makeDir("work dir");
    // A shell would act on $(id) and on the semicolon; here both have to arrive as plain text.
    // Inside a quoted argument two quotes in a row stand for one.
    writeApps(QString("[X1]\nAppName=Echo\nCommandLine=%1\nArguments=\"two words\" $(id) ;x "
                      "\"say \"\"hi\"\"\"\nWorkFolder=%2\n")
                  .arg(script, folder)
                  .toUtf8()
                  .constData());
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    // Start-up has already selected the only row, so the double-click below needs no selectRow
    // before it.
    ASSERT_EQ(page->EditCommand->text(), script);
    page->AppListViewDblClick();
    // The program runs as a process of its own, so its output has to be waited for.
    ASSERT_TRUE(velmora::test::waitFor([&] { return QFile::exists(out); }));
    EXPECT_TRUE(sink.shown.isEmpty());
    // The working folder comes first, as printed by pwd, then the four arguments without their
    // outer quotes.
    EXPECT_EQ(box.readFile("argv.txt").toStdString(),
              (folder + "\n[two words]\n[$(id)]\n[;x]\n[say \"hi\"]\n").toStdString());
}

TEST_F(AppsWindow, BlankArgumentsStartWithoutArgumentsAndAMissingProgramIsReported) {
    const QString out = box.path("count.txt");
    const QString script = box.writeFile(
        "tools/count.sh",
        QString("#!/bin/sh\necho $# > '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(out).toUtf8());
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    // The list is empty: the run button starts what the fields hold, whether or not it was ever
    // saved.
    page->EditCommand->setText(script);
    // Blanks have to give no argument at all. One empty argument would make the script print 1
    // instead of 0.
    page->EditArguments->setText("   ");
    page->EditWorkFolder->clear();
    page->ButAppRun->click();
    ASSERT_TRUE(velmora::test::waitFor([&] { return QFile::exists(out); }));
    EXPECT_EQ(box.readFile("count.txt"), "0\n");

    page->EditCommand->setText(box.path("tools/missing"));
    page->ButAppRun->click();
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].startsWith("Не удалось запустить " + box.path("tools/missing")))
        << sink.shown[0].toStdString();
    // A blank command is passed over in silence: the count stays at the one message from the
    // missing program.
    page->EditCommand->setText("  ");
    page->ButAppRun->click();
    EXPECT_EQ(sink.shown.size(), 1);
}

TEST_F(AppsWindow, FolderOfAMissingCommandIsReportedNotFound) {
    TFormMain form;
    RecordingSink sink; // after the window, which installs its own
    AppsPage* page = form.appsPage();
    // The folder is the command up to and including its last slash, and the message names it in
    // that form.
    page->EditCommand->setText("/no/such/folder/prog");
    page->ButAppFind->click();
    EXPECT_EQ(sink.shown, QStringList({"Каталог /no/such/folder/ не найден!"}));
}

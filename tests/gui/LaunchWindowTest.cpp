#include "core/MessageSink.h"
#include "core/catalogue/DataTree.h"
#include "core/ini/IniFile.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/SettingsLocation.h"
#include "gui/dialogs/TFormExecute.h"
#include "gui/mainwindow/LaunchTargets.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/settings/SettingsPage.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"
#include "support/StartRecorder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

using velmora::catalogue::TreeNode;
using velmora::gui::TFormExecute;
using velmora::gui::TFormMain;
using velmora::test::CatalogueBuilder;
using velmora::test::FakePlatform;
using velmora::test::FakeRun;
using velmora::test::Generation;

namespace {

// The same ID is the node's DBID, the section name in ibases83.ini and the cache folder that holds
// the last user, so records written by a test reach the infobase being started.
const QString kId = "33333333-aaaa-bbbb-cccc-000000000003";
const QString kConnect = R"(Srvr="srv";Ref="acc";)";

// The trees as the launch commands see them: one 8.3 tree with a list root and one infobase.
class Targets : public velmora::gui::LaunchTargets {
public:
    // The infobase is selected from the start, so a test can trigger a launch right away. The list
    // root gets an empty record too: a test that starts nothing from it does not depend on the
    // record being absent.
    Targets() {
        root = tree.root().addChild("Информационные базы (83)", 0);
        root->record = velmora::catalogue::TMyRec{};
        infobase = root->addChild("Бухгалтерия", 2);
        velmora::catalogue::TMyRec rec;
        rec.DBID = kId;
        rec.CONNECT = kConnect;
        infobase->record = rec;
        selected = infobase;
    }
    // Only generation 83 has nodes; asking for another one gives null, as if its tree had no
    // selection.
    TreeNode* selectedNode(int generation) override {
        return generation == 83 ? selected : nullptr;
    }
    TreeNode* nodeById(int generation, const QString& id) override {
        return generation == 83 ? velmora::catalogue::GetNodeByDataID(tree, id) : nullptr;
    }
    void selectNode(int, TreeNode* node) override { selected = node; }
    // An empty historyId means that no entry is selected, and then the output arguments are left
    // untouched.
    bool selectedHistoryEntry(QString* id, int* generation) override {
        if (historyId.isEmpty())
            return false;
        *id = historyId;
        *generation = 83;
        return true;
    }
    void UpdateHistory() override { ++historyUpdates; }

    velmora::catalogue::DataTree tree;
    TreeNode* root = nullptr;
    TreeNode* infobase = nullptr;
    TreeNode* selected = nullptr;
    QString historyId;
    int historyUpdates = 0;
};

class LaunchWindowTest : public ::testing::Test {
protected:
    // The "after run" setting is put on the item that does nothing, otherwise a start could close
    // the window in the middle of a test.
    void SetUp() override {
        starter = fake.install("1cv8/common/1cestart");
        form = std::make_unique<TFormMain>();
        form->setLaunchTargets(&targets);
        form->settingsPageWidget()->ComboAfterRun->setCurrentIndex(3); // nothing
        form->PageControl1()->setCurrentIndex(TFormMain::Tab83);
        enableLaunchActions();
        sink.install();
        sink.errorsAsMessages = true;
    }
    // The launch actions follow the selection of the window's own trees, which stay empty here:
    // the stand-in targets select the infobase instead.
    void enableLaunchActions() {
        form->ActionEnterprise->setEnabled(true);
        form->ActionConfig->setEnabled(true);
    }
    // The global sink pointer is cleared while the sink member still exists, and the window goes
    // before the targets it points to.
    void TearDown() override {
        velmora::setMessageSink(nullptr);
        form.reset();
    }
    // Each string is split at its first "=" only, so a value may contain more of them:
    // "UserPassword=ab==" stores "ab==". A failed save ends this helper, not the test that called
    // it.
    void writeRecord(const QStringList& keyValues) {
        velmora::ini::IniFile f(sandbox.settingsFolder() + "ibases83.ini");
        for (const QString& kv : keyValues)
            f.writeString(kId, kv.section('=', 0, 0), kv.section('=', 1));
        ASSERT_TRUE(f.save());
    }
    QString eventLog() const {
        return QString::fromUtf8(sandbox.readFile(sandbox.settingsFolder() + "Log/tovrel.log"));
    }
    // The file is opened anew on each call, so the answer is what the launch has saved to disk.
    QString lastRunDate() const {
        return velmora::ini::IniFile(sandbox.settingsFolder() + "ibases83.ini")
            .readString(kId, "LastRunDate");
    }
    // Confirms the chooser as soon as it is shown, with the given line.
    void answerChooser(const QString& line, bool confirm) {
        // Call this before the command that opens the chooser: the modal chooser blocks that
        // command, and the timer fires inside its event loop. Each call answers one chooser. With
        // confirm off the line is still typed in, but the chooser is rejected.
        QTimer::singleShot(50, [line, confirm] {
            auto* chooser = qobject_cast<TFormExecute*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            chooser->EditParams->setText(line);
            if (confirm)
                chooser->accept();
            else
                chooser->reject();
        });
    }

    // The sandbox comes first because the fake platform takes its paths from it, and it is
    // destroyed last.
    velmora::test::Sandbox sandbox;
    FakePlatform fake{sandbox.platformRoot(), sandbox.path("fake.log")};
    velmora::test::StartRecorder starts;
    QString starter;
    Targets targets;
    velmora::test::RecordingSink sink;
    std::unique_ptr<TFormMain> form;
};

TEST_F(LaunchWindowTest, F3StartsTheSelectedInfobaseAndStampsIt) {
    form->ActionEnterprise->trigger();
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // The first item is the program itself, then come the mode and the connection string, which
    // stays one argument with its quotes. Credentials and extra keys would follow from item 4 on,
    // hence the mid(4) in other tests.
    EXPECT_EQ(runs[0].argv, QStringList({starter, "Enterprise", "/IBConnectionString", kConnect}));
    // The start is stamped twice, in the ini file and in the node's record in memory.
    EXPECT_FALSE(lastRunDate().isEmpty());
    EXPECT_GT(targets.infobase->record->LASTDATE.date().year(), 1899);
    EXPECT_EQ(targets.historyUpdates, 1);
    EXPECT_TRUE(
        eventLog().contains("Run enterprise ; MainForm ;  {" + kId + "}; WithoutLogin=.t.; 83"));
    EXPECT_EQ(form->ActionEnterprise->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(form->ActionConfig->shortcut(), QKeySequence(Qt::Key_F4));
}

TEST_F(LaunchWindowTest, ALastUserThatCannotBeStoredIsReportedAndTheStartGoesOn) {
    writeRecord({"CheckLogin=1"});
    // The user file starts with a UTF-8 byte order mark, which must not end up in the name passed
    // after /N.
    sandbox.writeFile("~/.1cv8/1C/1cv8/" + kId + "/def.usr", "\xEF\xBB\xBF{\"Петров\"}\r\n");
    {
        // The block keeps the settings folder read-only just for the launch. The skip comes before
        // the executable path is changed, so leaving early does not carry that global setting into
        // later tests.
        velmora::test::ReadOnlyFolder readOnly(sandbox.settingsFolder());
        if (!readOnly.active())
            GTEST_SKIP() << "this file system cannot make a folder read-only";
        // The launch puts its error reports into an Error folder beside the executable, so the
        // path is pointed at a sandbox folder that can still be written.
        velmora::settings::setExecutablePath(sandbox.makeDir("app") + "/velmora");
        form->ActionEnterprise->trigger();
    }
    velmora::settings::setExecutablePath({});
    // The launch's own error report names the failure; no box interrupts the start.
    const QStringList reports = QDir(sandbox.path("app/Error")).entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    const QString report = QString::fromUtf8(sandbox.readFile("app/Error/" + reports[0]));
    EXPECT_TRUE(report.contains("Не удалось записать последнего пользователя информационной базы"))
        << report.toStdString();
    EXPECT_TRUE(sink.shown.isEmpty());
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // The name is still passed on although it could not be stored; with no password known, /P is
    // passed bare.
    EXPECT_EQ(runs[0].argv.mid(4), QStringList({"/NПетров", "/P"}));
}

TEST_F(LaunchWindowTest, TheToolbarPassesStoredCredentialsAndShiftLeavesThemOut) {
    // The password is stored in protected form but has to reach the program as plain text, while
    // the event log must not contain it.
    writeRecord({"CheckLogin=1", "UserName=Иванов",
                 "UserPassword=" + velmora::params::ProtectPassword("тайна")});
    form->ToolButEnterp->click();
    ASSERT_EQ(fake.waitForRuns(1).size(), 1); // started programs race: one at a time
    form->Execute1C(0, true, false, false);   // Shift held
    const QVector<FakeRun> runs = fake.waitForRuns(2);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].argv.mid(4), QStringList({"/NИванов", "/Pтайна"}));
    // Four items end with the connection string: neither /N nor /P was added.
    EXPECT_EQ(runs[1].argv.size(), 4);
    const QString log = eventLog();
    EXPECT_TRUE(log.contains("}; WithoutLogin=.f.; 83"));
    EXPECT_TRUE(log.contains("}; WithoutLogin=.t.; 83"));
    EXPECT_FALSE(log.contains("тайна"));
}

TEST_F(LaunchWindowTest, AltAloneDoesNothingAndCtrlWithAltOpensTheChooser) {
    // The first argument is the mode, 0 for Enterprise and 1 for Config; the flags after it stand
    // for Shift, Ctrl and Alt.
    form->Execute1C(0, false, false, true);
    EXPECT_TRUE(eventLog().isEmpty() || !eventLog().contains("Run enterprise"));

    answerChooser("/UC /ClearCache", true);
    form->Execute1C(1, false, true, true);
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // The chooser's line is split at the space, so its two keys become separate arguments after
    // the connection string.
    EXPECT_EQ(runs[0].argv.mid(1),
              QStringList({"Config", "/IBConnectionString", kConnect, "/UC", "/ClearCache"}));
    EXPECT_TRUE(eventLog().contains("Run config ; MainForm ;  {" + kId + "}; WithParams=.f.; 83"));
}

TEST_F(LaunchWindowTest, ACancelledChooserStartsNothing) {
    answerChooser("/UC", false);
    form->PopupMenuRun1C_1Click();
    EXPECT_TRUE(starts.starts().isEmpty());
    EXPECT_TRUE(lastRunDate().isEmpty());
    // The log line is written although the chooser was cancelled, so the log alone does not prove
    // a start; the run date stays empty.
    EXPECT_TRUE(eventLog().contains("}; WithoutLogin=.t.; 83"));
}

// Tried both through the action, which takes the selected node, and by passing the node directly.
// The refusal comes before the log entry, so no "Run" line appears either.
TEST_F(LaunchWindowTest, AGroupOrATopLevelNodeStartsNothing) {
    targets.selected = targets.root;
    form->ActionEnterprise->trigger();
    form->RunV8Config(targets.root, false, false);
    EXPECT_TRUE(starts.starts().isEmpty());
    EXPECT_FALSE(eventLog().contains("Run "));
}

TEST_F(LaunchWindowTest, DoubleClickFollowsTheSetting) {
    form->settingsPageWidget()->ComboDblClick->setCurrentIndex(3);
    form->RunByDblClickSetting(targets.infobase);
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // value(1) gives an empty string when the item is missing, so a short argument list fails the
    // check instead of reading out of range.
    EXPECT_EQ(runs[0].argv.value(1), "Config");
}

TEST_F(LaunchWindowTest, EveryDoubleClickSettingStartsItsWay) {
    writeRecord({"CheckLogin=1", "UserName=Иванов",
                 "UserPassword=" + velmora::params::ProtectPassword("тайна")});
    const struct {
        int item;
        bool chooser;     // the launch-key chooser is shown first (confirmed with "/UC")
        QStringList argv; // from the mode on; empty: nothing is started
    } cases[] = {
        {0, false, {"Enterprise", "/IBConnectionString", kConnect, "/NИванов", "/Pтайна"}},
        {1, false, {"Enterprise", "/IBConnectionString", kConnect}},
        {2, true, {"Enterprise", "/IBConnectionString", kConnect, "/NИванов", "/Pтайна", "/UC"}},
        // Designer has credentials of its own, none stored here.
        {3, false, {"Config", "/IBConnectionString", kConnect}},
        {-1, false, {}},
    };
    // Runs add up over the whole loop, so each round waits for one more than before and looks at
    // the last one.
    int started = 0;
    for (const auto& c : cases) {
        form->settingsPageWidget()->ComboDblClick->setCurrentIndex(c.item);
        if (c.chooser)
            answerChooser("/UC", true);
        // With a null node the window falls back to the selected one, here the infobase chosen by
        // the targets.
        form->RunByDblClickSetting(nullptr);
        // Item -1 leaves the combo box with no choice. There is no run to wait for, so the number
        // of starts must simply be unchanged.
        if (c.argv.isEmpty()) {
            EXPECT_EQ(starts.starts().size(), started) << "item " << c.item;
            continue;
        }
        const QVector<FakeRun> runs = fake.waitForRuns(++started);
        ASSERT_EQ(runs.size(), started) << "item " << c.item;
        EXPECT_EQ(runs.last().argv.mid(1), c.argv) << "item " << c.item;
    }
}

TEST_F(LaunchWindowTest, TheTreeMenuCarriesTheLaunchItems) {
    QStringList captions;
    for (const QAction* a : form->PopupMenuTree->actions())
        captions << a->text();
    // The launch items come first; other areas add theirs below them.
    EXPECT_EQ(captions.mid(0, 4),
              QStringList({"1С:Предприятие", "1С:Предприятие (с параметрами)",
                           "1С:Предприятие c аутентификацией", "Конфигуратор"}));
    form->PopupMenuTree->actions()[2]->trigger(); // Shift+F3: without credentials
    ASSERT_EQ(fake.waitForRuns(1).size(), 1);
}

TEST_F(LaunchWindowTest, AHistoryEntryMissingFromItsTreeIsReported) {
    form->PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    targets.historyId = "gone";
    form->ActionEnterprise->trigger();
    EXPECT_EQ(sink.shown, QStringList("Не найдена информационная база (ID=gone)!"));

    // The ID now exists but nothing is selected in the tree. The launch finds the node by ID and
    // selects it, which the last check confirms.
    targets.historyId = kId;
    targets.selected = nullptr;
    form->ActionEnterprise->trigger();
    ASSERT_EQ(fake.waitForRuns(1).size(), 1);
    EXPECT_EQ(targets.selected, targets.infobase);
}

TEST_F(LaunchWindowTest, CloseStarterEndsTheWindowAfterTheStart) {
    // The window must be shown first: one that was never shown is invisible anyway, and the last
    // check would prove nothing.
    form->show();
    QApplication::processEvents(); // the first activation fills the (empty) trees
    // Filling the empty trees switches the launch actions off again, and a disabled action ignores
    // trigger().
    enableLaunchActions();
    form->settingsPageWidget()->ComboAfterRun->setCurrentIndex(2);
    form->ActionEnterprise->trigger();
    ASSERT_EQ(fake.waitForRuns(1).size(), 1);
    EXPECT_TRUE(form->forceClose());
    EXPECT_FALSE(form->isVisible());
}

} // namespace

namespace {

TEST(LaunchWindowTrees, ADoubleClickInTheTreeStartsTheInfobase) {
    velmora::test::Sandbox sandbox;
    FakePlatform fake(sandbox.platformRoot(), sandbox.path("fake.log"));
    const QString starter = fake.install("1cv8/common/1cestart");
    const QString base = sandbox.makeDir("bases/Склад");
    CatalogueBuilder()
        .infobase("Склад", kId)
        .file(base)
        .line("Version", "8.3")
        .write(sandbox, Generation::V83);
    TFormMain form;
    velmora::test::RecordingSink sink;
    sink.errorsAsMessages = true;
    form.settingsPageWidget()->ComboAfterRun->setCurrentIndex(3);
    form.PageControl1()->setCurrentIndex(TFormMain::Tab83);
    form.infobaseTrees()->TreeFill(83);
    velmora::gui::InfobaseTreePage* page = form.infobaseTrees()->page(83);
    ASSERT_NE(page->GetNodeByDataID(kId, true), nullptr);
    page->selectNode(page->GetNodeByDataID(kId, true));
    // The signal is emitted directly instead of faking mouse events. It carries the current index,
    // so the node has to be selected first.
    emit page->treeView()->doubleClicked(page->treeView()->currentIndex());
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    velmora::setMessageSink(nullptr);
    ASSERT_EQ(runs.size(), 1) << sink.shown.join('\n').toStdString();
    // A file infobase is passed as one argument, /F joined to its folder, in place of the
    // /IBConnectionString pair.
    EXPECT_EQ(runs[0].argv, QStringList({starter, "Enterprise", "/F" + base}));
}

} // namespace

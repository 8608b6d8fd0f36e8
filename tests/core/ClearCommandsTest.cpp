// The clearing commands on a filled tree: every case of clearing one node, clearing all, the
// questions and messages, and what they do to the tree.
#include "core/cache/ClearCommands.h"
#include "core/cache/CacheClearing.h"
#include "core/cache/DataFolders.h"
#include "core/catalogue/TreeFill.h"
#include "support/CatalogueBuilder.h"
#include "support/Immutable.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <sys/stat.h>

using namespace velmora;
using namespace velmora::cache;
using catalogue::TreeNode;
using test::Immutable;
using test::RecordingSink;
using test::Sandbox;

namespace {

// SetUp lists kA and kB and gives all four IDs a cache folder. The two orphans are in no list, so
// they appear under the removed configurations.
const QString kA = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kB = "bbbbbbbb-0000-0000-0000-000000000002";
const QString kOrphan1 = "11111111-0000-0000-0000-00000000000e";
const QString kOrphan2 = "22222222-0000-0000-0000-00000000000f";

// The 8.3 tree of the sandbox's list, removed configurations included.
catalogue::FillResult fill83(const Sandbox& box, bool sizes = false) {
    catalogue::FillOptions o;
    o.generation = 83;
    o.listFile = box.path("~/.1C/1cestart/ibases.v8i");
    o.infobaseSettingsFile = box.path("~/.config/1CVelmora/ibases83.ini");
    o.showDelConfigs = true;
    // Measuring is off by default; the test that reads CASHESIZE right after the fill has to
    // switch it on.
    o.measureCacheSizes = sizes;
    return catalogue::TreeFill(o);
}

// A clearing request over a filled tree, shown in view.
ClearRequest clearRequest(catalogue::FillResult& fill, ClearingView& view, int mode,
                          const QString& roaming, const QString& local) {
    ClearRequest r;
    // The request keeps plain pointers, so the fill and the view must outlive the command it is
    // passed to.
    r.tree = &fill.tree;
    r.view = &view;
    r.mode = mode;
    r.roaming = roaming;
    r.local = local;
    return r;
}

// Records what a command does to the tree and its window.
class RecordingView final : public ClearingView {
public:
    void selectNode(TreeNode* node) override { log << "select " + node->caption; }
    void removeNode(TreeNode* node) override {
        // The caption is logged before removeChild, because the node may not survive its removal.
        // Removal goes by position, so the node must have a parent.
        log << "remove " + node->caption;
        node->parent->removeChild(static_cast<std::size_t>(node->indexInParent()));
    }
    bool pause(int ms) override {
        log << QString("pause %1").arg(ms);
        // A negative pausesLeft lets pauses through without counting. With 1, the first pause
        // returns true and the second false; with 0 the first already returns false, which tells
        // the command that its nodes may be gone.
        return pausesLeft < 0 || pausesLeft-- > 0;
    }
    void suspendRepaint(bool suspend) override { log << (suspend ? "suspend" : "resume"); }
    void showProgress(int maximum) override { log << QString("progress 0..%1").arg(maximum); }
    void setProgress(int position) override { log << QString("position %1").arg(position); }
    void hideProgress() override { log << "hide progress"; }
    void showBalloon(const QString& title, const QString& text, int offset) override {
        log << QString("balloon %1|%2|%3").arg(title, text).arg(offset);
    }
    // Calls are kept as text in the order they arrive, so a test can compare a whole sequence at
    // once, and an extra or missing call fails it.
    QStringList log;
    int pausesLeft = -1; // how many pauses go through before the tree counts as refilled
};

// Gives each test a sandbox with three listed infobases, two orphaned caches and a filled tree.
// The box is declared first, so it is destroyed after the members that refer to its files.
class ClearCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Both paths end in a slash because the tests, like the commands' requests, join an ID
        // straight onto them.
        roaming = box.path("~/.1cv8/1C/1cv8/");
        local = box.makeDir("local") + "/";
        // The third infobase has an ID that climbs out of the cache root: roaming + "../victim" is
        // the folder victim beside 1cv8. The file keep.txt written there next shows whether a
        // command followed it.
        velmora::test::CatalogueBuilder()
            .lf()
            .group("Отдел", "g")
            .infobase("Бухгалтерия", kA)
            .server("s", "a")
            .folder("/Отдел")
            .infobase("Склад", kB)
            .server("s", "b")
            .infobase("Чужая", "../victim")
            .server("s", "c")
            .write(box, velmora::test::Generation::V83);
        box.writeFile("~/.1cv8/1C/victim/keep.txt", "precious");
        for (const QString& id : {kA, kB, kOrphan1, kOrphan2}) {
            // The two files stand for the two kinds the soft mode tells apart: cache.bin goes and
            // user.pfl stays.
            box.writeFile("~/.1cv8/1C/1cv8/" + id + "/cache.bin", "x");
            box.writeFile("~/.1cv8/1C/1cv8/" + id + "/user.pfl", "x");
        }
        // The fill has to come after the folders are made, since the orphans are known from the
        // disk alone.
        refill();
    }
    // Replaces the whole tree, so node pointers taken earlier must not be used afterwards. The
    // address of fill stays the same.
    void refill(bool sizes = false) {
        fill = fill83(box, sizes);
        ASSERT_TRUE(fill.error.isEmpty());
    }
    ClearRequest request(int mode) { return clearRequest(fill, view, mode, roaming, local); }
    // Returns null when no node has the ID, which the tests use to see that a node was removed.
    // Looking it up anew avoids holding a pointer across a command.
    TreeNode* node(const QString& id) { return catalogue::GetNodeByDataID(fill.tree, id); }
    TreeNode* removedGroup() {
        return catalogue::FindNodeByText(fill.tree, "[Удаленные конфигурации]");
    }
    bool cacheExists(const QString& id) const { return QFileInfo::exists(roaming + id); }
    // Sorted, so that comparisons do not hang on directory order. A missing folder gives an empty
    // list just as an empty one does, so tests that need to tell them apart use cacheExists.
    QStringList cacheEntries(const QString& id) const {
        QStringList e = QDir(roaming + id).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        e.sort();
        return e;
    }

    Sandbox box;
    QString roaming, local;
    catalogue::FillResult fill;
    RecordingView view;
};

} // namespace

TEST_F(ClearCommands, SoftModeAsksWithTheModeClearsAndShowsTheBalloon) {
    // The sink answers yes to questions and keeps what was asked and shown, so the exact wording
    // can be compared.
    RecordingSink sink(true);
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), node(kA)), ClearResult::Done);
    EXPECT_EQ(sink.asked, QStringList({"Будут удалены временные файлы конфигурации "
                                       "\"Бухгалтерия\" !\r\nПродолжать? \r\n\r\n"
                                       "(Установлен мягкий режим очистки)"}));
    EXPECT_EQ(cacheEntries(kA), QStringList({"user.pfl"}));
    // The log holds the balloon and nothing else: clearing one listed infobase neither selects nor
    // removes nodes. The last number, 45, is the offset passed to showBalloon.
    EXPECT_EQ(view.log, QStringList({"balloon Бухгалтерия|Очистка временных файлов конфигурации "
                                     "\r\nвыполнена успешно\r\n|45"}));
    EXPECT_NE(node(kA), nullptr); // the tree stays as it was
}

TEST_F(ClearCommands, HardModeRemovesRoamingAndLocal) {
    // SetUp leaves the local folder empty, so the local half of the cache must be added for the
    // hard mode to have something to remove there.
    box.writeFile("local/" + kA + "/l.bin", "x");
    RecordingSink sink(true);
    EXPECT_EQ(ClearCacheForConfig(request(kHardClear), node(kA)), ClearResult::Done);
    ASSERT_EQ(sink.asked.size(), 1);
    EXPECT_TRUE(sink.asked[0].endsWith("(Установлен жесткий режим очистки)"));
    EXPECT_FALSE(cacheExists(kA));
    EXPECT_FALSE(QFileInfo::exists(local + kA));
    EXPECT_EQ(view.log, QStringList({"balloon Бухгалтерия|Удаление временных файлов конфигурации "
                                     "\r\nвыполнено успешно\r\n|45"}));
}

TEST_F(ClearCommands, AnsweringNoDeletesNothing) {
    RecordingSink sink(false);
    // Both modes can share one cache because a refused question must leave it whole; a deletion in
    // the first round would show in the entries checked below.
    for (int mode : {kSoftClear, kHardClear})
        EXPECT_EQ(ClearCacheForConfig(request(mode), node(kA)), ClearResult::Cancelled);
    EXPECT_EQ(cacheEntries(kA), QStringList({"cache.bin", "user.pfl"}));
    EXPECT_TRUE(view.log.isEmpty());
}

TEST_F(ClearCommands, MissingFoldersInEachMode) {
    // With no local folder for kB either, nothing is left in both places, and each mode says so in
    // its own words instead of asking.
    QDir(roaming + kB).removeRecursively();
    RecordingSink sink(true);
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), node(kB)), ClearResult::NotNeeded);
    EXPECT_EQ(ClearCacheForConfig(request(kHardClear), node(kB)), ClearResult::NotNeeded);
    EXPECT_EQ(sink.shown,
              QStringList({"Для конфигурации \"Склад\" каталог временных файлов отсутствует!\r\n"
                           "Очистка не требуется!",
                           "Для конфигурации \"Склад\" \r\n каталоги временных файлов "
                           "отсутствует!\r\nОчистка не требуется!"}));
    // Only the local folder left: the hard mode removes it without a question.
    box.writeFile("local/" + kB + "/l.bin", "x");
    EXPECT_EQ(ClearCacheForConfig(request(kHardClear), node(kB)), ClearResult::Done);
    // The sink has gathered all three calls by now, so this also covers the two that ended as
    // NotNeeded.
    EXPECT_TRUE(sink.asked.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(local + kB));
}

// A group is refused with a message, whereas the tree's first node and a null node yield Nothing.
// None of the three gets as far as a question.
TEST_F(ClearCommands, GroupsAndTopLevelNodesAreNotCleared) {
    RecordingSink sink(true);
    TreeNode* group = catalogue::FindNodeByText(fill.tree, "Отдел");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), group), ClearResult::Refused);
    EXPECT_EQ(sink.shown, QStringList({"Выберите конфигурацию,а не группу!"}));
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), fill.tree.nodeAt(0)), ClearResult::Nothing);
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), nullptr), ClearResult::Nothing);
    EXPECT_TRUE(sink.asked.isEmpty());
}

TEST_F(ClearCommands, AnInfobaseInUseIsNotTouched) {
    const QString lock = box.writeFile("~/.1cv8/1C/1cv8/" + kA + "/1Cv8.lck", "");
    // A lock file that cannot be deleted stands in for one held open by a running program. This
    // guard is a local, so it is destroyed before the sandbox, which then has to remove the file.
    Immutable held(lock);
    if (!held.active())
        GTEST_SKIP() << "the file system cannot make a file undeletable here";
    RecordingSink sink(true);
    for (int mode : {kSoftClear, kHardClear})
        EXPECT_EQ(ClearCacheForConfig(request(mode), node(kA)), ClearResult::Refused);
    // value(0) gives an empty string if nothing was shown, so a missing message fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(sink.shown.value(0), "В настоящий момент конфигурация используется!\r\n"
                                   "Закройте конфигурацию и попробуйте еще раз.");
    EXPECT_TRUE(sink.asked.isEmpty());
    EXPECT_EQ(cacheEntries(kA), QStringList({"1Cv8.lck", "cache.bin", "user.pfl"}));
}

TEST_F(ClearCommands, AStaleLockIsDeletedAndClearingGoesOn) {
    // An ordinary file, unlike the undeletable one above: that it can be deleted is what shows
    // nobody is using the infobase. It leaves no trace among the entries.
    box.writeFile("~/.1cv8/1C/1cv8/" + kA + "/1Cv8.lck", "");
    RecordingSink sink(true);
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), node(kA)), ClearResult::Done);
    EXPECT_EQ(cacheEntries(kA), QStringList({"user.pfl"}));
}

TEST_F(ClearCommands, SoftFailuresAreReportedOneByOneThenSummed) {
    const QString stuckFile = box.writeFile("~/.1cv8/1C/1cv8/" + kA + "/stuck.bin", "x");
    Immutable stuck(stuckFile);
    if (!stuck.active())
        GTEST_SKIP() << "the file system cannot make a file undeletable here";
    RecordingSink sink(true);
    // One stuck file does not stop the rest: cache.bin is still deleted, the stuck file gets its
    // own message, and a summary follows.
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), node(kA)), ClearResult::Failed);
    EXPECT_EQ(sink.shown, QStringList({"Ошибка удаления файла!\r\n" + stuckFile,
                                       "При очистке временных файлов были ошибки!"}));
    EXPECT_TRUE(view.log.isEmpty()); // no balloon
    EXPECT_EQ(cacheEntries(kA), QStringList({"stuck.bin", "user.pfl"}));
}

TEST_F(ClearCommands, HardFailureLeavesLocalAndSaysSo) {
    box.writeFile("local/" + kA + "/l.bin", "x");
    // The stuck file lies a level down, so removing the whole folder fails from inside. Unlike the
    // soft mode, only the summary is shown.
    Immutable stuck(box.writeFile("~/.1cv8/1C/1cv8/" + kA + "/deep/stuck.bin", "x"));
    if (!stuck.active())
        GTEST_SKIP() << "the file system cannot make a file undeletable here";
    RecordingSink sink(true);
    EXPECT_EQ(ClearCacheForConfig(request(kHardClear), node(kA)), ClearResult::Failed);
    EXPECT_EQ(sink.shown, QStringList({"При очистке временных файлов были ошибки!"}));
    // The local folder is still whole, so the hard mode must handle roaming first and stop there
    // when that fails.
    EXPECT_TRUE(QFileInfo::exists(local + kA + "/l.bin"));
}

TEST_F(ClearCommands, AHostileListedIdIsRefusedAndReported) {
    RecordingSink sink(true);
    // The ID is rejected before any question in both modes, so the user is not asked to confirm a
    // deletion that would land outside the cache root.
    for (int mode : {kSoftClear, kHardClear})
        EXPECT_EQ(ClearCacheForConfig(request(mode), node("../victim")), ClearResult::Refused);
    EXPECT_EQ(sink.shown.value(0),
              "ID ../victim не может быть именем каталога кэша: очистка не выполняется!");
    EXPECT_TRUE(sink.asked.isEmpty());
    EXPECT_EQ(box.readFile("~/.1cv8/1C/victim/keep.txt"), "precious");
}

TEST_F(ClearCommands, OneRemovedConfigurationGoesWithItsNode) {
    RecordingSink sink(true);
    TreeNode* orphan = node(kOrphan1);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), orphan), ClearResult::Done);
    EXPECT_EQ(sink.asked, QStringList({"Будут удалены временные файлы удаленной конфигурации!\r\n" +
                                       kOrphan1 + "\r\nПродолжать?"}));
    EXPECT_FALSE(cacheExists(kOrphan1)); // removed whole, whatever the mode
    EXPECT_TRUE(cacheExists(kOrphan2));
    // The command removes the node, so orphan must not be used from here on and the ID is looked
    // up again.
    EXPECT_EQ(node(kOrphan1), nullptr);
    // No selection, pause or group removal appears: the group still has kOrphan2 under it.
    EXPECT_EQ(view.log, QStringList({"remove " + kOrphan1,
                                     "balloon Очистка временных файлов|Очистка временных файлов "
                                     "удаленной \r\n конфигурации завершена\r\n|45"}));
}

TEST_F(ClearCommands, TheRemovedGroupGoesFromTheLastChildToTheFirst) {
    RecordingSink sink(true);
    TreeNode* group = removedGroup();
    ASSERT_NE(group, nullptr);
    // The sequence expected below is written for exactly two children, so a different count ends
    // the test here.
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), group), ClearResult::Done);
    EXPECT_EQ(sink.asked, QStringList({"Удалить все временные файлы удаленных конфигураций?"}));
    EXPECT_FALSE(cacheExists(kOrphan1));
    EXPECT_FALSE(cacheExists(kOrphan2));
    EXPECT_TRUE(cacheExists(kA));
    EXPECT_EQ(removedGroup(), nullptr);
    // Going backwards, removing child 1 leaves child 0 at its index. Each child is selected and
    // paused on before its node goes, and the emptied group is removed last, after the balloon.
    EXPECT_EQ(
        view.log,
        QStringList({"select [Удаленные конфигурации]", "select " + kOrphan2, "pause 200",
                     "remove " + kOrphan2, "select " + kOrphan1, "pause 200", "remove " + kOrphan1,
                     "balloon Очистка временных файлов|Очистка временных файлов удаленных "
                     "\r\n конфигураций завершена\r\n|45",
                     "remove [Удаленные конфигурации]"}));
}

TEST_F(ClearCommands, ARefillDuringAPauseStopsTheCommand) {
    RecordingSink sink(true);
    // The very first pause reports a refill. It comes after kOrphan2 is selected but before its
    // folder is deleted, so both caches must survive and no node may be touched any more.
    view.pausesLeft = 0;
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), removedGroup()), ClearResult::Interrupted);
    EXPECT_TRUE(cacheExists(kOrphan1));
    EXPECT_TRUE(cacheExists(kOrphan2));
    EXPECT_FALSE(view.log.join("|").contains("remove"));
}

TEST_F(ClearCommands, ClearingAllAsksOnceAndWalksBackwards) {
    RecordingSink sink(true);
    // Counted before the command runs, because the tree shrinks on the way while the progress bar
    // keeps the maximum it was given at the start.
    const int nodes = fill.tree.nodeCount();
    TreeNode* selected = node(kB); // second of its siblings: its position is kept
    // The result is Failed because of the one ID that names no folder, yet the four real caches
    // are all removed: a refused infobase does not end the walk.
    EXPECT_EQ(ClearCacheForAllConfigs(request(kHardClear), selected), ClearResult::Failed);
    EXPECT_EQ(sink.asked, QStringList({"Удалить временные файлы для всех конфигураций?"}));
    for (const QString& id : {kA, kB, kOrphan1, kOrphan2})
        EXPECT_FALSE(cacheExists(id)) << id.toStdString();
    EXPECT_EQ(box.readFile("~/.1cv8/1C/victim/keep.txt"), "precious");
    EXPECT_EQ(removedGroup(), nullptr);

    // Removed configurations come first, with pauses of 200 and the group's own removal, then the
    // listed nodes with pauses of 100. Чужая advances the position although it is refused, while
    // the group Отдел gets neither a position nor a pause.
    const QStringList expected = {
        QString("progress 0..%1").arg(nodes), "suspend", "select " + kOrphan2, "pause 200",
        "remove " + kOrphan2, "select " + kOrphan1, "pause 200", "remove " + kOrphan1,
        "remove [Удаленные конфигурации]", "position 2",
        // The list root's nodes, last first; the group is selected but not cleared.
        "select Чужая", "position 3", "pause 100", "select Склад", "position 4", "pause 100",
        "select Бухгалтерия", "position 5", "pause 100", "select Отдел"};
    // The log is split in two so that a failure shows which part differs; it must be at least as
    // long as the first part for that.
    ASSERT_GE(view.log.size(), expected.size());
    EXPECT_EQ(view.log.mid(0, expected.size()), expected);
    const QStringList tail = view.log.mid(expected.size());
    // The selected node comes back, though the removed configurations above it are gone.
    EXPECT_EQ(tail, QStringList({"select Склад", "resume", "hide progress",
                                 "balloon [Избранное]|Очистка временных файлов всех конфигураций "
                                 "\r\nвыполнена\r\n|65"}));
    // The ID that names no folder is reported once, at the end.
    EXPECT_EQ(sink.shown, QStringList({"Кэш не очищен: эти ID не могут быть именами каталогов "
                                       "кэша:\r\n../victim"}));
}

TEST_F(ClearCommands, ClearingAllInSoftModeKeepsTheKeptKindsAndShowsNoMessages) {
    const QString stuckFile = box.writeFile("~/.1cv8/1C/1cv8/" + kA + "/stuck.bin", "x");
    // There is no skip here: the expectations hold whether or not the file could be made
    // undeletable. If it could, its failure must stay without the message that clearing a single
    // infobase would show.
    Immutable stuck(stuckFile);
    RecordingSink sink(true);
    ClearCacheForAllConfigs(request(kSoftClear), nullptr);
    EXPECT_EQ(cacheEntries(kB), QStringList({"user.pfl"}));
    EXPECT_FALSE(cacheExists(kOrphan1)); // removed configurations go whole in any mode
    EXPECT_EQ(sink.shown.size(), 1);     // only the ID that names no folder
    EXPECT_EQ(sink.asked.size(), 1);
}

TEST_F(ClearCommands, ClearingAllAnsweredNoDoesNothing) {
    RecordingSink sink(false);
    EXPECT_EQ(ClearCacheForAllConfigs(request(kHardClear), node(kA)), ClearResult::Cancelled);
    // An empty log means that the question comes before the progress bar and before repainting is
    // suspended, so there is nothing to undo after a no.
    EXPECT_TRUE(view.log.isEmpty());
    for (const QString& id : {kA, kB, kOrphan1, kOrphan2})
        EXPECT_TRUE(cacheExists(id));
}

#ifndef Q_OS_WIN // names are UTF-16 there, never stray bytes
TEST_F(ClearCommands, AFolderNameThatIsNotUtf8IsSizedOpenedAndClearedByItsBytes) {
    // The bytes ff and fe cannot occur in UTF-8, so a QString made from this name would not turn
    // back into the same bytes. The folder and its file are therefore made with mkdir and fopen.
    const QByteArray name = "33333333-\xff\xfe-0000-0000-00000000000d";
    const QByteArray folder = QFile::encodeName(roaming) + name;
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    FILE* f = std::fopen((folder + "/big.bin").constData(), "w");
    ASSERT_NE(f, nullptr);
    std::fwrite(QByteArray(1000, 'x').constData(), 1, 1000, f);
    std::fclose(f);
    // The folder was made after the fill in SetUp, so a new fill is needed, this time with sizes
    // measured.
    refill(true);
    TreeNode* orphan = nullptr;
    fill.tree.forEach([&](TreeNode& n) {
        if (n.record && n.record->FOLDERNAME == name)
            orphan = &n;
        // Returning false ends the walk, so it stops at the first match. The comparison uses the
        // raw bytes in FOLDERNAME, as a caption could not identify the folder.
        return !orphan;
    });
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->record->CASHESIZE, 1000);
    RecordingSink sink(true);
    EXPECT_EQ(ClearCacheForConfig(request(kSoftClear), orphan), ClearResult::Done);
    struct stat st;
    // lstat takes the name as bytes, which QFileInfo cannot do for this folder. A nonzero result
    // means that it is gone.
    EXPECT_NE(::lstat(folder.constData(), &st), 0);
}
#endif

namespace {

// A shared list that gives an infobase the name of a folder the platform keeps beside the
// caches, or any other ID that cannot be an infobase's.
class PlatformFolderId : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        roaming = box.path("~/.1cv8/1C/1cv8/");
        velmora::test::CatalogueBuilder()
            .lf()
            .infobase("Шаблоны", QString::fromUtf8(GetParam()))
            .server("s", "t")
            .write(box, velmora::test::Generation::V83);
        // The folder really exists under the listed ID, so a command that accepted the ID would
        // find something to delete, and t.st would be lost.
        kept =
            box.writeFile("~/.1cv8/1C/1cv8/" + QString::fromUtf8(GetParam()) + "/t.st", "template");
        fill = fill83(box);
        ASSERT_TRUE(fill.error.isEmpty());
    }
    // The platform keeps one data folder for both on Linux.
    ClearRequest request(int mode) { return clearRequest(fill, view, mode, roaming, roaming); }

    Sandbox box;
    QString roaming, kept;
    catalogue::FillResult fill;
    RecordingView view;
};

} // namespace

TEST_P(PlatformFolderId, LeadsToNoDeletion) {
    const QString id = QString::fromUtf8(GetParam());
    RecordingSink sink(true);
    TreeNode* infobase = catalogue::GetNodeByDataID(fill.tree, id);
    ASSERT_NE(infobase, nullptr);
    // Both modes work on the same tree and folder, which is possible because none of the calls may
    // delete anything.
    for (int mode : {kSoftClear, kHardClear}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(ClearCacheForConfig(request(mode), infobase), ClearResult::Refused);
        EXPECT_EQ(ClearCacheForAllConfigs(request(mode), nullptr), ClearResult::Failed);
        // These two are called directly, without the commands in front of them, so each must
        // reject the ID by itself.
        EXPECT_FALSE(RemoveCacheForDeletedIB(roaming, roaming, id.toUtf8()));
        EXPECT_FALSE(V8SoftClearCash(CacheFolder(roaming, id.toUtf8()), true));
    }
    EXPECT_EQ(box.readFile(kept), "template");
    // The two questions come from clearing all, once per mode. Clearing the single infobase is
    // refused before it asks, so it adds none.
    EXPECT_TRUE(sink.asked.size() == 2) << sink.asked.join("|").toStdString();
    EXPECT_EQ(sink.shown.value(0), "ID " + id +
                                       " не может быть именем каталога кэша: очистка не "
                                       "выполняется!");
}

INSTANTIATE_TEST_SUITE_P(Ids, PlatformFolderId,
                         ::testing::Values("tmplts", "ExtCompT",
                                           "00000000-0000-0000-0000-000000000000", "short-id",
                                           "1cv8strt.pfl"),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Clearing of cache folders: the soft mode's choice of items, hard removal, links, undeletable
// files and IDs that try to name something outside the data folder.
#include "core/cache/CacheClearing.h"
#include "platform/FolderHandle.h"
#include "support/Immutable.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora::cache;
using velmora::test::Immutable;
using velmora::test::RecordingSink;
using velmora::test::Sandbox;

namespace {

const QString kId = "aaaaaaaa-0000-0000-0000-000000000001";

// Every entry of a folder, links included and not followed, sorted.
QStringList entriesOf(const QString& folder) {
    // System is needed for links whose target is gone; QDir would otherwise leave them out. A
    // missing folder gives an empty list, just like an empty one.
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Orders by character code, upper case before lower case. The expected lists are written that
    // way: ExtCompT stands before a.pfl.
    names.sort();
    return names;
}

// Makes a listing comparable whatever order the folder was read in.
QStringList sorted(const QByteArrayList& items) {
    QStringList names;
    for (const QByteArray& item : items)
        names << QString::fromUtf8(item);
    names.sort();
    return names;
}

// A cache folder with what the platform keeps and what it may lose, and links pointing out of
// it to a folder that must survive every clearing.
class CacheFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The closing slash matters, because paths are made by plain joining: roaming + kId.
        roaming = box.makeDir("roaming") + "/";
        local = box.makeDir("local") + "/";
        outside = box.makeDir("outside");
        box.writeFile("outside/keep.txt", "precious");
        box.writeFile("outside/sub/deep.txt", "precious");
    }
    // Fills data folder + kId with the fixture's items and returns the cache folder.
    QString fillCache(const QString& dataFolder) {
        const QString cache = dataFolder + kId;
        QDir().mkpath(cache);
        // Several names come in pairs that differ in case only: a.pfl is of a kept kind and D.PFL
        // is not, tmplts is kept and Tmplts is not. The file system under the sandbox has to tell
        // case apart for this.
        for (const char* name :
             {"a.pfl", "b.usr", "c.v8i", "D.PFL", "cache.bin", "ro.txt", "noext", "tmplts/t.st",
              "ExtCompT/lib.so", "sub.dir/inner/x.bin", "Tmplts/y.st"})
            write(cache + "/" + name);
        // Deleting a file needs write access to its folder, not to the file, so this one must go
        // like the rest.
        QFile::setPermissions(cache + "/ro.txt", QFile::ReadOwner | QFile::ReadOther);
        QFile::link(outside, cache + "/outlink");
        QFile::link(outside + "/keep.txt", cache + "/filelink");
        // Lies two folders deep, so that recursive removal is tested against links and not just
        // the pass over the top level.
        QFile::link(outside, cache + "/sub.dir/inner/deeplink");
        return cache;
    }
    // Creates the parent folders too, so a name such as "sub.dir/inner/x.bin" is enough.
    static void write(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
    }
    // Checks contents as well as names, since a file emptied in place would still be listed.
    void expectOutsideIntact() const {
        EXPECT_EQ(entriesOf(outside), QStringList({"keep.txt", "sub"}));
        EXPECT_EQ(box.readFile("outside/keep.txt"), "precious");
        EXPECT_EQ(box.readFile("outside/sub/deep.txt"), "precious");
    }

    Sandbox box;
    QString roaming, local, outside;
};

} // namespace

// In the result a folder has a leading slash, while files and links have bare names. The link
// outlink leads to a folder but is listed without a slash, so it is not taken for one. Kept kinds
// are matched with case, hence D.PFL and /Tmplts are in the list although a.pfl and tmplts are
// not.
TEST_F(CacheFixture, SoftModeListsEverythingButTheKeptKinds) {
    const QString cache = fillCache(roaming);
    // Starts as false, so the true checked below must have been set by the call.
    bool complete = false;
    EXPECT_EQ(sorted(ListSoftClearItems(QFile::encodeName(cache), {}, &complete)),
              QStringList({"/Tmplts", "/sub.dir", "D.PFL", "cache.bin", "filelink", "noext",
                           "outlink", "ro.txt"}));
    EXPECT_TRUE(complete);
    // A second folder adds its items by their bare names.
    const QString other = box.makeDir("other");
    write(other + "/x.pfl");
    write(other + "/y.log");
    box.makeDir("other/dir");
    const QStringList both =
        sorted(ListSoftClearItems(QFile::encodeName(cache), QFile::encodeName(other)));
    // The kept kinds hold for the second folder too: y.log is listed and x.pfl is not.
    EXPECT_TRUE(both.contains("y.log") && both.contains("dir") && !both.contains("x.pfl"));
    EXPECT_FALSE(both.contains("/dir"));
}

TEST_F(CacheFixture, SoftModeDeletesTheRestAndNeverFollowsLinks) {
    const QString cache = fillCache(roaming);
    // Collects the messages shown during the call; an empty list afterwards means that nothing was
    // reported.
    RecordingSink sink;
    EXPECT_TRUE(V8SoftClearCash(CacheFolder(roaming, kId.toUtf8()), true));
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.shown.join("|").toStdString();
    // Of 13 entries five stay, and the eight that went are those ListSoftClearItems names for the
    // same contents. A kept folder keeps what is inside it.
    EXPECT_EQ(entriesOf(cache), QStringList({"ExtCompT", "a.pfl", "b.usr", "c.v8i", "tmplts"}));
    EXPECT_EQ(entriesOf(cache + "/tmplts"), QStringList({"t.st"}));
    expectOutsideIntact();
}

// Having nothing to delete is a success, and the cache folder itself stays in place.
TEST_F(CacheFixture, SoftModeLeavesAFolderOfKeptItemsAsItWas) {
    const QString cache = roaming + kId;
    for (const char* name : {"a.pfl", "b.usr", "tmplts/t.st", "ExtCompT/e.so"})
        write(cache + "/" + name);
    RecordingSink sink;
    EXPECT_TRUE(V8SoftClearCash(CacheFolder(roaming, kId.toUtf8()), true));
    EXPECT_EQ(entriesOf(cache), QStringList({"ExtCompT", "a.pfl", "b.usr", "tmplts"}));
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(CacheFixture, SoftModeGoesOnAfterAnUndeletableFileAndReportsIt) {
    const QString cache = roaming + kId;
    for (const char* name : {"1.bin", "2.bin", "3.bin"})
        write(cache + "/" + name);
    // Taking away write permission would not be enough: ro.txt in the fixture is deleted in spite
    // of it.
    Immutable stuck(cache + "/2.bin");
    if (!stuck.active())
        GTEST_SKIP() << "the file system cannot make a file undeletable here";
    RecordingSink sink;
    // One failure does not end the pass. The other two files are gone afterwards, a single message
    // names the one that stayed, and the result is false.
    EXPECT_FALSE(V8SoftClearCash(CacheFolder(roaming, kId.toUtf8()), true));
    EXPECT_EQ(sink.shown, QStringList({"Ошибка удаления файла!\r\n" + cache + "/2.bin"}));
    EXPECT_EQ(entriesOf(cache), QStringList({"2.bin"}));
    // Without warnings the same failure is silent.
    RecordingSink quiet;
    EXPECT_FALSE(V8SoftClearCash(CacheFolder(roaming, kId.toUtf8()), false));
    EXPECT_TRUE(quiet.shown.isEmpty());
}

TEST_F(CacheFixture, SoftModeReportsAFolderItCouldNotRemove) {
    const QString cache = roaming + kId;
    write(cache + "/dir/stuck.bin");
    Immutable stuck(cache + "/dir/stuck.bin");
    if (!stuck.active())
        GTEST_SKIP() << "the file system cannot make a file undeletable here";
    RecordingSink sink;
    EXPECT_FALSE(V8SoftClearCash(CacheFolder(roaming, kId.toUtf8()), true));
    // The message names the item directly below the cache folder, not the file deeper down that
    // caused the failure.
    EXPECT_EQ(sink.shown, QStringList({"Ошибка удаления каталога!\r\n" + cache + "/dir"}));
}

// Hard removal knows no kept kinds: a.pfl and tmplts go as well, and so does the folder named by
// the ID. Each filled cache holds three links to the outside folder, which must come through
// unchanged.
TEST_F(CacheFixture, HardModeRemovesBothFoldersWithDottedSubfoldersButNotLinkTargets) {
    fillCache(roaming);
    fillCache(local);
    EXPECT_TRUE(RemoveCacheForDeletedIB(roaming, local, kId.toUtf8()));
    EXPECT_TRUE(entriesOf(roaming).isEmpty());
    EXPECT_TRUE(entriesOf(local).isEmpty());
    expectOutsideIntact();
    // Nothing left to remove counts as removed.
    EXPECT_TRUE(RemoveCacheForDeletedIB(roaming, local, kId.toUtf8()));
}

// The roaming folder is handled first, and the local one is touched only once the roaming one is
// gone. A stuck file does not stop the work inside the roaming folder: everything that can go
// does, and only the path leading to that file remains.
TEST_F(CacheFixture, HardModeKeepsTheLocalFolderWhenTheRoamingOneStays) {
    fillCache(roaming);
    fillCache(local);
    Immutable stuck(roaming + kId + "/sub.dir/inner/x.bin");
    if (!stuck.active())
        GTEST_SKIP() << "the file system cannot make a file undeletable here";
    EXPECT_FALSE(RemoveCacheForDeletedIB(roaming, local, kId.toUtf8()));
    EXPECT_EQ(entriesOf(roaming + kId), QStringList({"sub.dir"}));
    // Seven files, four folders and two links lie directly in the cache folder; the third link is
    // deeper and does not count. Adding a top-level item to fillCache changes this number here and
    // in the other tests that use it.
    EXPECT_EQ(entriesOf(local + kId).size(), 13); // untouched
}

// The two modes treat a linked cache folder differently. Soft clearing refuses with one message,
// because emptying it would delete files behind the link. Hard removal takes away the link itself
// and succeeds.
TEST_F(CacheFixture, ACacheFolderThatIsALinkIsRemovedAsALinkAndNeverClearedThrough) {
    QFile::link(outside, roaming + kId);
    RecordingSink sink;
    EXPECT_FALSE(V8SoftClearCash(CacheFolder(roaming, kId.toUtf8()), true));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].contains("символической ссылкой"));
    expectOutsideIntact();
    EXPECT_TRUE(CacheFolderExists(CacheFolder(roaming, kId.toUtf8())));
    // The empty local folder is simply left out and does not turn the result into a failure.
    EXPECT_TRUE(RemoveCacheForDeletedIB(roaming, QString(), kId.toUtf8()));
    EXPECT_FALSE(QFileInfo(roaming + kId).isSymLink());
    expectOutsideIntact();
}

// An ID is joined to the data folder's path, so an empty name or "." would mean the data folder
// itself, and a slash or ".." could lead out of it. Such a name gives an invalid CacheFolder, and
// both kinds of clearing return false for it.
TEST_F(CacheFixture, HostileNamesNameNothing) {
    // Folders beside and above the data folder that a hostile name might reach.
    box.writeFile("roaming-victim/keep.txt", "precious");
    box.writeFile("keep.txt", "precious");
    fillCache(roaming);
    const QByteArray backslashed = "..\\x-aaaaaaaa-0000-0000-0000-000000000001";
    // The length 3 keeps the NUL and the letter after it; made from the literal alone, that name
    // would be just "x".
    const QByteArrayList names = {"",
                                  ".",
                                  "..",
                                  "../roaming-victim",
                                  "/",
                                  "a/b",
                                  "/etc",
                                  backslashed,
                                  QByteArray("x\0y", 3),
                                  "../outside",
                                  "../aaaaaaaa-0000-0000-0000-000000000001"};
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        const CacheFolder folder(roaming, name);
        if (name == backslashed) { // a backslash is an ordinary character of one name here
            EXPECT_TRUE(folder.isValid());
            continue;
        }
        EXPECT_FALSE(folder.isValid());
        EXPECT_FALSE(RemoveCacheForDeletedIB(roaming, local, name));
        EXPECT_FALSE(V8SoftClearCash(folder, true));
    }
    // An ID from a list file follows the plain-name rule on top.
    EXPECT_FALSE(CacheFolder::ofListedId(roaming, backslashed).isValid());
    EXPECT_FALSE(CacheFolder::ofListedId(roaming, "a b").isValid());
    EXPECT_TRUE(CacheFolder::ofListedId(roaming, kId).isValid());
    EXPECT_EQ(box.readFile("roaming-victim/keep.txt"), "precious");
    EXPECT_EQ(box.readFile("keep.txt"), "precious");
    // The genuine cache still has its 13 entries, so a refused name did not end in clearing some
    // other folder either.
    EXPECT_EQ(entriesOf(roaming + kId).size(), 13);
    expectOutsideIntact();
}

#ifndef Q_OS_WIN // names are UTF-16 there, never stray bytes
// The bytes ff and fe are not valid UTF-8, so the name would not survive a trip through QString.
// The path is therefore joined as bytes, and folder and file are made with mkdir and fopen instead
// of Qt classes.
TEST_F(CacheFixture, ANameThatIsNotUtf8IsClearedByItsOwnBytes) {
    const QByteArray name = "bad-\xff\xfe-name-0000-0000-0000-000000000009";
    const QByteArray path = QFile::encodeName(roaming) + name;
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(QFile::encodeName(roaming))));
    ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
    const QByteArray file = path + "/x.bin";
    FILE* f = std::fopen(file.constData(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(RemoveCacheForDeletedIB(roaming, QString(), name));
    EXPECT_TRUE(entriesOf(roaming).isEmpty());
}
#endif

// Asking whether a folder is locked also cleans up: a marker nobody holds is deleted and the
// answer is no. A held marker stays and means locked. So does one that cannot be deleted, even
// with no holder, since it is still in place after the attempt.
TEST_F(CacheFixture, LockMarkerStaleHeldOrUndeletable) {
    const CacheFolder folder(roaming, kId.toUtf8());
    EXPECT_FALSE(CacheFolderLocked(folder)); // no folder at all
    const QString lock = box.writeFile("roaming/" + kId + "/1Cv8.lck", "");
    EXPECT_FALSE(CacheFolderLocked(folder));
    EXPECT_FALSE(QFile::exists(lock)); // a stale marker is gone

    box.writeFile("roaming/" + kId + "/1Cv8.lck", "");
    QProcess holder; // a running program that keeps the marker open
    // The shell opens the marker as descriptor 3 and prints "ready" only then, so once output
    // arrives the file is certainly open. The second "sh" fills $0, which makes the marker's path
    // $1.
    holder.start("sh", {"-c", "exec 3<\"$1\"; echo ready; sleep 30", "sh", lock});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_TRUE(CacheFolderLocked(folder));
    EXPECT_TRUE(QFile::exists(lock));
    holder.kill();
    holder.waitForFinished();

    Immutable stuck(lock);
    if (!stuck.active())
        GTEST_SKIP() << "the file system cannot make a file undeletable here";
    EXPECT_TRUE(CacheFolderLocked(folder));
    EXPECT_TRUE(QFile::exists(lock));
}

namespace {

// A folder that stands for another file system mounted below a cache folder: the mount probe
// gives it a device of its own, as the kernel does for a real mount.
class StandInMount {
public:
    // The folder is remembered by its inode, because the probe is given an open descriptor and no
    // path. The folder must therefore exist before this object is made.
    explicit StandInMount(const QString& folder) {
        struct stat st {};
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
            inode_ = st.st_ino;
        // The probe gets a copy of the number and so does not depend on this object.
        const ino_t inode = inode_;
        velmora::platform::setMountProbe([inode](int fd) {
            velmora::platform::MountIdentity id = velmora::platform::mountOf(fd);
            struct stat own {};
            // Only the mount point itself looks foreign; folders below it report their real mount
            // again. A walk that failed to stop at this point would not be stopped further down.
            if (::fstat(fd, &own) == 0 && own.st_ino == inode)
                id.mount += 1000003;
            return id;
        });
    }
    // The probe is set for the whole process, so it has to be cleared or later tests would see the
    // false mount.
    ~StandInMount() { velmora::platform::setMountProbe({}); }
    // A copy would clear the probe when it is destroyed, while the first object still relies on
    // it.
    StandInMount(const StandInMount&) = delete;
    StandInMount& operator=(const StandInMount&) = delete;

private:
    ino_t inode_ = 0;
};

struct MountCase {
    const char* where; // the mount point below the cache folder; "" for the cache folder itself
    int mode;          // 0 soft, 1 hard
};

class MountBelowCache : public CacheFixture, public ::testing::WithParamInterface<MountCase> {};

} // namespace

TEST_P(MountBelowCache, IsNeverCrossed) {
    const MountCase c = GetParam();
    const QString cache = fillCache(roaming);
    fillCache(local);
    const QString mountPoint = QString(c.where).isEmpty() ? cache : cache + "/" + c.where;
    write(mountPoint + "/foreign/data.bin");
    write(mountPoint + "/top.bin");
    const QStringList before = entriesOf(mountPoint);
    // Made after the files are written, since the mount point has to exist, and after the entries
    // are listed, so that the list shows the state before clearing.
    StandInMount mount(mountPoint);
    RecordingSink sink;
    const bool ok = c.mode == 0 ? V8SoftClearCash(CacheFolder(roaming, kId.toUtf8()), true)
                                : RemoveCacheForDeletedIB(roaming, local, kId.toUtf8());
    EXPECT_FALSE(ok) << "the mount point cannot be removed";
    EXPECT_EQ(entriesOf(mountPoint), before);
    EXPECT_TRUE(before.contains("foreign") && before.contains("top.bin"));
    EXPECT_EQ(entriesOf(mountPoint + "/foreign"), QStringList({"data.bin"}));
    expectOutsideIntact();
    if (c.mode == 0) {
        ASSERT_EQ(sink.shown.size(), 1) << sink.shown.join("|").toStdString();
        // When the cache folder is itself the mount point, soft clearing refuses before deleting
        // anything. Otherwise the message names the top-level item: for "sub.dir/inner/mnt" that
        // is sub.dir, the part section() cuts out.
        if (QString(c.where).isEmpty())
            EXPECT_EQ(sink.shown[0], "Каталог " + cache +
                                         " является точкой монтирования другой файловой "
                                         "системы: очистка не выполняется!");
        else
            EXPECT_EQ(sink.shown[0], "Ошибка удаления каталога!\r\n" + cache + "/" +
                                         QString(c.where).section('/', 0, 0));
    } else {
        EXPECT_EQ(entriesOf(local + kId).size(), 13) << "the local folder waits for the roaming";
    }
    // With the cache folder as the mount point nothing is cleared, so both items would still be
    // there.
    if (!QString(c.where).isEmpty()) {
        // Everything else went as usual.
        EXPECT_FALSE(QFileInfo::exists(cache + "/cache.bin"));
        EXPECT_FALSE(QFileInfo::exists(cache + "/outlink"));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, MountBelowCache,
                         ::testing::Values(MountCase{"mnt", 0}, MountCase{"mnt", 1},
                                           MountCase{"sub.dir/inner/mnt", 0},
                                           MountCase{"sub.dir/inner/mnt", 1}, MountCase{"", 0},
                                           MountCase{"", 1}),
                         [](const auto& info) {
                             // Parameter names may hold only letters, digits and underscores, so
                             // the rest is replaced: "sub.dir/inner/mnt" in hard mode becomes
                             // sub_dir_inner_mnt_hard. The empty place needs a word of its own.
                             std::string name = info.param.where;
                             // The cast below is needed because isalnum is undefined for negative
                             // values, which a plain char can have.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return (name.empty() ? std::string("CacheFolder") : name) +
                                    (info.param.mode == 0 ? "_soft" : "_hard");
                         });

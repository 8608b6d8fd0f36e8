/*
 * Checks the read-only side of cache handling against a sandboxed home folder: where each platform
 * generation keeps its data, how large folders and infobases are, and which cache folders belong
 * to no known infobase. The data folder comes from location.cfg or a default, and lock markers are
 * looked up below it by ID. Since IDs become part of paths, tests also cover names that would lead
 * elsewhere. The lock check is the exception to reading: it deletes a marker that nobody holds.
 */
#include "core/cache/CacheNames.h"
#include "core/cache/DataFolders.h"
#include "core/cache/FormatByteSize.h"
#include "core/cache/Locks.h"
#include "core/cache/OrphanCaches.h"
#include "core/cache/Sizes.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace velmora::cache;
using velmora::test::Sandbox;

namespace {

const QString kGuid = "aaaaaaaa-0000-0000-0000-000000000001";

} // namespace

TEST(CacheDataFolders, PerGenerationAndLocationCfg) {
    Sandbox box;
    EXPECT_EQ(GetV8UserDataFolder(81, 1), box.path("~/.1cv8/1C/1cv81/"));
    EXPECT_EQ(GetV8UserDataFolder(82, 2), box.path("~/.1cv8/1C/1cv82/"));
    // No folder yet, then a folder without location.cfg, then one without a location line.
    EXPECT_EQ(GetV8UserDataFolder(83, 1), box.path("~/.1cv8/1C/1cv8/"));
    box.makeDir("~/.1cv8/1C/1cv8");
    EXPECT_EQ(GetV8UserDataFolder(83, 2), box.path("~/.1cv8/1C/1cv8/"));
    box.writeFile("~/.1cv8/1C/1cv8/location.cfg", "CommonCfgLocation=/x\n");
    EXPECT_EQ(GetV8UserDataFolder(83, 1), box.path("~/.1cv8/1C/1cv8/"));
    // The last location line wins; only the first 80 characters of a line count.
    const QByteArray longLine = "location=/" + QByteArray(69, 'a') + "/cut-here";
    // The key must match as a whole: the templates line ends in "Location=" and is not taken for a
    // location line. The byte order mark at the start is there as part of the input.
    box.writeFile("~/.1cv8/1C/1cv8/location.cfg",
                  "\xEF\xBB\xBFlocation=/first\r\nConfigurationTemplatesLocation=/t\r\n" +
                      longLine + "\r\n");
    // "location=/" is 10 characters and the letters add 69, so the slash after them is the 80th
    // and "cut-here" is dropped.
    EXPECT_EQ(GetV8UserDataFolder(83, 1), "/" + QString(69, 'a') + "/");
    box.writeFile("~/.1cv8/1C/1cv8/location.cfg", "location=/first\n  location=/second  \n");
    EXPECT_EQ(GetV8UserDataFolder(83, 1), "/second/");
}

// A relative location would be taken from the current folder, wherever the program was started.
class RelativeLocation : public ::testing::TestWithParam<const char*> {};

TEST_P(RelativeLocation, IsPassedOver) {
    Sandbox box;
    // The current folder belongs to the whole process, so it is put back before the checks, and
    // both results are kept in variables until then.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(box.makeDir("elsewhere")));
    box.writeFile("~/.1cv8/1C/1cv8/location.cfg", "location=" + QByteArray(GetParam()) + "\n");
    const QString alone = GetV8UserDataFolder(83, 1);
    // An absolute value before it stays in force.
    box.writeFile("~/.1cv8/1C/1cv8/location.cfg",
                  "location=/first\nlocation=" + QByteArray(GetParam()) + "\n");
    const QString after = GetV8UserDataFolder(83, 1);
    QDir::setCurrent(cwd);
    EXPECT_EQ(alone, box.path("~/.1cv8/1C/1cv8/"));
    EXPECT_EQ(after, "/first/");
}

// "~/x" is not expanded to the home folder. " /x" fails because a blank right after the equals
// sign is not cut, although blanks before the key and after the value are.
INSTANTIATE_TEST_SUITE_P(Values, RelativeLocation,
                         ::testing::Values(".", "..", "data", "./x", "~/x", " /x", "..\\x"));

// The system would cut a name at its first NUL: "/\0tmp" would be the root of the file system, and
// the caches of every infobase would be measured and cleared there.
TEST(CacheDataFolders, ALocationWithANulCharacterIsPassedOver) {
    Sandbox box;
    // The explicit lengths keep the NULs in the values. The second one ends in them and must be
    // dropped as a whole, not shortened to "/t".
    for (const QByteArray& value : {QByteArray("/\0tmp", 5), QByteArray("/t\0\0", 4)}) {
        box.writeFile("~/.1cv8/1C/1cv8/location.cfg", "location=" + value + "\n");
        EXPECT_EQ(GetV8UserDataFolder(83, 1), box.path("~/.1cv8/1C/1cv8/"));
        box.writeFile("~/.1cv8/1C/1cv8/location.cfg", "location=/first\nlocation=" + value + "\n");
        EXPECT_EQ(GetV8UserDataFolder(83, 1), "/first/");
    }
}

TEST(CacheDataFolders, TemplatesFolder) {
    Sandbox box;
    EXPECT_EQ(GetTemplatesFolder(81), box.platformRoot() + "/1cv81/tmplts");
    EXPECT_EQ(GetTemplatesFolder(0), box.platformRoot() + "/1cv81/tmplts");
    EXPECT_EQ(GetTemplatesFolder(83), ""); // no starter settings
    box.writeFile("~/.1C/1cestart/1cestart.cfg", "DefaultVersion=8.3\n");
    EXPECT_EQ(GetTemplatesFolder(83), ""); // default folder missing
    const QString def = box.makeDir("~/.1cv8/1C/1cv82/tmplts");
    EXPECT_EQ(GetTemplatesFolder(82), def);
    const QString first = box.makeDir("t1");
    const QString second = box.makeDir("t2");
    const QString text = "ConfigurationTemplatesLocation=" + first +
                         "\r\nConfigurationTemplatesLocation=" + second + "\r\n";
    // The same text is written as UTF-16 with a byte order mark and then as UTF-8 without one;
    // both must be understood.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    box.writeFile("~/.1C/1cestart/1cestart.cfg", utf16.encode(text));
    EXPECT_EQ(GetTemplatesFolder(83), first);
    box.writeFile("~/.1C/1cestart/1cestart.cfg", text.toUtf8());
    EXPECT_EQ(GetTemplatesFolder(82), first);
    box.writeFile("~/.1C/1cestart/1cestart.cfg", "ConfigurationTemplatesLocation=/nope\n");
    // A named folder that does not exist gives an empty string. There is no return to the default,
    // which does exist by now.
    EXPECT_EQ(GetTemplatesFolder(83), "");
}

TEST(CacheSizes, FolderFileAndInfobaseSizes) {
    Sandbox box;
    const QString cache = box.makeDir("cache/" + kGuid);
    box.writeFile("cache/" + kGuid + "/a.bin", QByteArray(100, 'x'));
    box.writeFile("cache/" + kGuid + "/sub/deeper/b.bin", QByteArray(23, 'x'));
    {
        // A sparse file of 5 GiB adds its full size.
        QFile big(cache + "/sub/big.bin");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(5368709120LL));
    }
    QFile::link(cache + "/a.bin", cache + "/link.bin"); // links are not counted
    // Starting from 7 shows that the size is added to the value passed in: 7 + 100 + 23 + 5 GiB.
    // For a missing folder the value is set to 0 instead of staying at 7.
    qint64 total = 7;
    EXPECT_TRUE(GetFolderSize(cache + "/", total));
    EXPECT_EQ(total, 7 + 123 + 5368709120LL);
    total = 7;
    GetFolderSize(box.path("missing"), total);
    EXPECT_EQ(total, 0);

    EXPECT_EQ(GetFileSize64(cache + "/a.bin"), 100);
    // A folder and a missing file both give -1, while GetInfobaseFileSize below answers 0 when it
    // finds no file infobase.
    EXPECT_EQ(GetFileSize64(cache), -1);
    EXPECT_EQ(GetFileSize64(cache + "/none"), -1);

    box.writeFile("bases/b/1Cv8.1CD", QByteArray(321, 'x'));
    const QString folder = box.path("bases/b");
    // The size is that of 1Cv8.1CD in the folder. A bare path with blanks around it works as well
    // as a connection string, but the key is matched with case, so "file=" gives 0.
    EXPECT_EQ(GetInfobaseFileSize("File=\"" + folder + "\";"), 321);
    EXPECT_EQ(GetInfobaseFileSize("  " + folder + "  "), 321);
    EXPECT_EQ(GetInfobaseFileSize("file=\"" + folder + "\";"), 0);
    EXPECT_EQ(GetInfobaseFileSize("Srvr=\"s\";Ref=\"b\";"), 0);
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(FolderExists(folder + "/1Cv8.1CD"));
}

// Three digits are shown and the rest is cut, not rounded: 10239 / 1024 is 9.999 and gives 9,99. A
// unit is left when its whole part would need four digits: 1024000 is exactly 1000 КБ, so it is
// shown as 0,97 МБ.
TEST(CacheSizes, FormatByteSize) {
    struct Case {
        qint64 size;
        const char* text;
    } cases[] = {{0, "0 байт"},
                 {1023, "1023 байт"},
                 {1024, "1,00 КБ"},
                 {1536, "1,50 КБ"},
                 {10239, "9,99 КБ"},
                 {10240, "10,0 КБ"},
                 {102400, "100 КБ"},
                 {1023999, "999 КБ"},
                 {1024000, "0,97 МБ"},
                 {1048576, "1,00 МБ"},
                 {5368709120LL, "5,00 ГБ"},
                 {1099511627776LL, "1,00 ТБ"},
                 {1125899906842624LL, "1,00 ПБ"},
                 {std::numeric_limits<qint64>::max(), "7,99 ЭБ"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatByteSize(c.size), QString::fromUtf8(c.text)) << c.size;
}

TEST(CacheLocks, StaleMarkerIsRemovedHeldOneMeansInUse) {
    Sandbox box;
    EXPECT_FALSE(IsInfobaseLocked(kGuid, 83));
    const QString lock = box.writeFile("~/.1cv8/1C/1cv8/" + kGuid + "/1Cv8.lck", "");
    // HasLockFile only looks, while IsInfobaseLocked deletes a stale marker, so this check has to
    // come first.
    EXPECT_TRUE(HasLockFile(kGuid, 83));
    EXPECT_FALSE(IsInfobaseLocked(kGuid, 83));
    EXPECT_FALSE(QFile::exists(lock)); // a stale marker is gone

    box.writeFile("~/.1cv8/1C/1cv8/" + kGuid + "/1Cv8.lck", "");
    QProcess holder; // a running program that keeps the marker open
    holder.start("sh", {"-c", "exec 3<\"$1\"; echo ready; sleep 30", "sh", lock});
    // The output comes after the shell has opened the marker, so the next check cannot run too
    // early.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_TRUE(IsInfobaseLocked(kGuid, 83));
    EXPECT_TRUE(QFile::exists(lock));
    holder.kill();
    holder.waitForFinished();

    // An ID that is not a plain name never leads to a file outside the data folder.
    box.writeFile("~/.1cv8/1C/x/1Cv8.lck", "");
    EXPECT_FALSE(HasLockFile("../x", 83));
    EXPECT_FALSE(IsInfobaseLocked("../x", 83));
    // Nobody holds this marker, so it would have been deleted as stale had the lookup reached it.
    EXPECT_TRUE(QFile::exists(box.path("~/.1cv8/1C/x/1Cv8.lck")));
}

TEST(CacheNames, PlainNamesAndOrphans) {
    for (const char* ok : {"aaaaaaaa-0000-0000-0000-000000000001", "{ABC}", "a_b"})
        EXPECT_TRUE(IsPlainCacheName(ok)) << ok;
    for (const char* bad : {"", "..", "../x", "/etc", "a/b", "a b", ".hidden", "x\\y"})
        EXPECT_FALSE(IsPlainCacheName(bad)) << bad;

    Sandbox box;
    const QString data = box.makeDir("data") + "/";
    box.makeDir("data/" + kGuid);
    box.makeDir("data/bbbbbbbb-0000-0000-0000-000000000002");
    box.makeDir("data/00000000-0000-0000-0000-000000000000");
    box.makeDir("data/" + QString(30, 'z'));
    box.makeDir("data/1CEStart");
    box.writeFile("data/cccccccc-0000-0000-0000-000000000003", "a file, not a folder");
    // Only one of the six entries counts: kGuid is known, and the all-zero ID, the 30 letters,
    // 1CEStart and the plain file are passed over.
    EXPECT_EQ(GetOrphanCacheFolders(data, {kGuid}),
              QStringList{"bbbbbbbb-0000-0000-0000-000000000002"});
    // Known IDs are compared with case. The upper-case form does not match the folder, which is
    // then reported as an orphan, so callers must pass IDs spelled as the folders are.
    EXPECT_EQ(
        GetOrphanCacheFolders(data, {kGuid.toUpper(), "bbbbbbbb-0000-0000-0000-000000000002"}),
        QStringList{kGuid});
    EXPECT_TRUE(GetOrphanCacheFolders(box.path("none/"), {}).isEmpty());
}

// Where the program looks on Windows: the shell's folders (an environment variable first, as
// %APPDATA% is for every program started with it, else the known folder) and the platform's own
// places below them.

#include "main/WindowsSandbox.h"
#include "platform/ByteSizeText.h"
#include "platform/KnownFolders.h"
#include "platform/OneCPlaces.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using platform::KnownFolder;
using platform::knownFolderPath;
namespace onec = platform::onec;

// knownFolderPath gives a folder without a closing slash, while the 1C folders below it come with
// one, so a file name can be appended to them directly.
TEST(WindowsPlaces, FollowTheProfileFolders) {
    WindowsSandbox box;
    EXPECT_EQ(knownFolderPath(KnownFolder::AppData), box.appData());
    EXPECT_EQ(knownFolderPath(KnownFolder::LocalAppData), box.localAppData());
    // The flag picks the 8.1 list folder, 1Cv81, instead of 1CEStart; both lie in the roaming
    // data, never in the local one.
    EXPECT_EQ(onec::listFolder(false), box.appData() + "/1C/1CEStart/");
    EXPECT_EQ(onec::listFolder(true), box.appData() + "/1C/1Cv81/");
    EXPECT_EQ(onec::starterConfigFile(), box.appData() + "/1C/1CEStart/1CEStart.cfg");
    // Generation 83 lives in plain 1Cv8, while 82 and 81 carry their number in the folder name, so
    // the name cannot be formed from the number alone.
    const struct {
        int generation;
        bool roaming;
        QString expected;
    } folders[] = {
        {83, true, box.appData() + "/1C/1Cv8/"},  {83, false, box.localAppData() + "/1C/1Cv8/"},
        {82, true, box.appData() + "/1C/1Cv82/"}, {82, false, box.localAppData() + "/1C/1Cv82/"},
        {81, true, box.appData() + "/1C/1Cv81/"}, {81, false, box.localAppData() + "/1C/1Cv81/"},
    };
    for (const auto& f : folders)
        EXPECT_EQ(onec::dataFolder(f.generation, f.roaming), f.expected)
            << f.generation << (f.roaming ? " roaming" : " local");
}

TEST(WindowsPlaces, WithoutTheVariablesTheShellsKnownFoldersAnswer) {
    WindowsSandbox box;
    // Removed after the sandbox is made, because its folders would otherwise be the answer, as the
    // test above shows.
    qunsetenv("APPDATA");
    qunsetenv("LOCALAPPDATA");
    const QString roaming = knownFolderPath(KnownFolder::AppData);
    const QString local = knownFolderPath(KnownFolder::LocalAppData);
    EXPECT_TRUE(QDir::isAbsolutePath(roaming)) << roaming.toStdString();
    // The user's profile folder is not known here, so only the ending is compared, and without
    // regard to case, as Windows treats paths.
    EXPECT_TRUE(roaming.endsWith("/AppData/Roaming", Qt::CaseInsensitive)) << roaming.toStdString();
    EXPECT_TRUE(local.endsWith("/AppData/Local", Qt::CaseInsensitive)) << local.toStdString();
    // The desktop can be redirected to a folder of another name, so no ending is expected.
    EXPECT_FALSE(knownFolderPath(KnownFolder::Desktop).isEmpty());
    EXPECT_TRUE(knownFolderPath(KnownFolder::Programs)
                    .endsWith("/Start Menu/Programs", Qt::CaseInsensitive))
        << knownFolderPath(KnownFolder::Programs).toStdString();
}

TEST(WindowsPlaces, PlatformsAreFoundBelowBothProgramFilesFolders) {
    WindowsSandbox box;
    // List equality includes the order: Program Files comes first, then the x86 folder.
    EXPECT_EQ(onec::installRoots(), QStringList({box.programFiles(), box.programFilesX86()}));
    // One 8.3 platform in each root must be found; the 8.2 one must be left out when 83 is asked
    // for.
    for (const QString& exe : {box.programFiles() + "/1cv8/8.3.24.1467/bin/1cv8.exe",
                               box.programFilesX86() + "/1cv8/8.3.22.2239/bin/1cv8.exe",
                               box.programFiles() + "/1cv82/8.2.19.130/bin/1cv8.exe",
                               // not a version folder, and a version folder without the program
                               box.programFiles() + "/1cv8/common/1cestart.exe",
                               box.programFiles() + "/1cv8/8.3.25.1000/bin/readme.txt"}) {
        // Drops the last piece, so ".../bin/1cv8.exe" gives ".../bin"; opening a file for writing
        // does not create its folders.
        QDir().mkpath(exe.section('/', 0, -2));
        QFile file(exe);
        // Opening alone creates an empty file, so the search has to go by place and name, not by
        // content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList found;
    for (const QString& root : onec::installRoots())
        for (const onec::InstalledPlatform& p : onec::findInstalled(root, 83))
            found << p.version + '=' + p.exe;
    // The roots are searched with Program Files first, which would put 8.3.24.1467 before
    // 8.3.22.2239; sorting makes the comparison independent of the search order.
    found.sort();
    EXPECT_EQ(found, QStringList(
                         {"8.3.22.2239=" + box.programFilesX86() + "/1cv8/8.3.22.2239/bin/1cv8.exe",
                          "8.3.24.1467=" + box.programFiles() + "/1cv8/8.3.24.1467/bin/1cv8.exe"}));
    // This test creates neither of the next two files, yet their paths are expected: these calls
    // compose a path and do not report whether the program exists.
    EXPECT_EQ(onec::executable81(box.programFiles()), box.programFiles() + "/1cv81/bin/1cv8.exe");
    EXPECT_EQ(onec::starterExecutable(box.programFiles(), "1cv82"),
              box.programFiles() + "/1cv82/common/1cestart.exe");
}

TEST(WindowsPlaces, SizesAreWrittenByTheShell) {
    // The words depend on the user's language; the figures do not.
    const QString kilobytes = platform::byteSizeText(1536);
    // 1536 bytes are 1.5 KB, written as "1.50" or "1,50" by locale, so the digits on each side of
    // the separator are checked apart.
    EXPECT_TRUE(kilobytes.startsWith("1") && kilobytes.contains("50")) << kilobytes.toStdString();
    EXPECT_TRUE(platform::byteSizeText(512).startsWith("512"))
        << platform::byteSizeText(512).toStdString();
}

} // namespace
} // namespace velmora::test

/*
 * Stores an infobase record, creates a desktop entry for that infobase, lets gio launch the entry
 * and compares what the fake platform program recorded with literal values. The record and the
 * shortcut meet through the same id and generation 83. Spaces, quotes, $, %, backslashes and
 * backticks are spread over the values, so a slip at one level of quoting shows up as a changed
 * argument.
 */
#include "core/params/InfobaseParams.h"
#include "core/shortcuts/DesktopShortcut.h"
#include "support/DesktopEntryCheck.h"
#include "support/FakePlatform.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using velmora::test::FakePlatform;

namespace {

// A shortcut on the desktop, started the way the desktop starts it (GLib's launcher, which reads
// the entry by the desktop-entry rules), hands the platform exactly the arguments and working
// folder a start from the window would.
TEST(ShortcutLaunchTest, TheDesktopsLauncherPassesEveryArgumentExactly) {
    velmora::test::Sandbox sandbox;
    FakePlatform fake(sandbox.platformRoot(), sandbox.path("fake.log"));
    const QString starter = fake.install("1cv82/common/1cestart");
    const QString base = sandbox.makeDir("bases/Учёт $HOME 100% \\ `x`");
    const QString dataProcessor = sandbox.writeFile("epf/Старт $USER.epf", "");
    const QString id = "77777777-aaaa-bbbb-cccc-000000000007";

    velmora::params::InfobaseRecord r;
    r.userName = "Иванов И.И.";
    r.userPassword = "п$а%с\\с\"w `id`";
    r.commandLine = "/L ru /C \"a b\"";
    r.dataProcFile = dataProcessor;
    QDir().mkpath(sandbox.settingsFolder());
    ASSERT_TRUE(velmora::params::WriteInfobaseRecord(id, 83, r));

    velmora::test::RecordingSink yes(true);
    const QString entry = velmora::shortcuts::CreateInfobaseShortcut(
        {"Учёт [1.0]", id, "File=\"" + base + "\";", 83});
    ASSERT_FALSE(entry.isEmpty()) << yes.shown.join('|').toStdString();
    EXPECT_EQ(velmora::test::desktopEntryProblems(entry), QString());

    QProcess gio;
    gio.start("gio", {"launch", entry});
    ASSERT_TRUE(gio.waitForFinished(30000));
    ASSERT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
    // The launcher can return before the started program has written its log, so the run is waited
    // for.
    const auto runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // The command line /L ru /C "a b" arrives as four arguments with its quotes gone, while the
    // quote inside the password stays. The folder gains a closing slash after /F.
    EXPECT_EQ(runs[0].argv,
              QStringList({starter, "/F" + base + "/", "/NИванов И.И.", "/Pп$а%с\\с\"w `id`", "/L",
                           "ru", "/C", "a b", "/Execute", dataProcessor}));
    // Canonical paths keep symbolic links in the sandbox path from failing the comparison.
    EXPECT_EQ(QDir(runs[0].cwd).canonicalPath(), QDir(base).canonicalPath());
}

} // namespace

/*
 * Checks where error reports and crash lines are written and what they hold. LogError writes a
 * report file and adds a line to the event log that names it; AppendCrashLine adds to a separate
 * crash file. Both belong beside the executable and move to the settings folder when that place
 * can't be written. The clock, the executable path, the report folder and the log are state of the
 * whole process, so the fixture sets them before each test and resets them after it.
 */
#include "core/diag/ErrorReport.h"
#include "core/Clock.h"
#include "core/diag/CrashFile.h"
#include "core/diag/EventLog.h"
#include "core/diag/Failure.h"
#include "core/settings/SettingsLocation.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velmora::diag;
using velmora::test::Sandbox;

namespace {

// A fixed time makes report names predictable: this one gives ErrorLog-14122014_090503.txt.
const QDateTime kNow(QDate(2014, 12, 14), QTime(9, 5, 3));

class ErrorReports : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::setClockSource([] { return kNow; });
        velmora::settings::setExecutablePath(sandbox.makeDir("app") + "/velmora");
        resetErrorReportFolder();
        InitLog(sandbox.settingsFolder() + "Log/", true);
    }
    // Runs while the sandbox still exists. The log is switched off and pointed elsewhere, so later
    // tests don't write into this one's folder.
    void TearDown() override {
        velmora::setClockSource({});
        velmora::settings::setExecutablePath({});
        resetErrorReportFolder();
        InitLog(sandbox.path("unused/"), false);
    }
    QString logText() const {
        return QString::fromUtf8(sandbox.readFile(sandbox.settingsFolder() + "Log/tovrel.log"));
    }
    Sandbox sandbox;
};

} // namespace

// Empty system user and computer names are shown as n/a, but an empty user message stays empty.
TEST(ErrorReportLines, EightLinesInOrderWithNaForUnknownNames) {
    ErrorReportInfo info{kNow,   "", "", "/usr/bin/velmora", "{ID}", "velmora::diag::Failure",
                         "boom", ""};
    EXPECT_EQ(ErrorReportLines(info),
              QStringList({"Debug: 14.12.2014 09:05:03", "System User: n/a", "Computer name: n/a",
                           "Application: /usr/bin/velmora", "Error ID: {ID}",
                           "ClassName: velmora::diag::Failure", "Message: boom", "UserMessage: "}));
}

TEST_F(ErrorReports, ReportBesideExecutableAndLogLineNamingIt) {
    const QString path = LogError(Failure("сбой"), "Ошибка при FormClose ", "{B63A}");
    EXPECT_EQ(path, sandbox.path("app/Error/ErrorLog-14122014_090503.txt"));
    const QStringList lines = QString::fromUtf8(sandbox.readFile(path)).split("\r\n");
    // Splitting after the last CR LF leaves an empty ninth part.
    ASSERT_EQ(lines.size(), 9); // eight lines, each ended by CR LF
    EXPECT_EQ(lines[3], "Application: " + sandbox.path("app/velmora"));
    EXPECT_EQ(lines[4], "Error ID: {B63A}");
    EXPECT_EQ(lines[5], "ClassName: velmora::diag::Failure");
    EXPECT_EQ(lines[6], "Message: сбой");
    EXPECT_EQ(lines[7], "UserMessage: Ошибка при FormClose ");
    EXPECT_TRUE(
        logText().endsWith(": Error ; ErrorHandling ; сбой [{B63A}] LogFileName=" + path + "\r\n"));
}

// The clock stands still, so both reports start from the same name; the second must get another
// one and not overwrite the first. The log has to name the file really written.
TEST_F(ErrorReports, TwoReportsInTheSameSecondAreBothKept) {
    const QString first = LogError(std::runtime_error("one"), "a", "{1}");
    const QString second = LogError(std::runtime_error("two"), "b", "{2}");
    EXPECT_NE(first, second);
    EXPECT_TRUE(sandbox.readFile(first).contains("Message: one"));
    EXPECT_TRUE(sandbox.readFile(second).contains("Message: two"));
    EXPECT_TRUE(logText().contains("LogFileName=" + second));
}

// The folder is made read-only before the first report, so the choice of folder is made under that
// condition.
TEST_F(ErrorReports, UnwritableExecutableFolderSendsReportsAndCrashFileToSettingsFolder) {
    velmora::test::ReadOnlyFolder readOnly(sandbox.path("app"));
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    const QString path = LogError(std::runtime_error("x"), "c", "{3}");
    EXPECT_EQ(path, sandbox.settingsFolder() + "Error/ErrorLog-14122014_090503.txt");
    EXPECT_EQ(ErrorReportFolder(), sandbox.settingsFolder() + "Error/");

    EXPECT_EQ(AppendCrashLine("uncaught"), sandbox.settingsFolder() + "velmora.err");
    EXPECT_TRUE(
        sandbox.readFile(sandbox.settingsFolder() + "velmora.err").endsWith(": uncaught\r\n"));
}

TEST_F(ErrorReports, CrashFileIsExecutablePathWithErrExtensionAndOnlyAppended) {
    EXPECT_EQ(CrashFilePath(), sandbox.path("app/velmora.err"));
    // The extension is replaced, not added to: tool.bin gives tool.err.
    velmora::settings::setExecutablePath(sandbox.path("app/tool.bin"));
    EXPECT_EQ(CrashFilePath(), sandbox.path("app/tool.err"));
    AppendCrashLine("first");
    AppendCrashLine("second");
    const QStringList lines = QString::fromUtf8(sandbox.readFile("app/tool.err")).split("\r\n");
    // Two lines and the empty part after the last CR LF; a crash file that was overwritten would
    // give only two parts.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(": first"));
    EXPECT_TRUE(lines[1].endsWith(": second"));
}

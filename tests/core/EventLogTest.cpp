/*
 * Checks the event log: when tovrel.log is renamed, how a line is built and what the user sees
 * when writing fails. Each test prepares the folder, calls InitLog and then WriteLog, and reads
 * the files back. A fixed clock makes both the time in each line and the name of the rotated file
 * predictable. The clock and the log target are shared by the whole process, so TearDown resets
 * them.
 */
#include "core/diag/EventLog.h"
#include "core/Clock.h"
#include "core/diag/LogTime.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::diag;
using velmora::test::Sandbox;

namespace {

const QDateTime kNow(QDate(2014, 12, 14), QTime(9, 5, 3));

class EventLog : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::setClockSource([] { return kNow; });
        folder = sandbox.makeDir("settings/Log") + '/';
    }
    void TearDown() override {
        velmora::setClockSource({});
        InitLog(sandbox.path("unused/"), false);
    }
    QByteArray log() const { return sandbox.readFile("settings/Log/tovrel.log"); }
    // The name holds the date and hour of kNow but no minutes, so a second rotation within the
    // hour would need the same name.
    QString rotated() const { return folder + "tv20141214_09.log"; }

    Sandbox sandbox;
    QString folder;
};

} // namespace

// The limit is 513 * 1024 = 525,312 bytes: a log of 525,311 bytes goes on growing, one byte more
// and it is rotated.
TEST_F(EventLog, RotatesFromFiveHundredThirteenKibibytes) {
    const struct {
        qint64 size;
        bool rotates;
    } cases[] = {{524'288, false}, {525'311, false}, {525'312, true}, {600'000, true}};
    for (const auto& c : cases) {
        // The clock doesn't move between rounds, and a rotated file left by an earlier one would
        // block the next rotation.
        QFile::remove(rotated());
        const QByteArray old(c.size, 'x');
        sandbox.writeFile("settings/Log/tovrel.log", old);
        ASSERT_TRUE(InitLog(folder, true));
        WriteLog("Ev", "Src", "next");
        EXPECT_EQ(QFile::exists(rotated()), c.rotates) << c.size;
        if (c.rotates) {
            EXPECT_EQ(sandbox.readFile("settings/Log/tv20141214_09.log"), old);
            EXPECT_TRUE(log().endsWith("Ev ; Src ; next\r\n"));
            // Only the new line may be in the fresh log; the old content has moved.
            EXPECT_LT(log().size(), 100);
        } else {
            EXPECT_EQ(log().size(), c.size + log().mid(c.size).size());
            EXPECT_TRUE(log().startsWith(old));
        }
    }
}

// Neither file may lose data: the earlier rotation isn't overwritten, and the large log stays in
// place and takes the new line.
TEST_F(EventLog, ExistingRotatedFileOfTheSameHourLeavesTheLogGrowing) {
    sandbox.writeFile("settings/Log/tv20141214_09.log", "earlier rotation");
    const QByteArray old(525'312, 'x');
    sandbox.writeFile("settings/Log/tovrel.log", old);
    ASSERT_TRUE(InitLog(folder, true));
    WriteLog("Ev", "Src", "d");
    EXPECT_EQ(sandbox.readFile("settings/Log/tv20141214_09.log"), "earlier rotation");
    EXPECT_TRUE(log().startsWith(old));
    EXPECT_TRUE(log().endsWith("Ev ; Src ; d\r\n"));
}

// The old log is moved away and no new one is begun, so tovrel.log no longer exists.
TEST_F(EventLog, DisabledLogWritesNothingButStillRotates) {
    sandbox.writeFile("settings/Log/tovrel.log", QByteArray(525'312, 'x'));
    ASSERT_TRUE(InitLog(folder, false));
    WriteLog("Ev", "Src", "d");
    EXPECT_TRUE(QFile::exists(rotated()));
    EXPECT_FALSE(QFile::exists(folder + "tovrel.log"));
}

TEST_F(EventLog, OneLinePerCallWithRegionalTimeAndControlCharactersShownEscaped) {
    // SetUp has already made the folder, so it is removed to show that InitLog creates it.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(InitLog(folder, true)); // creates the folder
    WriteLog("Run enterprise", "MainForm", " {ab}; a ; b");
    WriteLog("E2", "S2", "line\r\nbreak");
    // A caption or a server's date that would set a terminal's title and clear its screen.
    WriteLog("AfterCheckUpdates", "Group\x07", "\x1b]0;title\x07\x1b[2J\x7f\u009b\u202eБаза");
    const QByteArray when = regionalDateTime(kNow).toUtf8();
    EXPECT_EQ(log(), when + ": Run enterprise ; MainForm ;  {ab}; a ; b\r\n" + when +
                         ": E2 ; S2 ; line\\x0d\\x0abreak\r\n" + when +
                         ": AfterCheckUpdates ; Group\\x07 ; "
                         "\\x1b]0;title\\x07\\x1b[2J\\x7f\\x9b\\u202eБаза\r\n");
}

// The locale is passed outright, so this result doesn't depend on the machine.
TEST_F(EventLog, RegionalTimeIsShortDateBlankLongTimeWithoutZone) {
    EXPECT_EQ(regionalDateTime(kNow, QLocale(QLocale::Russian, QLocale::Russia)),
              "14.12.2014 09:05:03");
}

// InitLog succeeds even though the folder is read-only; the failure shows up on writing. Two
// failed writes must give one message, not one each.
TEST_F(EventLog, UnwritableLogIsShownOnceUntilItWorksAgain) {
    velmora::test::ReadOnlyFolder readOnly(folder);
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    velmora::test::RecordingSink sink;
    ASSERT_TRUE(InitLog(folder, true));
    WriteLog("A", "S", "1");
    WriteLog("B", "S", "2");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].startsWith("Ошибка записи log-файла !\r\n"));
}

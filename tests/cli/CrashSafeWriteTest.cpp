#include "crash-writer/RewriteRounds.h"
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include "core/ini/IniFile.h"
#include "core/io/FileRead.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <random>

using velmora::ini::IniFile;
using velmora::test::Sandbox;

namespace {

constexpr int kKills = 24;

// What a file left behind holds: nothing, or one round of the writer.
struct Seen {
    bool present = false;
    int round = 0;
};

// Reads a file the writer left; an existing one must be readable and exactly what IniFile
// writes for its content (a torn tail or a mix of two rounds is not).
bool readWritten(const QString& path, IniFile* ini) {
    const velmora::io::FileBytes file = velmora::io::readFile(path);
    if (file.status == velmora::io::ReadStatus::Missing)
        return false;
    EXPECT_EQ(file.status, velmora::io::ReadStatus::Read) << path.toStdString();
    ini->parse(file.bytes);
    EXPECT_EQ(ini->toBytes(), file.bytes)
        << "not the writer's whole output: " << path.toStdString();
    return true;
}

// The settings file as one complete round: its number and its whole padding.
Seen checkSettings(const QString& path) {
    IniFile ini;
    if (!readWritten(path, &ini))
        return {};
    const int n = ini.readInteger("Default", "Round", -1);
    EXPECT_GT(n, 0) << "no round number in " << path.toStdString();
    EXPECT_EQ(ini.readString("Default", "Padding"), velmora::test::rewritePadding(n));
    return {true, n};
}

// The per-infobase file as one complete record of a round.
Seen checkRecord(const QString& path) {
    IniFile ini;
    if (!readWritten(path, &ini))
        return {};
    const QString id = velmora::test::kRewriteId;
    const QString mark = ini.readString(id, "CommandLine");
    const QRegularExpressionMatch m = QRegularExpression("round (\\d+)").match(mark);
    const int n = m.hasMatch() ? m.captured(1).toInt() : -1;
    EXPECT_GT(n, 0) << "no round mark in " << path.toStdString();
    EXPECT_EQ(mark, velmora::test::rewriteRoundMark(n));
    EXPECT_EQ(ini.readString(id, "BackupPath"), velmora::test::rewritePadding(n));
    EXPECT_EQ(ini.readString(id, "AppExe", "missing"), "") << "the record's last key is gone";
    return {true, n};
}

} // namespace

// The writer is killed with SIGKILL at random moments while it rewrites both files. Each file is
// then either the previous or the next complete version, never a mix or a torn tail, and the
// program still starts and reads its lists.
TEST(CrashSafeWrite, KilledWriterLeavesOldOrNewFileAndTheProgramStarts) {
    Sandbox box;
    velmora::test::CatalogueBuilder()
        .infobase("База", velmora::test::kRewriteId)
        .server("s", "r")
        .write(box, velmora::test::Generation::V83);
    QDir().mkpath(box.settingsFolder());
    const QString settings = box.settingsFolder() + "default.ini";
    const QString record = box.settingsFolder() + "ibases83.ini";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> announcements(0, 4);
    std::uniform_int_distribution<int> pause(0, 3000); // microseconds

    int lastSettings = 0, lastRecord = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess writer;
        writer.start(VELMORA_BIN_DIR "/velmora_crash_writer", {});
        ASSERT_TRUE(writer.waitForStarted(30000));
        // Let it finish one round first, so that both files exist and every kill lands amid
        // rewriting, not start-up; then aim at the start of one of the next few writes.
        bool roundDone = false;
        while (!roundDone) {
            ASSERT_TRUE(writer.canReadLine() || writer.waitForReadyRead(60000))
                << writer.readAllStandardError().constData();
            while (writer.canReadLine())
                roundDone = roundDone || writer.readLine().front() != 'w';
        }
        for (int writes = announcements(random); writes > 0; --writes) {
            while (!writer.canReadLine())
                ASSERT_TRUE(writer.waitForReadyRead(60000));
            writer.readLine();
        }
        QThread::usleep(pause(random));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(30000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit)
            << "the writer stopped by itself: " << writer.readAllStandardError().constData();

        const Seen s = checkSettings(settings);
        const Seen r = checkRecord(record);
        ASSERT_TRUE(s.present && r.present) << "after kill " << kill;
        if (::testing::Test::HasFailure())
            return;
        // Rounds only move forward: no kill brings back an older file.
        EXPECT_GE(s.round, lastSettings);
        EXPECT_GE(r.round, lastRecord);
        lastSettings = s.round;
        lastRecord = r.round;
    }

    const velmora::test::ProcessOutput list =
        velmora::test::runVelmora({"list", "--generation", "83", "--json"});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(velmora::test::kRewriteId)) << list.out.toStdString();
}

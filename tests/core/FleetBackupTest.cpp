// Saving every infobase of a list into one folder: going on after a failure, rotation that
// removes only catalogued archives of the same infobase, and the check that catches a damaged
// archive before it counts.
#include "core/backup/FleetBackup.h"
#include "core/Clock.h"
#include "core/backup/BackupCatalogue.h"
#include "core/backup/BackupOverview.h"
#include "core/backup/ZipSave.h"
#include "core/backup/ZipVerify.h"
#include "core/catalogue/TreeFill.h"
#include "core/diag/EventLog.h"
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace velmora::backup;

namespace {

// Both markers take the same number, so idOf(3) is 00000003-aaaa-bbbb-cccc-000000000003. Use
// single digits: a larger n makes the first and last groups too long.
QString idOf(int n) {
    return QStringLiteral("0000000%1-aaaa-bbbb-cccc-00000000000%1").arg(n);
}

// The seed shifts the numbers, so each infobase has content of its own: seed 1 starts with 1, 8,
// 15, seed 2 with 2, 9, 16. The same seed gives the same bytes again.
QByteArray databaseBytes(int seed) {
    QByteArray data;
    for (int i = 0; i < 20000; ++i)
        data += "запись " + QByteArray::number((i * 7 + seed) % 1013) + '\n';
    return data;
}

// Each test gets three infobases with real files and one on a server, in that order, so items[0]
// to items[2] are bases 1 to 3 and items[3] is the server.
class FleetBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        dest = sandbox.makeDir("backups");
        for (int n = 1; n <= 3; ++n) {
            const QString base = sandbox.makeDir(QStringLiteral("bases/База %1").arg(n));
            // The connection string names the folder, and the save has to find 1Cv8.1CD in it.
            // Moving this file away is how a test makes a save fail.
            sandbox.writeFile(QStringLiteral("bases/База %1/1Cv8.1CD").arg(n), databaseBytes(n));
            targets << FleetTarget{QStringLiteral("База %1").arg(n), idOf(n),
                                   "File=\"" + base + "\";"};
        }
        targets << FleetTarget{"Сервер", idOf(9), "Srvr=\"srv\";Ref=\"b\";"};
        ASSERT_TRUE(velmora::diag::InitLog(sandbox.makeDir("log") + '/', true));
    }
    // Clock and log are set through free functions and outlive the fixture object, so both are
    // reset here; otherwise the next test would inherit a fixed date and a log in a sandbox that
    // is gone.
    void TearDown() override {
        velmora::setClockSource({});
        velmora::diag::InitLog(sandbox.path("unused/"), false);
    }
    // Runs a whole backup as if it were 02:30 on the given day of March 2026, the time that ends
    // up in the archive names. A new FleetBackup is made each time, so what one run knows of
    // earlier ones must come from the destination folder. The prepare callback runs before start,
    // in time to connect to signals.
    QVector<FleetItem> runOn(int day, const FleetOptions& options,
                             const std::function<void(FleetBackup&)>& prepare = {}) {
        // The day is captured by value because the clock source stays set after this function has
        // returned.
        velmora::setClockSource([day] { return QDateTime(QDate(2026, 3, day), QTime(2, 30)); });
        FleetBackup fleet(options, targets);
        if (prepare)
            prepare(fleet);
        bool done = false;
        QObject::connect(&fleet, &FleetBackup::finished, [&] { done = true; });
        fleet.start();
        // A timeout is recorded but does not stop the function, as ASSERT needs a void return.
        // Callers therefore check the number of items before indexing.
        EXPECT_TRUE(velmora::test::waitFor([&] { return done; }));
        return fleet.items();
    }
    // Looks at the top level of dest only, so archives moved to a subfolder are not seen. The
    // dates are zero-padded with the year first, so sorting by name is sorting by time.
    QStringList archivesOf(int n) const {
        return QDir(dest).entryList({"arc_" + idOf(n) + "_83_*.zip"}, QDir::Files, QDir::Name);
    }

    velmora::test::Sandbox sandbox;
    QString dest;
    QVector<FleetTarget> targets;
};

} // namespace

TEST_F(FleetBackupTest, TargetsAreTheListedInfobasesEachOnce) {
    velmora::test::CatalogueBuilder()
        .infobase("Группа", "g") // no Connect line at all: still a group
        .infobase("Один", "1")
        .file("/a")
        .folder("/Группа")
        .infobase("Два", "2")
        .server("s", "r")
        .write(sandbox, velmora::test::Generation::V83);
    // No path is passed: the fill itself has to find the list that the builder has just written.
    const velmora::catalogue::FillResult filled = velmora::catalogue::FillGeneration(83, false);
    const QVector<FleetTarget> found = FleetTargets(filled.tree);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].id, "1");
    EXPECT_EQ(found[0].caption, "Один");
    EXPECT_EQ(found[1].id, "2");
    // The same id must give the same tag each time, and the slashes in it must not get through.
    EXPECT_EQ(FleetNameTag("../../etc"), FleetNameTag("../../etc"));
    EXPECT_FALSE(FleetNameTag("../../etc").contains('/'));
}

TEST_F(FleetBackupTest, FiveRunsKeepTheNewestThreeAndNeverAStrayFile) {
    // A file named like an archive that the catalogue does not list, and another program's file.
    const QString stray =
        sandbox.writeFile("backups/arc_" + idOf(1) + "_83_2026-01-01-02_30.zip", "not ours");
    const QString other = sandbox.writeFile("backups/notes.txt", "keep me");

    FleetOptions options;
    options.dest = dest;
    // For base 1 the run of day 4 removes day 1 and the run of day 5 removes day 2, leaving 3, 4
    // and 5. The stray file is dated January, so a rotation going by file names would take it
    // first.
    options.keep = 3;
    for (int day = 1; day <= 5; ++day) {
        if (day == 4) // base 2 cannot be read on day 4: nothing of it may go
            QFile::rename(sandbox.path("bases/База 2/1Cv8.1CD"), sandbox.path("bases/moved"));
        if (day == 5)
            QFile::rename(sandbox.path("bases/moved"), sandbox.path("bases/База 2/1Cv8.1CD"));
        const QVector<FleetItem> items = runOn(day, options);
        ASSERT_EQ(items.size(), 4);
        EXPECT_EQ(items[0].status, FleetStatus::Saved) << items[0].reason.toStdString();
        EXPECT_EQ(items[1].status, day == 4 ? FleetStatus::Failed : FleetStatus::Saved)
            << "day " << day << ": " << items[1].reason.toStdString();
        EXPECT_EQ(items[3].status, FleetStatus::Skipped);
        if (day == 4) {
            EXPECT_TRUE(items[1].removed.isEmpty()) << "a failed save removes nothing";
        }
        if (day == 5) {
            // Exactly one archive goes per run here; that of day 1 went the day before.
            EXPECT_EQ(items[0].removed,
                      QStringList({dest + "/arc_" + idOf(1) + "_83_2026-03-02-02_30.zip"}));
        }
    }
    for (int n = 1; n <= 3; ++n) {
        QStringList expected;
        for (const char* day : {"03", "04", "05"})
            if (!(n == 2 && QLatin1String(day) == QLatin1String("04")))
                expected << QStringLiteral("arc_%1_83_2026-03-%2-02_30.zip").arg(idOf(n), day);
        // Base 2 has no archive of day 4, so its newest three are 2, 3 and 5. Counting the failed
        // run as a copy would have cost it day 2.
        if (n == 2)
            expected.prepend(QStringLiteral("arc_%1_83_2026-03-02-02_30.zip").arg(idOf(n)));
        // January sorts before March, so the stray file comes first.
        if (n == 1)
            expected.prepend(QFileInfo(stray).fileName());
        EXPECT_EQ(archivesOf(n), expected) << "base " << n;
    }
    EXPECT_EQ(sandbox.readFile("backups/notes.txt"), "keep me");
    EXPECT_TRUE(QFileInfo::exists(other));

    const CatalogueRead read = ReadCatalogue(dest);
    ASSERT_EQ(read.state, CatalogueRead::Read);
    int good = 0, failed = 0;
    for (const CatalogueEntry& e : read.entries) {
        good += e.good();
        failed += e.outcome == ArchiveOutcome::Failed;
        EXPECT_NE(e.file, QFileInfo(stray).fileName());
    }
    // Three file infobases with three kept archives each.
    EXPECT_EQ(good, 9);
    EXPECT_EQ(failed, 1) << "the failure of day 4 is newer than the oldest kept archive";
    const QString log = QString::fromUtf8(sandbox.readFile("log/tovrel.log"));
    // Five runs over three file infobases make 15 saves, less the failed one of day 4.
    EXPECT_EQ(log.count("ZipFiles ; FormSave ; Сохранение завершено!"), 14);
    EXPECT_TRUE(log.contains("Сервер [" + idOf(9) + "]: пропущена, не файловая база"));

    QStringList problems;
    const QVector<CopyStatus> overview = BackupOverview(targets, {dest}, &problems);
    ASSERT_EQ(overview.size(), 4);
    // The folder holds four matching files for base 1, but the stray one does not count as a copy.
    EXPECT_EQ(overview[0].goodCopies, 3);
    EXPECT_EQ(overview[0].newest.file, "arc_" + idOf(1) + "_83_2026-03-05-02_30.zip");
    EXPECT_FALSE(overview[3].hasNewest) << "the server infobase has no copy";
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(FleetBackupTest, TheCheckCatchesADamagedArchiveAndKeepsItApart) {
    FleetOptions options;
    options.dest = dest;
    options.verify = true;
    options.keep = 1;
    const QVector<FleetItem> items = runOn(1, options, [&](FleetBackup& fleet) {
        // The second archive is damaged on the disk after it was written.
        QObject::connect(
            &fleet, &FleetBackup::checking, &fleet,
            [](const QString& archive) {
                if (!archive.contains(idOf(2)))
                    return;
                // The direct connection runs this inside the signal, and the file is closed when
                // the lambda returns, so the damage is on the disk before the check goes on to
                // read the archive.
                QFile f(archive);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                // Overwriting in the middle leaves the beginning and the end of the archive as
                // they were.
                f.seek(f.size() / 2);
                f.write(QByteArray(64, '\x55'));
            },
            Qt::DirectConnection);
    });
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].status, FleetStatus::Saved);
    EXPECT_TRUE(items[0].verified);
    EXPECT_EQ(items[1].status, FleetStatus::Failed);
    EXPECT_TRUE(items[1].reason.contains("не прошёл проверку")) << items[1].reason.toStdString();
    const QString apart = dest + "/Повреждённые/arc_" + idOf(2) + "_83_2026-03-01-02_30.zip";
    EXPECT_EQ(items[1].file, apart);
    EXPECT_TRUE(QFileInfo(apart).isFile());
    // Empty means that the archive was moved out of the way and not just copied.
    EXPECT_TRUE(archivesOf(2).isEmpty());
    EXPECT_EQ(items[2].status, FleetStatus::Saved) << "the run goes on after a failure";

    const CatalogueRead read = ReadCatalogue(dest);
    ASSERT_EQ(read.state, CatalogueRead::Read);
    // Three entries for four targets: the damaged archive is recorded, the skipped server infobase
    // is not.
    ASSERT_EQ(read.entries.size(), 3);
    EXPECT_EQ(read.entries[1].outcome, ArchiveOutcome::Damaged);
    // The catalogue stores the path relative to the destination, subfolder included.
    EXPECT_EQ(read.entries[1].file, "Повреждённые/arc_" + idOf(2) + "_83_2026-03-01-02_30.zip");
    EXPECT_TRUE(read.entries[0].verified);

    // The next good save of that infobase rotates with keep 1, but never the damaged archive.
    EXPECT_EQ(runOn(2, options)[1].status, FleetStatus::Saved);
    EXPECT_TRUE(QFileInfo(apart).isFile());
    QStringList problems;
    const QVector<CopyStatus> overview = BackupOverview(targets, {dest}, &problems);
    // Two archives of base 2 are on the disk by now, and only the one of day 2 is a good copy.
    EXPECT_EQ(overview[1].goodCopies, 1);
}

TEST(ZipVerifyTest, ReadsBackLikeUnzipTest) {
    velmora::test::Sandbox sandbox;
    const QString source = sandbox.writeFile("1Cv8.1CD", databaseBytes(5));
    const QString good = sandbox.path("good.zip");
    const std::atomic<bool> never{false};
    const ZipSaveResult saved = saveZip(source, good, never);
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    // Passing the checksum from the save ties the check to this very archive; with nullptr the
    // archive is judged by itself.
    const ZipCheck check = verifyZip(good, never, &saved.crc);
    EXPECT_TRUE(check.ok()) << check.error.toStdString();
    EXPECT_EQ(check.crc, saved.crc);
    EXPECT_EQ(check.entries, 1);

    // The damage is done to copies, since the last case below needs the good archive unchanged.
    QFile::copy(good, sandbox.path("flipped.zip"));
    {
        // The block closes the file, so the changed bytes are written out before verifyZip opens
        // it.
        QFile f(sandbox.path("flipped.zip"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 3);
        f.write(QByteArray(32, '\xAA'));
    }
    QFile::copy(good, sandbox.path("cut.zip"));
    // A ZIP keeps its central directory at the end, so half the file has lost it.
    QFile(sandbox.path("cut.zip")).resize(QFileInfo(good).size() / 2);
    sandbox.writeFile("empty.zip", "");
    // Flipping the lowest bit gives a value that is sure to differ, whatever the checksum is.
    const quint32 otherCrc = saved.crc ^ 1u;
    // The first three must be caught without an expected checksum. The last is an intact archive,
    // and only the comparison can tell that it is not the one expected.
    const struct {
        const char* what;
        QString file;
        const quint32* crc;
    } damaged[] = {
        {"bytes changed inside", sandbox.path("flipped.zip"), nullptr},
        {"cut short", sandbox.path("cut.zip"), nullptr},
        {"empty", sandbox.path("empty.zip"), nullptr},
        {"another archive in its place", good, &otherCrc},
    };
    for (const auto& d : damaged) {
        const ZipCheck c = verifyZip(d.file, never, d.crc);
        EXPECT_EQ(c.status, ZipCheck::Damaged) << d.what;
        EXPECT_FALSE(c.error.isEmpty()) << d.what;
    }
}

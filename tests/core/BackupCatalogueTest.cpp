// The backup catalogue: written whole and read back, a broken file kept aside with a note, a
// newer one left alone, and the end of every save or unload recorded by the runner itself.
#include "core/backup/BackupCatalogue.h"
#include "core/Clock.h"
#include "core/backup/RunRecord.h"
#include "core/backup/ServiceRun.h"
#include "core/diag/EventLog.h"
#include "support/FakePlatform.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace velmora::backup;

namespace {

const QString kId = "4b3bd3d6-9b6e-4b6f-8b8c-0123456789ab";

// Builds an entry that starts at 02:00:05 on the given day of March 2026 and ends 75 seconds
// later, at 02:01:20. The quotes in the caption have to be escaped in JSON. Only a saved archive
// gets a size and a checksum; any other outcome gets a reason instead.
CatalogueEntry entry(const QString& file, int day, ArchiveOutcome outcome = ArchiveOutcome::Saved) {
    CatalogueEntry e;
    e.file = file;
    e.id = kId;
    e.caption = "Бухгалтерия \"главная\"";
    e.kind = "ZIP";
    e.generation = 83;
    e.started = QDateTime(QDate(2026, 3, day), QTime(2, 0, 5));
    e.ended = e.started.addSecs(75);
    e.outcome = outcome;
    if (outcome == ArchiveOutcome::Saved) {
        // Larger than 32 bits can hold, so a size narrowed on the way to JSON and back would be
        // noticed.
        e.size = 123456789012LL;
        e.hasCrc = true;
        // Begins with a zero digit, so the written form must be padded to eight digits.
        e.crc = 0x0badf00d;
    } else {
        e.reason = "Не удалось записать архив: нет места на устройстве.";
    }
    return e;
}

// Files of a folder other than the catalogue's lock.
QStringList filesOf(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // The lock file stays in the folder after recording, so it is left out of the count.
    names.removeAll(QString::fromLatin1(kCatalogueLockName));
    return names;
}

// Each test gets its own sandbox and backup folder, and a clock stopped at 2026-03-20 04:05:06.
// File names and end times taken from that clock can therefore be compared as exact text.
class BackupCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::setClockSource([] { return QDateTime(QDate(2026, 3, 20), QTime(4, 5, 6)); });
        folder = sandbox.makeDir("backups");
    }
    // The clock source is shared by the whole process, so it is cleared here to keep the stopped
    // time out of later tests.
    void TearDown() override { velmora::setClockSource({}); }

    velmora::test::Sandbox sandbox;
    QString folder;
};

} // namespace

TEST_F(BackupCatalogueTest, EntriesAreWrittenWholeAndReadBack) {
    QStringList notes;
    const CatalogueEntry saved = entry("arc83_2026-03-01-02_00.zip", 1);
    const CatalogueEntry failed = entry("arc83_2026-03-02-02_00.zip", 2, ArchiveOutcome::Failed);
    ASSERT_TRUE(RecordInCatalogue(folder, saved, &notes));
    ASSERT_TRUE(RecordInCatalogue(folder, failed, &notes));
    EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
    EXPECT_EQ(filesOf(folder), QStringList({kCatalogueName})) << "no temporary file is left";

    const CatalogueRead read = ReadCatalogue(folder);
    // Fatal checks come first, because the entries are read by index below.
    ASSERT_EQ(read.state, CatalogueRead::Read) << read.error.toStdString();
    ASSERT_EQ(read.entries.size(), 2);
    const CatalogueEntry& a = read.entries[0];
    EXPECT_EQ(a.file, saved.file);
    EXPECT_EQ(a.id, kId);
    EXPECT_EQ(a.caption, saved.caption);
    EXPECT_EQ(a.kind, "ZIP");
    EXPECT_EQ(a.generation, 83);
    EXPECT_EQ(a.started, saved.started);
    EXPECT_EQ(a.ended, saved.ended);
    EXPECT_EQ(a.size, 123456789012LL);
    EXPECT_TRUE(a.hasCrc);
    EXPECT_EQ(a.crc, 0x0badf00du);
    EXPECT_EQ(a.outcome, ArchiveOutcome::Saved);
    const CatalogueEntry& b = read.entries[1];
    EXPECT_EQ(b.outcome, ArchiveOutcome::Failed);
    EXPECT_FALSE(b.hasCrc);
    // The failed entry never set a size, and it reads back as -1, which keeps an unknown size
    // apart from an empty archive.
    EXPECT_EQ(b.size, -1);
    EXPECT_EQ(b.reason, failed.reason);
    // The checksum is stored as text in hexadecimal, with its leading zero kept.
    EXPECT_TRUE(QString::fromUtf8(sandbox.readFile("backups/velmora-backups.json"))
                    .contains("\"crc32\": \"0badf00d\""));

    // A second save of the same minute replaced the file: its entry replaces the old one.
    CatalogueEntry again = entry("arc83_2026-03-01-02_00.zip", 1);
    again.size = 7;
    ASSERT_TRUE(RecordInCatalogue(folder, again, &notes));
    const CatalogueRead after = ReadCatalogue(folder);
    ASSERT_EQ(after.entries.size(), 2);
    // The replaced entry does not keep its place: the old one is removed and the new one added at
    // the end, so the failed entry moves up to index 0.
    EXPECT_EQ(after.entries[0].file, failed.file);
    EXPECT_EQ(after.entries[1].size, 7);
    // Recording also remembers the folder, so it can be found later without being named.
    EXPECT_TRUE(KnownCatalogueFolders().contains(QDir::cleanPath(folder)));

    // A save of that name that failed left the file as it was: the good entry stays.
    ASSERT_TRUE(RecordInCatalogue(
        folder, entry("arc83_2026-03-01-02_00.zip", 1, ArchiveOutcome::Cancelled), &notes));
    const CatalogueRead last = ReadCatalogue(folder);
    // The list is now the failed entry, the good one of size 7 and the cancelled one. Two entries
    // may share a file name when the later one did not succeed.
    ASSERT_EQ(last.entries.size(), 3);
    EXPECT_TRUE(last.entries[1].good());
    EXPECT_EQ(last.entries[2].outcome, ArchiveOutcome::Cancelled);
}

TEST_F(BackupCatalogueTest, ABrokenCatalogueIsKeptAsideAndSaidSo) {
    // A valid text that the cases damage one at a time, so each of those is refused for its own
    // fault alone.
    const QByteArray good = CatalogueText({entry("a.zip", 1)});
    // The cases go from unreadable text to valid JSON with wrong content. The second needs its
    // explicit length of 9, since its first byte is zero and would end a plain string. The entry
    // pointing to ../a.zip is refused because an archive's name must stay inside the catalogue's
    // folder.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut short", good.left(good.size() / 2)},
        {"not JSON", QByteArray("\x00\x01garbage", 9)},
        {"another program's JSON", R"({"archives": []})"},
        {"an entry without its file", QByteArray(good).replace("\"file\"", "\"fil\"")},
        {"an entry that leaves the folder", QByteArray(good).replace("a.zip", "../a.zip")},
        {"an unknown outcome", QByteArray(good).replace("\"saved\"", "\"kept\"")},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a folder of its own, broken1 to broken6, because the stopped clock would
        // give the files set aside the same name in a shared one.
        const QString dir = sandbox.makeDir("broken" + QString::number(++round));
        sandbox.writeFile("broken" + QString::number(round) + "/velmora-backups.json", c.bytes);
        EXPECT_EQ(ReadCatalogue(dir).state, CatalogueRead::Broken);

        QStringList notes;
        // Recording succeeds in spite of the damage: the broken file is renamed, a new catalogue
        // is begun, and a single note tells what happened.
        ASSERT_TRUE(RecordInCatalogue(dir, entry("b.zip", 2), &notes));
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].contains("повреждён")) << notes[0].toStdString();
        // The suffix is the stopped clock's time, 2026-03-20 04:05:06.
        const QString aside = dir + "/velmora-backups.json.broken-20260320-040506";
        EXPECT_TRUE(notes[0].contains(aside)) << notes[0].toStdString();
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes) << "the broken file is kept as it was";
        const CatalogueRead fresh = ReadCatalogue(dir);
        ASSERT_EQ(fresh.state, CatalogueRead::Read);
        // Nothing is carried over from the damaged file, not even entries that could still be
        // read; the new catalogue holds just b.zip.
        ASSERT_EQ(fresh.entries.size(), 1);
        EXPECT_EQ(fresh.entries[0].file, "b.zip");
    }

    // A second broken file within the same second gets a name of its own.
    const QString dir = sandbox.makeDir("broken1");
    // broken1 already holds a file set aside at this same clock time, so the new one must take the
    // suffix -2 and not overwrite the first.
    sandbox.writeFile("broken1/velmora-backups.json", "{");
    QStringList notes;
    ASSERT_TRUE(RecordInCatalogue(dir, entry("c.zip", 3), &notes));
    EXPECT_TRUE(QFileInfo::exists(dir + "/velmora-backups.json.broken-20260320-040506-2"));
}

TEST_F(BackupCatalogueTest, ANewerCatalogueIsNeverOverwritten) {
    // The format is recognised but the version is higher, so this counts as a newer catalogue and
    // not as a broken one.
    const QByteArray newer = R"({"format": "velmora-backups", "version": 2, "archives": []})";
    sandbox.writeFile("backups/velmora-backups.json", newer);
    QStringList notes;
    // Unlike a broken catalogue, this one makes recording fail: the entry is not stored, and the
    // note is the sign of it.
    EXPECT_FALSE(RecordInCatalogue(folder, entry("a.zip", 1), &notes));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains("более новой версией"));
    EXPECT_EQ(sandbox.readFile("backups/velmora-backups.json"), newer);
    // Nothing was set aside and no temporary file remains beside the untouched catalogue.
    EXPECT_EQ(filesOf(folder), QStringList({kCatalogueName}));
}

// Runs the real ServiceRun against a fake platform program, in the order archive, unload, test and
// configuration save. Nothing here calls RecordInCatalogue, so the entries read at the end can
// only come from the runner.
TEST_F(BackupCatalogueTest, TheRunnerRecordsEverySaveAndUnloadButNotATest) {
    velmora::test::FakePlatform fake{sandbox.platformRoot(), sandbox.path("fake.log")};
    fake.install("1cv8/x86_64/8.3.20.1/1cv8");
    const QString base = sandbox.makeDir("bases/Склад");
    sandbox.writeFile("bases/Склад/1Cv8.1CD", QByteArray(300000, 'x'));
    ASSERT_TRUE(velmora::diag::InitLog(sandbox.makeDir("log") + '/', true));

    // Runs one service to its end and returns its outcome. If the wait gives up, the expectation
    // fails and a default outcome is returned, so the caller still has something to check.
    const auto run = [&](ServiceMode mode) {
        RunRequest r;
        r.mode = mode;
        r.prefix = mode == ServiceMode::Zip ? "arc" : "d";
        r.code = "83";
        r.ibPath = base;
        r.ibConnect = "File=\"" + base + "\";";
        r.id = kId;
        r.caption = "Склад";
        r.folderText = folder;
        ServiceRun service(r);
        // Empty until the finished signal arrives, which tells a run still going from one that
        // ended badly.
        std::optional<RunOutcome> outcome;
        // Connected before start(), so an outcome reported during the start itself is not lost.
        QObject::connect(&service, &ServiceRun::finished,
                         [&](const RunOutcome& o) { outcome = o; });
        service.start();
        EXPECT_TRUE(velmora::test::waitFor([&] { return outcome.has_value(); }));
        return outcome.value_or(RunOutcome{});
    };
    const RunOutcome zip = run(ServiceMode::Zip);
    ASSERT_TRUE(zip.ok) << zip.text.toStdString();
    EXPECT_TRUE(zip.catalogueNotes.isEmpty());
    ASSERT_TRUE(run(ServiceMode::Dump).ok);
    ASSERT_TRUE(run(ServiceMode::Test).ok);
    // Makes the fake platform program exit with 1, so the last run fails. The variable belongs to
    // the whole process and is removed right after the run.
    qputenv("FAKE1C_EXIT", "1");
    // Moves the clock on to 04:06:00, so the failed run falls in a later minute than the three
    // before it.
    velmora::setClockSource([] { return QDateTime(QDate(2026, 3, 20), QTime(4, 6, 0)); });
    const RunOutcome cf = run(ServiceMode::SaveConfig);
    qunsetenv("FAKE1C_EXIT");
    velmora::diag::InitLog(sandbox.path("unused/"), false);
    EXPECT_FALSE(cf.ok);

    const CatalogueRead read = ReadCatalogue(folder);
    ASSERT_EQ(read.state, CatalogueRead::Read);
    // Four runs leave three entries, in the order they ended: ZIP, DT and CF.
    ASSERT_EQ(read.entries.size(), 3) << "a test makes no archive";
    const CatalogueEntry& z = read.entries[0];
    // The name joins the prefix arc, the code 83 and the stopped clock's date and minute.
    EXPECT_EQ(z.file, "arc83_2026-03-20-04_05.zip");
    EXPECT_EQ(z.kind, "ZIP");
    EXPECT_EQ(z.id, kId);
    EXPECT_EQ(z.caption, "Склад");
    EXPECT_EQ(z.outcome, ArchiveOutcome::Saved);
    // The recorded size is compared with the file on disk, so it has to be that of the finished
    // archive.
    EXPECT_EQ(z.size, QFileInfo(folder + "/" + z.file).size());
    EXPECT_TRUE(z.hasCrc);
    // The catalogue and the outcome handed to the caller must carry the same checksum.
    EXPECT_EQ(z.crc, zip.crc);
    // The clock stands still during the run, so the end time is exactly the stopped moment.
    EXPECT_EQ(z.ended, QDateTime(QDate(2026, 3, 20), QTime(4, 5, 6)));
    EXPECT_EQ(read.entries[1].kind, "DT");
    EXPECT_EQ(read.entries[1].outcome, ArchiveOutcome::Saved);
    // An unload is recorded as saved without a checksum; of these runs the ZIP alone has one.
    EXPECT_FALSE(read.entries[1].hasCrc);
    EXPECT_EQ(read.entries[2].kind, "CF");
    // A run that failed is recorded too, so the catalogue shows the attempt and not only the
    // successes.
    EXPECT_EQ(read.entries[2].outcome, ArchiveOutcome::Failed);
}

// Recording reads the catalogue, adds an entry and writes the whole file again. Two writers that
// both read before either wrote would lose one of the entries, so that sequence has to run under
// the lock.
TEST_F(BackupCatalogueTest, WritersAtTheSameTimeLoseNoEntry) {
    // Each writer has a descriptor of its own on the lock file, as separate programs have.
    constexpr int kWriters = 6;
    constexpr int kEach = 15;
    std::vector<std::unique_ptr<QThread>> writers;
    // The writer's number is captured by value, because the loop changes it while threads are
    // being made. It goes into the file name, as in w2-7.zip, so no entry replaces another.
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back(QThread::create([this, w] {
            for (int i = 0; i < kEach; ++i) {
                QStringList notes;
                EXPECT_TRUE(RecordInCatalogue(
                    folder, entry(QStringLiteral("w%1-%2.zip").arg(w).arg(i), 1), &notes))
                    << notes.join('\n').toStdString();
            }
        }));
    // All threads are started before the first wait; waiting in the same loop would run them one
    // after another and test nothing.
    for (auto& t : writers)
        t->start();
    for (auto& t : writers)
        t->wait();
    const CatalogueRead read = ReadCatalogue(folder);
    ASSERT_EQ(read.state, CatalogueRead::Read);
    // 6 writers with 15 entries each must leave 90; a smaller count means that one writer
    // overwrote another's entry.
    EXPECT_EQ(read.entries.size(), kWriters * kEach);
    // No temporary file and no catalogue set aside as broken: no writer read a half-written file.
    EXPECT_EQ(filesOf(folder), QStringList({kCatalogueName}));
}

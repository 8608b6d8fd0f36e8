// The report of the filled trees in a sandbox: each infobase once, with the fill's sizes and
// states, its newest good copy, its last update check, and the reasons it needs care.
#include "core/attention/InfobaseReport.h"
#include "core/backup/BackupOverview.h"
#include "core/catalogue/LastRunDate.h"
#include "core/catalogue/TreeFill.h"
#include "core/updates/UpdateInfo.h"
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

using namespace velmora::attention;
using velmora::backup::CopyStatus;
using velmora::catalogue::FillResult;
using velmora::settings::AttentionSettings;
using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::Sandbox;

namespace {

// Each id doubles as the name of a cache folder and as the id of a copy, so the tree entry, the
// cache size and the backup of an infobase meet only if the same constant is used for all three.
const QString kFile = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kServer = "aaaaaaaa-0000-0000-0000-000000000002";
const QString kGone = "aaaaaaaa-0000-0000-0000-000000000003";
const QString kWeb = "aaaaaaaa-0000-0000-0000-000000000004";
// Ends with a slash because the id of an infobase is appended directly to it.
const QString kCache = "~/.1cv8/1C/1cv8/";

// Hands out a pointer into the report, valid only while the report lives and its rows stay
// unchanged. An absent id gives null, so callers assert before they read. Only the first match is
// found, so a repeated row would go unseen here and has to be caught by the row count.
const ReportRow* rowOf(const InfobaseReport& report, const QString& id) {
    for (const ReportRow& r : report.rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Keeps the order of the reasons, so the comparisons below check their sequence as well as their
// presence.
QVector<AttentionKind> kinds(const ReportRow& row) {
    QVector<AttentionKind> out;
    for (const AttentionReason& r : row.reasons)
        out << r.kind;
    return out;
}

} // namespace

TEST(InfobaseReport, RowsCarryTheFillsFiguresAndTheirReasons) {
    Sandbox box;
    // One moment serves the last start, the copy and the report, so their ages are one and two
    // days however long the test takes.
    const QDateTime now = QDateTime::currentDateTime();
    box.writeFile("bases/acc/1Cv8.1CD", QByteArray(4096, 'x'));
    box.writeFile(kCache + kFile + "/f.bin", QByteArray(300, 'x'));
    // Nobody holds this empty file open, yet its presence is what the InUse reason of the server
    // row rests on. Being empty, it adds nothing to the cache total.
    box.writeFile(kCache + kServer + "/1Cv8.lck", "");
    box.writeFile(box.settingsFolder() + "Upd/UpdInfo_Acc.txt", "Version=3.0.2.1\r\n");
    const QString started = velmora::catalogue::FormatLastRunDate(now.addDays(-1));
    CatalogueBuilder()
        .group("Отдел", "g")
        .infobase("Бухгалтерия", kFile)
        .file(box.path("bases/acc"))
        .folder("/Отдел")
        .setting("LastRunDate", started)
        .setting("ConfigID", "Acc")
        .setting("Version", "3.0.1.1")
        .infobase("Склад", kServer)
        .server("srv", "stock")
        .infobase("Пропавшая", kGone)
        .file(box.path("gone"))
        .infobase("Облако", kWeb)
        .connect("ws=\"http://h/b\";")
        // The same infobase listed twice is reported once.
        .infobase("Бухгалтерия", kFile)
        .file(box.path("bases/acc"))
        .folder("/Отдел")
        .write(box, Generation::V83);
    // Checks that the answer was written where the update code looks for it. With another path the
    // row would count as never checked, and the failure further down would point at the wrong
    // place.
    ASSERT_EQ(box.path(box.settingsFolder() + "Upd/UpdInfo_Acc.txt"),
              velmora::updates::UpdateInfoFileName("Acc"));

    std::vector<FillResult> fills;
    // The fill gets only the generation number and reads everything else from disk, so the tree,
    // caches and database have to be written before this call.
    fills.push_back(velmora::catalogue::FillGeneration(83));
    CopyStatus copy;
    // Only the file infobase gets a copy; the other three show what its absence means for each
    // kind.
    copy.id = kFile;
    copy.hasNewest = true;
    copy.goodCopies = 1;
    copy.newest.kind = "ZIP";
    copy.newest.size = 1000;
    copy.newest.ended = now.addDays(-2);
    copy.newestPath = "/copies/a.zip";
    const InfobaseReport report = MakeInfobaseReport(fills, {copy}, AttentionSettings{}, now);

    // Five entries were written with four different ids, so the repeated one must have been
    // merged.
    ASSERT_EQ(report.rows.size(), 4);
    const ReportRow* file = rowOf(report, kFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->generation, 83);
    EXPECT_EQ(file->group, "/Отдел");
    EXPECT_EQ(file->kind, InfobaseKind::File);
    EXPECT_EQ(file->databaseSize, 4096);
    EXPECT_EQ(file->cacheSize, 300);
    // Compared by day only, so the check does not depend on how much of the time the stored text
    // keeps.
    EXPECT_EQ(file->lastStart.date(), now.addDays(-1).date());
    EXPECT_TRUE(file->hasBackup);
    EXPECT_EQ(file->lastBackupPath, "/copies/a.zip");
    EXPECT_EQ(file->update.state, UpdateState::NewRelease);
    EXPECT_EQ(file->update.newVersion, "3.0.2.1");
    // A start one day ago and a copy two days ago are recent enough under the default settings,
    // which leaves the update as the sole reason.
    EXPECT_EQ(kinds(*file), QVector<AttentionKind>{AttentionKind::NewRelease});

    const ReportRow* server = rowOf(report, kServer);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->kind, InfobaseKind::Server);
    // A server database has no file to measure, and -1 says so. It differs from the 0 of a file
    // infobase whose folder is gone.
    EXPECT_EQ(server->databaseSize, -1);
    EXPECT_EQ(server->update.state, UpdateState::NotWatched);
    EXPECT_EQ(kinds(*server), (QVector<AttentionKind>{AttentionKind::InUse, AttentionKind::NoBackup,
                                                      AttentionKind::NeverStarted}));

    const ReportRow* gone = rowOf(report, kGone);
    ASSERT_TRUE(gone);
    // The missing folder counts as a file infobase of size 0, and the reason FolderMissing tells
    // it from an empty one.
    EXPECT_EQ(gone->databaseSize, 0);
    EXPECT_EQ(kinds(*gone),
              (QVector<AttentionKind>{AttentionKind::FolderMissing, AttentionKind::NoBackup,
                                      AttentionKind::NeverStarted}));

    const ReportRow* web = rowOf(report, kWeb);
    ASSERT_TRUE(web);
    EXPECT_EQ(web->kind, InfobaseKind::Web);
    // No copy exists for this infobase either, but a web connection is not blamed for that, unlike
    // the server row above.
    EXPECT_EQ(kinds(*web), QVector<AttentionKind>{AttentionKind::NeverStarted});

    EXPECT_EQ(report.needCare(), 4);
    // The -1 of the server row must stay out of the sum; simply adding it would give 4095.
    EXPECT_EQ(report.databaseTotal(), 4096);
    EXPECT_EQ(report.cacheTotal(), 300);
}

TEST(InfobaseReport, LargestRowsAreTheLargestFirstWithoutEmptyOnes) {
    InfobaseReport report;
    // The caption is the row's index at the time it is added, so the sizes 5, 0, 9, 7, -1, 9 get
    // the captions "0" to "5" and the two nines can be told apart.
    for (const qint64 size : {5, 0, 9, 7, -1, 9}) {
        ReportRow r;
        r.databaseSize = size;
        r.caption = QString::number(report.rows.size());
        report.rows << r;
    }
    const auto largest = LargestRows(
        report, [](const ReportRow& r) { return r.databaseSize; }, 3);
    ASSERT_EQ(largest.size(), 3);
    EXPECT_EQ(largest[0]->caption, "2");
    EXPECT_EQ(largest[1]->caption, "5") << "equal sizes keep the report's order";
    EXPECT_EQ(largest[2]->caption, "3");
    // A limit above the number of usable rows is no error: of six rows the 0 and the -1 drop out
    // and four remain.
    EXPECT_EQ(LargestRows(
                  report, [](const ReportRow& r) { return r.databaseSize; }, 10)
                  .size(),
              4);
}

// Server and web keywords are recognised in different letter cases, and a value needs no quotes.
// An unknown text falls through to Other instead of failing.
TEST(InfobaseReport, KindsOfConnections) {
    EXPECT_EQ(KindOfConnection("File=\"/srv/b\";"), InfobaseKind::File);
    EXPECT_EQ(KindOfConnection("Srvr=\"s\";Ref=\"r\";"), InfobaseKind::Server);
    EXPECT_EQ(KindOfConnection("srvr=s;Ref=r;"), InfobaseKind::Server);
    EXPECT_EQ(KindOfConnection("ws=\"http://h/b\";"), InfobaseKind::Web);
    EXPECT_EQ(KindOfConnection("WS=\"http://h/b\";"), InfobaseKind::Web);
    EXPECT_EQ(KindOfConnection("something"), InfobaseKind::Other);
    EXPECT_EQ(KindOfConnection("file=/lower"), InfobaseKind::Other)
        << "only the exact \"File=\" is a file infobase, as the tree decides";
}

namespace {

// One stored answer against one infobase: what the infobase says about itself, what the last check
// left on disk, and what must be concluded from the two.
struct UpdateCase {
    const char* name;
    QString configId;
    QString version;
    const char* stored; // nullptr: no check has stored anything
    UpdateState state;
    QString newVersion;
};

class LastUpdateStates : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(LastUpdateStates, ComeFromTheStoredAnswer) {
    Sandbox box;
    const UpdateCase& c = GetParam();
    // An empty string still writes a file, so "checked, but with an empty answer" and "never
    // checked" are different cases.
    if (c.stored)
        box.writeFile(box.settingsFolder() + "Upd/UpdInfo_Acc.txt", c.stored);
    const UpdateStatus s = LastUpdateStatus(c.configId, c.version);
    EXPECT_EQ(s.state, c.state) << UpdateStatusText(s).toStdString();
    EXPECT_EQ(s.newVersion, c.newVersion);
    // The check time depends only on whether an answer was stored; even an empty or malformed one
    // counts as a check.
    EXPECT_EQ(s.checked.isValid(), c.stored != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    InfobaseReport, LastUpdateStates,
    ::testing::Values(
        UpdateCase{"NoConfigId", " ", "3.0.1.1", nullptr, UpdateState::NotWatched, ""},
        UpdateCase{"NeverChecked", "Acc", "3.0.1.1", nullptr, UpdateState::NotChecked, ""},
        UpdateCase{"Newer", "Acc", "3.0.1.1", "Version=3.0.2.1\r\n", UpdateState::NewRelease,
                   "3.0.2.1"},
        UpdateCase{"Same", "Acc", "3.0.2.1", "Version=3.0.2.1\r\n", UpdateState::Current,
                   "3.0.2.1"},
        UpdateCase{"Older", "Acc", "3.0.3.1", "Version=3.0.2.1\r\n", UpdateState::Current,
                   "3.0.2.1"},
        UpdateCase{"EmptyAnswer", "Acc", "3.0.1.1", "", UpdateState::Unknown, ""},
        UpdateCase{"BadFormat", "Acc", "3.0.1.1", "Version=3.0\r\n", UpdateState::Unknown, "3.0"},
        UpdateCase{"NoOwnVersion", "Acc", "", "Version=3.0.2.1\r\n", UpdateState::Unknown,
                   "3.0.2.1"}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

} // namespace

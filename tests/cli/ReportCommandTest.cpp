// velmora report run as a program in a sandbox: its figures are those of "velmora list", its
// limits and copies come from their files, the HTML file is written whole or not at all.
#include "core/backup/BackupCatalogue.h"
#include "core/catalogue/LastRunDate.h"
#include "support/CatalogueBuilder.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>

using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::runVelmora;
using velmora::test::Sandbox;

namespace {

const QString kCache = "~/.1cv8/1C/1cv8/";

// Pads n with zeros to twelve decimal digits, so guid(7) ends in "-000000000007". The number alone
// therefore identifies an infobase throughout these tests.
QString guid(int n) {
    return QStringLiteral("bbbbbbbb-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// A few infobases of every kind and state in the 8.3 and 8.1 lists.
void writeLists(const Sandbox& box) {
    const QString started =
        velmora::catalogue::FormatLastRunDate(QDateTime::currentDateTime().addDays(-3));
    CatalogueBuilder b83;
    b83.group("Отдел", "g");
    for (int i = 1; i <= 4; ++i) {
        // Sizes grow with i, for example 3000 bytes of database and 300 of cache for infobase 3,
        // so figures attached to the wrong row cannot match by chance.
        box.writeFile(QStringLiteral("bases/b%1/1Cv8.1CD").arg(i), QByteArray(i * 1000, 'x'));
        box.writeFile(kCache + guid(i) + "/f.bin", QByteArray(i * 100, 'x'));
        // Odd numbers go into the group and even ones to the root, which gives the group
        // comparison both cases.
        b83.infobase(QStringLiteral("Файловая %1").arg(i), guid(i))
            .file(box.path(QStringLiteral("bases/b%1").arg(i)))
            .folder(i % 2 ? "/Отдел" : "/");
        // Infobases 3 and 4 have a last start and 1 and 2 have none, so a missing date is compared
        // as well.
        if (i > 2)
            b83.setting("LastRunDate", started);
    }
    // An empty lock file in the cache folder is the one sign of use set up here; the "in use"
    // checks rest on it.
    box.writeFile(kCache + guid(5) + "/1Cv8.lck", "");
    b83.infobase("Сервер", guid(5)).server("srv", "ref");
    // The folder is never created, which gives the missing-folder state.
    b83.infobase("Нет папки", guid(6)).file(box.path("gone"));
    // Holds a raw escape character, so that the text table can be checked for showing it escaped.
    b83.infobase("Веб \x1b[31m", guid(7)).connect("ws=\"http://h/b\";");
    b83.write(box, Generation::V83);
    box.writeFile("bases/old/1Cv8.1CD", QByteArray(777, 'x'));
    CatalogueBuilder()
        .infobase("Старая", guid(8))
        .file(box.path("bases/old"))
        .line("Version", "8.1")
        .write(box, Generation::V81);
}

// Broken JSON is recorded as a failure but does not stop the caller, which goes on with an empty
// object. EXPECT is needed because gtest's ASSERT macros cannot be used in a function that returns
// a value.
QJsonObject json(const QString& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return doc.object();
}

// Every infobase record below the list roots of "velmora list --json", with its picture.
void eachListed(const QJsonArray& generations,
                const std::function<void(int, const QJsonObject&, int)>& visit) {
    // A std::function rather than a plain lambda, because the body has to call itself by name to
    // go down into groups.
    std::function<void(int, const QJsonArray&)> walk = [&](int generation,
                                                           const QJsonArray& nodes) {
        for (const QJsonValue& n : nodes) {
            const QJsonObject rec = n["record"].toObject();
            // Nodes without a connection string, such as groups, are not reported, but the walk
            // still goes down into their children.
            if (!rec.isEmpty() && !rec["CONNECT"].toString().isEmpty())
                visit(generation, rec, n["picture"].toInt());
            walk(generation, n["children"].toArray());
        }
    };
    // Only the second top-level node of each generation is walked, starting at its children.
    for (const QJsonValue& g : generations)
        walk(g["generation"].toInt(), g["nodes"].toArray().at(1)["children"].toArray());
}

QStringList kindsOf(const QJsonObject& row) {
    QStringList kinds;
    for (const QJsonValue& r : row["attention"].toArray())
        kinds << r["kind"].toString();
    return kinds;
}

} // namespace

TEST(ReportCommand, FiguresAreThoseOfTheList) {
    Sandbox box;
    writeLists(box);
    const auto listed = runVelmora({"list", "--json"});
    const auto reported = runVelmora({"report", "--json"});
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    ASSERT_EQ(reported.code, 0) << reported.err.toStdString();
    EXPECT_TRUE(reported.out.startsWith("{\"made\": ")) << "keys in the documented order";
    const QJsonObject report = json(reported.out);
    QHash<QString, QJsonObject> rows;
    for (const QJsonValue& r : report["infobases"].toArray())
        rows.insert(r["id"].toString(), r.toObject());
    // The hash is keyed by ID, so two rows for one infobase would merge into one. The separate
    // check of "count" catches a report that names an infobase twice.
    EXPECT_EQ(rows.size(), 8);
    EXPECT_EQ(report["count"].toInt(), 8);

    int compared = 0;
    eachListed(QJsonDocument::fromJson(listed.out.toUtf8()).array(),
               [&](int generation, const QJsonObject& rec, int picture) {
                   // Adds the infobase's ID to each failure below; without it a failure inside the
                   // walk would not say which record it came from.
                   SCOPED_TRACE(rec["DBID"].toString().toStdString());
                   const QJsonObject row = rows.value(rec["DBID"].toString());
                   // A failed ASSERT leaves only this lambda and the walk continues. The record
                   // then goes uncounted, so the total of compared ones falls short as well.
                   ASSERT_FALSE(row.isEmpty());
                   // The shared list of 8.2 and 8.3 shows the entry in both trees; the report
                   // names it once, as 8.3's.
                   if (row["generation"].toInt() != generation)
                       return;
                   const qint64 base = rec["BASESIZE"].toInteger();
                   // A negative size in the list means that there is no figure, and the report has
                   // to say null there instead of a number.
                   if (base < 0)
                       EXPECT_TRUE(row["databaseSize"].isNull());
                   else
                       EXPECT_EQ(row["databaseSize"].toInteger(), base);
                   EXPECT_EQ(row["cacheSize"].toInteger(), rec["CASHESIZE"].toInteger());
                   // Compared as JSON values, so the type has to agree as well as the content.
                   EXPECT_EQ(row["lastStart"], rec["LASTDATE"]);
                   EXPECT_EQ(row["group"].toString(), rec["DBFolder"].toString());
                   // Picture 3 in the list corresponds to the reason "inUse" and picture 4 to
                   // "folderMissing". Each is checked in both directions, so a reason without its
                   // picture fails too.
                   EXPECT_EQ(kindsOf(row).contains("inUse"), picture == 3);
                   EXPECT_EQ(kindsOf(row).contains("folderMissing"), picture == 4);
                   ++compared;
               });
    // Without this count a walk that visited nothing would pass, since the comparisons run only
    // inside the callback.
    EXPECT_EQ(compared, 8);

    qint64 databases = 0, caches = 0;
    for (const QJsonObject& row : rows) {
        // A null size reads as 0, so infobases without a figure add nothing to the expected total.
        databases += std::max<qint64>(row["databaseSize"].toInteger(), 0);
        caches += row["cacheSize"].toInteger();
    }
    EXPECT_EQ(report["databaseTotal"].toInteger(), databases);
    EXPECT_EQ(report["cacheTotal"].toInteger(), caches);
    EXPECT_EQ(rows.value(guid(5))["kind"].toString(), "server");
    EXPECT_EQ(rows.value(guid(7))["kind"].toString(), "web");
    EXPECT_EQ(rows.value(guid(8))["generation"].toInt(), 81);
}

TEST(ReportCommand, LimitsAndCopiesComeFromTheirFiles) {
    Sandbox box;
    // Both limits are set low enough for the small data below to fall on either side: 2 MiB of
    // cache exceeds 1 MB, and a copy five days old exceeds three days while one from yesterday
    // does not.
    velmora::test::writeDefaultIni(box, "[Attention]\nCacheLimitMB=1\nBackupAgeDays=3\n");
    box.writeFile("bases/a/1Cv8.1CD", QByteArray(10, 'x'));
    box.writeFile(kCache + guid(1) + "/big.bin", QByteArray(2 * 1024 * 1024, 'x'));
    box.writeFile("bases/b/1Cv8.1CD", QByteArray(10, 'x'));
    const QString started = velmora::catalogue::FormatLastRunDate(QDateTime::currentDateTime());
    CatalogueBuilder()
        .infobase("Большой кэш", guid(1))
        .file(box.path("bases/a"))
        .setting("LastRunDate", started)
        .infobase("Свежая копия", guid(2))
        .file(box.path("bases/b"))
        .setting("LastRunDate", started)
        .write(box, Generation::V83);
    const QString copies = box.makeDir("copies");
    const QDateTime now = QDateTime::currentDateTime();
    for (int n : {1, 2}) {
        velmora::backup::CatalogueEntry e;
        e.file = QStringLiteral("arc%1.zip").arg(n);
        e.id = guid(n);
        e.kind = "ZIP";
        e.generation = 83;
        // Infobase 1 gets a copy that ended five days ago and infobase 2 one from a day ago. The
        // current seconds are taken off, so 10:15:42 becomes 10:15:00.
        e.ended = now.addDays(n == 1 ? -5 : -1).addSecs(-now.time().second());
        e.started = e.ended.addSecs(-60);
        // Equals the length of the "PK.." written as the archive below, so the record and the file
        // agree.
        e.size = 4;
        e.outcome = velmora::backup::ArchiveOutcome::Saved;
        box.writeFile(copies + "/" + e.file, "PK..");
        QStringList notes;
        ASSERT_TRUE(velmora::backup::RecordInCatalogue(copies, e, &notes))
            << notes.join(' ').toStdString();
    }
    // No argument of the command names the folder with the copies; the report finds it through
    // what is remembered here.
    velmora::backup::RememberCatalogueFolder(copies);

    const auto r = runVelmora({"report", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject report = json(r.out);
    EXPECT_EQ(report["cacheLimitMB"].toInt(), 1);
    EXPECT_EQ(report["backupAgeDays"].toInt(), 3);
    const QJsonArray rows = report["infobases"].toArray();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject big = rows[0].toObject();
    EXPECT_EQ(big["id"].toString(), guid(1));
    // The comparison includes the order of the reasons, and the next check relies on it when it
    // takes the backup text from index 1.
    EXPECT_EQ(kindsOf(big), QStringList({"largeCache", "oldBackup"}));
    EXPECT_EQ(big["attention"][1]["text"].toString(), "нет хорошей копии за последние 3 дн.");
    EXPECT_EQ(big["lastGoodBackup"]["file"].toString(), copies + "/arc1.zip");
    EXPECT_EQ(big["lastGoodBackup"]["kind"].toString(), "ZIP");
    const QJsonObject fresh = rows[1].toObject();
    EXPECT_TRUE(kindsOf(fresh).isEmpty()) << r.out.toStdString();
    // Infobase 2 differs in having a small cache and a recent copy, so it must not be counted.
    EXPECT_EQ(report["needCare"].toInt(), 1);
    EXPECT_EQ(fresh["update"]["state"].toString(), "notWatched");
}

TEST(ReportCommand, TextTableShowsEveryInfobaseWithItsReasons) {
    Sandbox box;
    writeLists(box);
    const auto r = runVelmora({"report"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Состояние информационных баз на ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Баз: 8, требуют внимания: 8"));
    for (const char* caption : {"Файловая 1", "Сервер", "Нет папки", "Старая"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_TRUE(r.out.contains("Веб \\x1b[31m")) << "control characters are shown escaped";
    EXPECT_FALSE(r.out.contains('\x1b'));
    EXPECT_TRUE(r.out.contains("    ! база сейчас используется\n"));
    EXPECT_TRUE(r.out.contains("    ! нет каталога базы\n"));
}

TEST(ReportCommand, HtmlIsWrittenWholeOrTheOldFileStays) {
    Sandbox box;
    writeLists(box);
    const QString folder = box.makeDir("out");
    const QString file = folder + "/report.html";
    const auto written = runVelmora({"report", "--html", file});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    // Standard output carries the path and nothing else, which lets a script use it directly.
    EXPECT_EQ(written.out, file + "\n");
    const QByteArray page = box.readFile(file);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_EQ(page.count("<tr class=\"row"), 8);

    // Replaces the finished page with a short marker, so that an untouched file can be told from
    // one written again.
    box.writeFile(file, "old report");
    // The folder refuses writes, not just the file, so creating a temporary file beside the report
    // fails too. The guard has to be in place before the second run.
    velmora::test::ReadOnlyFolder readOnly(folder);
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder refuse writes";
    const auto failed = runVelmora({"report", "--html", file});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.startsWith("Не удалось записать отчет в файл " + file + ": "))
        << failed.err.toStdString();
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(box.readFile(file), "old report");
}

TEST(ReportCommand, UsageErrors) {
    Sandbox box;
    const auto both = runVelmora({"report", "--json", "--html", "r.html"});
    EXPECT_EQ(both.code, 2);
    EXPECT_TRUE(both.err.startsWith("Укажите либо --json, либо --html ФАЙЛ."))
        << both.err.toStdString();
    const auto noFile = runVelmora({"report", "--html"});
    EXPECT_EQ(noFile.code, 2);
    EXPECT_TRUE(noFile.err.startsWith("Не указан файл отчета.")) << noFile.err.toStdString();
    const auto help = runVelmora({"--help"});
    EXPECT_TRUE(help.out.contains("velmora report [--json | --html ФАЙЛ]"))
        << help.out.toStdString();
}

TEST(ReportCommand, PasswordsInConnectionStringsAreMasked) {
    Sandbox box;
    CatalogueBuilder()
        .infobase("Srv", guid(1))
        .connect("Srvr=\"s\";Ref=\"r\";Usr=\"u\";Pwd=\"sec;ret\";")
        .write(box, Generation::V83);
    // JSON and text are read from standard output, while the HTML form prints only its path and is
    // therefore checked in the file further down.
    for (const QStringList& args : {QStringList{"report", "--json"}, QStringList{"report"}}) {
        const auto r = runVelmora(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("sec;ret")) << r.out.toStdString();
    }
    const auto html = runVelmora({"report", "--html", box.path("r.html")});
    ASSERT_EQ(html.code, 0) << html.err.toStdString();
    EXPECT_FALSE(box.readFile("r.html").contains("sec;ret"));
    // The mask has to be present: the connection string is still reported, with the password
    // replaced rather than the whole string left out.
    EXPECT_TRUE(
        json(runVelmora({"report", "--json"}).out)["infobases"][0]["connect"].toString().contains(
            "******"));
}

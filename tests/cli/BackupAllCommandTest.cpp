// velmora backup --all and velmora backups: a sandbox of several file infobases saved by one
// command, the summary and exit code, the catalogue, and what the catalogue answers.
#include "core/backup/BackupCatalogue.h"
#include "core/params/PasswordProtection.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/HeldFile.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using velmora::test::FakePlatform;
using velmora::test::ProcessOutput;

namespace {

// Both places take the same digit: idOf(2) is 10000002-aaaa-bbbb-cccc-000000000002. Only one-digit
// numbers keep the usual 8-4-4-4-12 shape.
QString idOf(int n) {
    return QStringLiteral("1000000%1-aaaa-bbbb-cccc-00000000000%1").arg(n);
}

// Each test gets a fresh sandbox with four file infobases and one server infobase in the list of
// generation 83, and runs the velmora program on it as a separate process.
class BackupAllCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        out = sandbox.makeDir("out");
        velmora::test::CatalogueBuilder list;
        for (int n = 1; n <= kBases; ++n) {
            const QString base = sandbox.makeDir(QStringLiteral("bases/База %1").arg(n));
            QByteArray data;
            // Line i of base n holds i * n % 997, so the bases differ in content: at i = 500 the
            // first has 500, the second 1000 % 997 = 3.
            for (int i = 0; i < 5000; ++i)
                data += "строка " + QByteArray::number(i * n % 997) + '\n';
            sandbox.writeFile(QStringLiteral("bases/База %1/1Cv8.1CD").arg(n), data);
            list.infobase(QStringLiteral("База %1").arg(n), idOf(n)).file(base);
        }
        // The server infobase has no database file to archive, so --zip has to skip it. Its number
        // 9 stays clear of 1 to kBases, and it brings the total in the summaries to 5.
        list.infobase("Склад", idOf(9)).server("srv", "store");
        list.write(sandbox, velmora::test::Generation::V83);
        fake.install("1cv8/x86_64/8.3.20.1/1cv8");
    }
    ProcessOutput velmora(const QStringList& args) { return velmora::test::runVelmora(args); }
    QString eventLog() const {
        return QString::fromUtf8(sandbox.readFile("~/.config/1CVelmora/Log/tovrel.log"));
    }

    static constexpr int kBases = 4;
    // Must stay before fake, whose initialiser asks the sandbox for its paths.
    velmora::test::Sandbox sandbox;
    FakePlatform fake{sandbox.platformRoot(), sandbox.path("fake.log")};
    QString out;
};

} // namespace

// Follows one run through everything it leaves behind: the printed summary, the archives, the
// catalogue in the destination, the event log, and then the answers of the backups command.
TEST_F(BackupAllCommandTest, OneCommandSavesEveryFileInfobase) {
    const ProcessOutput o = velmora({"backup", "--all", "--zip", "--dest", out, "--verify"});
    ASSERT_EQ(o.code, 0) << o.out.toStdString() << o.err.toStdString();
    EXPECT_TRUE(o.err.isEmpty()) << "no progress when stderr is no terminal: "
                                 << o.err.toStdString();
    // The two-argument arg() fills %2 and %3 in one pass, so a percent sign in the folder's path
    // cannot be taken for a place marker. The id is part of the archive's name, which keeps
    // archives of different bases apart.
    for (int n = 1; n <= kBases; ++n)
        EXPECT_TRUE(o.out.contains(
            QStringLiteral("Сохранено: База %1 [%2]: %3/arc_%2_83_").arg(n).arg(idOf(n), out)))
            << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("проверен"));
    EXPECT_TRUE(o.out.contains("Пропущено: Склад [" + idOf(9) + "]: не файловая база"));
    EXPECT_TRUE(o.out.contains("Итого: сохранено 4 из 5, не сохранено 0, пропущено 1; объём "))
        << o.out.toStdString();

    // An outside unzip tests each archive, so the check does not lean on the program's own reader.
    // The machine running the tests needs that tool.
    const QStringList archives = QDir(out).entryList({"*.zip"}, QDir::Files);
    EXPECT_EQ(archives.size(), kBases);
    for (const QString& zip : archives) {
        QProcess unzip;
        unzip.start("unzip", {"-tq", QDir(out).filePath(zip)});
        ASSERT_TRUE(unzip.waitForFinished(60000));
        EXPECT_EQ(unzip.exitCode(), 0) << zip.toStdString();
    }
    const velmora::backup::CatalogueRead read = velmora::backup::ReadCatalogue(out);
    // Stops here if the catalogue was not read; the checks on its entries would mean nothing
    // without it.
    ASSERT_EQ(read.state, velmora::backup::CatalogueRead::Read);
    ASSERT_EQ(read.entries.size(), kBases);
    for (const auto& e : read.entries) {
        EXPECT_TRUE(e.good());
        EXPECT_TRUE(e.verified);
        EXPECT_TRUE(e.hasCrc);
        EXPECT_EQ(e.size, QFileInfo(QDir(out).filePath(e.file)).size());
    }
    const QString log = eventLog();
    EXPECT_EQ(log.count("ZipFiles ; FormSave ;  Архивация "), kBases);
    EXPECT_EQ(log.count("ZipFiles ; FormSave ; Сохранение завершено!"), kBases);
    EXPECT_TRUE(log.contains("сохранено 4, не сохранено 0, пропущено 1"));

    // What the catalogue now says: every file infobase has a copy, the server one none.
    ProcessOutput list = velmora({"backups", "--json"});
    EXPECT_EQ(list.code, 1) << "one infobase has no good copy";
    const QJsonArray rows = QJsonDocument::fromJson(list.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), kBases + 1) << list.out.toStdString();
    for (const QJsonValue& row : rows) {
        const QJsonObject r = row.toObject();
        const bool server = r["id"].toString() == idOf(9);
        // The newest copy must be null for the server infobase and for no other row.
        EXPECT_EQ(r["newest"].isNull(), server) << r["id"].toString().toStdString();
        if (!server) {
            EXPECT_EQ(r["goodCopies"].toInt(), 1);
            EXPECT_EQ(r["newest"].toObject()["kind"].toString(), "ZIP");
            EXPECT_TRUE(r["newest"].toObject()["verified"].toBool());
        }
    }
    list = velmora({"backups"});
    EXPECT_TRUE(list.out.contains("Нет ни одной хорошей копии (1):\n  Склад [" + idOf(9) + "]"))
        << list.out.toStdString();
    // The exit code covers only the infobase asked for: 0 here, though the full list gave 1
    // because of the server one.
    list = velmora({"backups", "--id", idOf(2)});
    EXPECT_EQ(list.code, 0);
    EXPECT_TRUE(list.out.startsWith("База 2 [" + idOf(2) + "]: последняя копия "))
        << list.out.toStdString();
}

// The database file goes but its folder stays, so База 3 fails during the run. The others must
// still be saved: 3 saved, 1 failed and 1 skipped make the 5 of the summary.
TEST_F(BackupAllCommandTest, AFailureIsSummedUpAndGivesExitOne) {
    QFile::remove(sandbox.path("bases/База 3/1Cv8.1CD"));
    const ProcessOutput o = velmora({"backup", "--all", "--zip", "--dest", out});
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.out.contains("Итого: сохранено 3 из 5, не сохранено 1, пропущено 1"))
        << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("Не сохранены:\n  База 3 [" + idOf(3) + "]: "));
    EXPECT_EQ(QDir(out).entryList({"*.zip"}, QDir::Files).size(), 3);
}

// A run that saves nothing must give exit code 1 even when nothing failed. The list for 81 holds
// just one server infobase, and the four bases of 83 must not enter its total of 1. The second run
// names a destination folder that was not made.
TEST_F(BackupAllCommandTest, NothingToSaveIsNoSuccess) {
    velmora::test::CatalogueBuilder()
        .infobase("Склад", idOf(8))
        .server("srv", "store")
        .write(sandbox, velmora::test::Generation::V81);
    ProcessOutput o = velmora({"backup", "--all", "--generation", "81", "--zip", "--dest", out});
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.out.contains("Итого: сохранено 0 из 1, не сохранено 0, пропущено 1"));
    EXPECT_TRUE(o.err.contains("Ни одна база не сохранена")) << o.err.toStdString();
    o = velmora({"backup", "--all", "--generation", "82", "--zip", "--dest", sandbox.path("no")});
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains("Каталог не найден!"));
}

// With --all the credentials can come only from each infobase's stored parameters, since one user
// name or password from the command line would be applied to all of them.
TEST_F(BackupAllCommandTest, UnloadsRunThePlatformWithStoredCredentialsOnly) {
    ASSERT_TRUE(velmora::test::writeInfobaseSettings(
        sandbox.settingsFolder(), 83, idOf(9),
        {"UserName=Иванов", "UserPassword=" + velmora::params::ProtectPassword("тайна")}));
    // This setting makes База 1 skipped with a reason. A skip is no failure, so the run still ends
    // with 0.
    ASSERT_TRUE(velmora::test::writeInfobaseSettings(sandbox.settingsFolder(), 83, idOf(1),
                                                     {"CheckRequire=1"}));
    const ProcessOutput o = velmora({"backup", "--all", "--dt", "--dest", out});
    ASSERT_EQ(o.code, 0) << o.out.toStdString() << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("Пропущено: База 1 [" + idOf(1) + "]: в параметрах базы указано"));
    const auto runs = fake.runs();
    // Equals kBases only by coincidence: База 1 drops out, but the server infobase, skipped by
    // --zip, can be unloaded through the platform.
    ASSERT_EQ(runs.size(), kBases); // three file infobases and the server one
    // The server infobase was written last to the list, so its run is expected last. The stored
    // password reaches the platform in plain form, but must not appear in the event log.
    EXPECT_TRUE(runs.last().argv.contains("/NИванов"));
    EXPECT_TRUE(runs.last().argv.contains("/Pтайна"));
    EXPECT_FALSE(eventLog().contains("тайна"));
    EXPECT_EQ(QDir(out).entryList({"*.dt"}, QDir::Files).size(), kBases);

    // Wrong combinations of options, each with a fragment its error message must contain. They
    // give exit code 2, apart from the 1 of a save that failed. The last two show that --keep and
    // --verify are refused for a single infobase.
    const struct {
        QStringList args;
        const char* message;
    } refused[] = {
        {{"--all", "--dt", "--dest", out, "--password-stdin"}, "сохранённых параметров"},
        {{"--all", "--dt", "--dest", out, "--user", "x"}, "сохранённых параметров"},
        {{"--all", "--test", "--dest", out}, "Тестирование не выполняется"},
        {{"--all", "--zip"}, "Не указан каталог сохранения"},
        {{"--all", "--zip", "--dest", out, "--keep", "0"}, "--keep"},
        {{"--all", "--dest", out}, "Укажите одно из: --zip, --dt, --cf."},
        {{"--id", idOf(2), "--zip", "--keep", "3"}, "только вместе с --all"},
        {{"--id", idOf(2), "--zip", "--verify"}, "только вместе с --all"},
    };
    for (const auto& r : refused) {
        const ProcessOutput bad = velmora(QStringList("backup") + r.args);
        EXPECT_EQ(bad.code, 2) << r.args.join(' ').toStdString();
        EXPECT_TRUE(bad.err.contains(QString::fromUtf8(r.message))) << bad.err.toStdString();
    }
}

// One run of a service operation against the stand-in platform: the command it starts, the
// event-log lines, the outcome by the files the platform wrote, and the runs that cannot start.
#include "core/backup/ServiceRun.h"
#include "LaunchTestSupport.h"
#include "core/Clock.h"
#include "core/diag/EventLog.h"
#include "support/FakePlatform.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <optional>

using namespace velmora::backup;
using velmora::test::FakePlatform;
using velmora::test::FakeRun;

namespace {

const QString kId = "4b3bd3d6-9b6e-4b6f-8b8c-0123456789ab";
const QString kStamp = "2026-03-04-05_06";

class ServiceRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::setClockSource([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        base = sandbox.makeDir("bases/Бухгалтерия");
        out = sandbox.makeDir("out") + '/';
        exe = fake.install("1cv8/x86_64/8.3.20.1/1cv8");
        logFolder = sandbox.makeDir("log") + '/';
        ASSERT_TRUE(velmora::diag::InitLog(logFolder, true));
    }
    void TearDown() override {
        velmora::setClockSource({});
        velmora::diag::InitLog(sandbox.path("unused/"), false);
    }
    RunRequest request(ServiceMode mode, const QString& connect) const {
        RunRequest r;
        r.mode = mode;
        r.prefix = "d";
        r.code = "83";
        r.ibPath = base;
        r.ibConnect = connect;
        r.id = kId;
        r.folderText = " " + out + " ";
        return r;
    }
    RunOutcome run(const RunRequest& r) {
        ServiceRun service(r);
        std::optional<RunOutcome> outcome;
        QStringList waited;
        QObject::connect(&service, &ServiceRun::waiting,
                         [&](const QString& output) { waited << output; });
        QObject::connect(&service, &ServiceRun::finished,
                         [&](const RunOutcome& o) { outcome = o; });
        service.start();
        EXPECT_TRUE(service.running());
        EXPECT_TRUE(velmora::test::waitFor([&] { return outcome.has_value(); }));
        EXPECT_FALSE(service.running());
        EXPECT_EQ(waited, QStringList({service.files().output}));
        return outcome.value_or(RunOutcome{});
    }
    QStringList logLines() const {
        QStringList lines;
        for (const QString& l : QString::fromUtf8(sandbox.readFile("log/tovrel.log"))
                                    .split("\r\n", Qt::SkipEmptyParts))
            lines << l.section(": ", 1); // without the time
        return lines;
    }

    velmora::test::Sandbox sandbox;
    FakePlatform fake{sandbox.platformRoot(), sandbox.path("fake.log")};
    QString base;
    QString out;
    QString exe;
    QString logFolder;
};

} // namespace

TEST_F(ServiceRunTest, UnloadsDataAndLogsBothSteps) {
    RunRequest r = request(ServiceMode::Dump, "File=\"" + base + "\";");
    r.login = "Иванов";
    r.password = "тайна";
    const RunOutcome o = run(r);
    const QString dt = out + "d83_" + kStamp + ".dt";
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.text, "Сохранение завершено!\r\n" + dt);
    const QVector<FakeRun> runs = fake.runs();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].argv, QStringList({exe, "config", "/F" + base, "/NИванов", "/Pтайна",
                                         "/DumpIB", dt, "/Out", out + "d83_" + kStamp + ".log"}));
    EXPECT_TRUE(QFileInfo(dt).isFile());
    EXPECT_EQ(logLines(),
              QStringList({"V8DumpData ; FormSave ;  ConnectLine =  /F\"" + base + "\" ",
                           "V8DumpData ; FormSave ;  Сохранение завершено! " + dt}));
    EXPECT_FALSE(sandbox.readFile("log/tovrel.log").contains("тайна"));
}

TEST_F(ServiceRunTest, TestAndRepairSucceedsByItsResultFile) {
    const RunOutcome o = run(request(ServiceMode::Test, R"(Srvr="srv";Ref="b";Pwd="секрет";)"));
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.text, "Тестирование завершено!\r\n");
    EXPECT_TRUE(QFileInfo(out + "Test83d_" + kStamp + ".log").isFile());
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(
        lines[0],
        R"(V8Test ; FormSave ;  ConnectLine =  /IBConnectionString "Srvr=""srv"";Ref=""b"";Pwd=""******"";" )");
    EXPECT_EQ(lines[1], "V8Test ; FormSave ; Тестирование завершено! ");
}

TEST_F(ServiceRunTest, FailuresByWhatThePlatformLeft) {
    // The platform ends with an error and writes no unload.
    qputenv("FAKE1C_EXIT", "1");
    RunOutcome o = run(request(ServiceMode::SaveConfig, "File=\"" + base + "\";"));
    qunsetenv("FAKE1C_EXIT");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, "Данные не сохранены!");
    EXPECT_EQ(logLines().last(), "V8SaveConfig ; FormSave ;  Данные не сохранены! ");

    // A file of the same name from an earlier run of the same minute is no success.
    sandbox.writeFile("out/d83_" + kStamp + ".cf", "earlier");
    qputenv("FAKE1C_EXIT", "1");
    o = run(request(ServiceMode::SaveConfig, "File=\"" + base + "\";"));
    qunsetenv("FAKE1C_EXIT");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(sandbox.readFile("out/d83_" + kStamp + ".cf"), "earlier");
}

TEST_F(ServiceRunTest, NothingStartsWithoutPlatformOrFolder) {
    RunRequest noFolder = request(ServiceMode::Dump, "File=\"" + base + "\";");
    noFolder.folderText = sandbox.path("missing");
    RunOutcome o = run(noFolder);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, "Данные не сохранены!\r\nКаталог не найден!\r\n" + sandbox.path("missing/"));

    QFile::remove(exe);
    o = run(request(ServiceMode::Test, "File=\"" + base + "\";"));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, "Тестирование не выполнено!\r\nНе найдена установленная платформа "
                      "1С:Предприятия.");
    EXPECT_TRUE(fake.runs().isEmpty());
    // Both attempts are in the event log with their outcome.
    EXPECT_EQ(logLines().size(), 4);
}

TEST_F(ServiceRunTest, RequestFromTheRunnerList) {
    sandbox.writeFile("~/.1cv8/1C/1cv82/" + kId + "/def.usr", "\xEF\xBB\xBF{\"Последний\"}\r\n");
    const RunRequest r = RequestFromParams(
        {"Mode=CF", "Prefix=p", "v8Version=82", "Title=T", "IBName=N", "IBPath=/b",
         "IBConnect=File=\"/b\";", "DestPath=/d/", "UserName=", "UserPassword=", "ID=" + kId});
    EXPECT_EQ(r.mode, ServiceMode::SaveConfig);
    EXPECT_EQ(r.prefix, "p");
    EXPECT_EQ(r.code, "82");
    EXPECT_EQ(r.ibPath, "/b");
    EXPECT_EQ(r.ibConnect, "File=\"/b\";");
    EXPECT_EQ(r.folderText, "/d/");
    EXPECT_EQ(r.id, kId);
    EXPECT_EQ(r.login, "Последний") << "a blank user is the infobase's last user";
    EXPECT_EQ(RequestFromParams({"Mode=DT", "UserName=u", "UserPassword=p"}).password, "p");
}

TEST_F(ServiceRunTest, ZipSavesTheDatabaseFileWithProgress) {
    QByteArray data;
    for (int i = 0; i < 200000; ++i)
        data += QByteArray::number(i) + " запись\n";
    sandbox.writeFile("bases/Бухгалтерия/1Cv8.1CD", data);
    RunRequest r = request(ServiceMode::Zip, QString());
    r.prefix = "arc";
    ServiceRun service(r);
    std::optional<RunOutcome> outcome;
    qint64 lastDone = 0;
    qint64 lastTotal = 0;
    QObject::connect(&service, &ServiceRun::progress, [&](qint64 done, qint64 total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    });
    QObject::connect(&service, &ServiceRun::finished, [&](const RunOutcome& o) { outcome = o; });
    service.start();
    ASSERT_TRUE(velmora::test::waitFor([&] { return outcome.has_value(); }));
    const QString zip = out + "arc83_" + kStamp + ".zip";
    EXPECT_TRUE(outcome->ok) << outcome->text.toStdString();
    EXPECT_EQ(outcome->text, "Сохранение завершено!\r\n" + zip);
    EXPECT_TRUE(QFileInfo(zip).isFile());
    EXPECT_EQ(lastTotal, data.size());
    EXPECT_EQ(lastDone, data.size());
    EXPECT_EQ(logLines(), QStringList({"ZipFiles ; FormSave ;  Архивация " + base + "/1Cv8.1CD",
                                       "ZipFiles ; FormSave ; Сохранение завершено!" + zip}));
    QProcess unzip;
    unzip.start("unzip", {"-p", zip, "1Cv8.1CD"});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_TRUE(unzip.readAllStandardOutput() == data);
}

TEST_F(ServiceRunTest, ZipCancelledOrUnreadableLeavesTheEarlierArchive) {
    sandbox.writeFile("bases/Бухгалтерия/1Cv8.1CD", QByteArray(32 * 1024 * 1024, 'x'));
    const QString zip = out + "arc83_" + kStamp + ".zip";
    sandbox.writeFile("out/arc83_" + kStamp + ".zip", "earlier archive");
    RunRequest r = request(ServiceMode::Zip, QString());
    r.prefix = "arc";
    {
        ServiceRun service(r);
        std::optional<RunOutcome> outcome;
        QObject::connect(&service, &ServiceRun::finished,
                         [&](const RunOutcome& o) { outcome = o; });
        service.start();
        service.cancel();
        ASSERT_TRUE(velmora::test::waitFor([&] { return outcome.has_value(); }));
        EXPECT_FALSE(outcome->ok);
        EXPECT_TRUE(outcome->cancelled);
        EXPECT_EQ(outcome->text, "Данные не сохранены!\r\nСохранение прервано пользователем.");
    }
    EXPECT_EQ(sandbox.readFile("out/arc83_" + kStamp + ".zip"), "earlier archive");
    // Beside the earlier archive only the backup catalogue, which records the cancel.
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              QStringList({"arc83_" + kStamp + ".zip", "velmora-backups.json"}));

    QFile::remove(base + "/1Cv8.1CD");
    const RunOutcome o = run(r);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.text.startsWith("Данные не сохранены!\r\n")) << o.text.toStdString();
    EXPECT_GT(o.text.size(), QString("Данные не сохранены!\r\n").size()) << "the reason follows";
    EXPECT_EQ(sandbox.readFile("out/arc83_" + kStamp + ".zip"), "earlier archive");
    EXPECT_TRUE(logLines().last().startsWith("ZipFiles ; FormSave ; Данные не сохранены! "));
}

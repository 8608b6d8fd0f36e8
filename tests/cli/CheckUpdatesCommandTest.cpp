/*
 * Runs the built velmora program with check-updates and compares its exit code, output, log and
 * HTTP requests with the expected ones. SetUp fills a sandbox with four infobases, points the
 * settings at an HTTP server in the test's own process and prepares one answer there. run() then
 * starts the program and keeps this process's event loop turning until it exits, so that the
 * server can reply meanwhile. A test that needs another answer sets it before calling run().
 */
#include "core/ini/IniFile.h"
#include "support/CatalogueBuilder.h"
#include "support/LoopbackHttpServer.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The four ids cover the outcomes of a check: kAcc has a newer release on the server, kTrade has
// no answer prepared there, kNoId has an empty ConfigID and kIdle is not marked for checking.
const QString kAcc = "11111111-aaaa-bbbb-cccc-000000000001";
const QString kTrade = "22222222-aaaa-bbbb-cccc-000000000002";
const QString kNoId = "33333333-aaaa-bbbb-cccc-000000000003";
const QString kIdle = "44444444-aaaa-bbbb-cccc-000000000004";

// runVelmora() blocks; the server below lives in this process, so these runs keep its event
// loop going instead.
using Output = velmora::test::ProcessOutput;

class CheckUpdatesCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::test::CatalogueBuilder list;
        for (const auto& [name, id] : {std::pair{"Бухгалтерия", kAcc},
                                       {"Торговля", kTrade},
                                       {"Без идентификатора", kNoId},
                                       {"Не проверять", kIdle}})
            list.infobase(QString::fromUtf8(name), id).server("srv", id);
        list.write(sandbox, velmora::test::Generation::V83);
        QDir().mkpath(sandbox.settingsFolder());
        velmora::ini::IniFile defaults(sandbox.settingsFolder() + "default.ini");
        // The value has spaces around it and a slash at its end, yet the request expected later is
        // /cfg/Accounting/20/83/UpdInfo.txt, so the program has to trim it and join the path
        // without doubling the slash.
        defaults.writeString("Default", "UpdateWebAddress", " " + server.base() + "/cfg/ ");
        ASSERT_TRUE(defaults.save());
        velmora::ini::IniFile f(sandbox.settingsFolder() + "ibases83.ini");
        record(f, kAcc, true, "Accounting/20", "3.0.52.39");
        record(f, kTrade, true, "Trade", "11.5.1.1");
        record(f, kNoId, true, "", "1.0.0.0");
        // Same ConfigID as kAcc but unmarked, so checking it by mistake would show up as an extra
        // request and a total of 3 under --all.
        record(f, kIdle, false, "Accounting/20", "1.0.0.0");
        ASSERT_TRUE(f.save());
        server.setResponse("/cfg/Accounting/20/83/UpdInfo.txt",
                           "Version=3.0.52.40\r\nUpdateDate=05.06.2026\r\n"
                           "FromVersions=;3.0.51.1;3.0.52.1;\r\n");
    }
    static void record(velmora::ini::IniFile& f, const QString& id, bool check,
                       const QString& configId, const QString& version) {
        f.writeBool(id, "CheckUpdate", check);
        f.writeString(id, "ConfigID", configId);
        f.writeString(id, "Version", version);
    }
    // Starts the program without blocking and waits in a local event loop, which ends when the
    // process finishes or after 60 seconds. A run cut off by that limit returns an Output with no
    // field filled in.
    Output run(const QStringList& args) {
        QProcess p;
        QEventLoop loop;
        // Connected before start() so that the end of a very short run cannot be missed.
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        p.start(VELMORA_BIN_DIR "/velmora", QStringList("check-updates") + args);
        loop.exec();
        Output o;
        // Still running here means the timer ended the loop. The process is killed and waited for
        // so that p is not destroyed while it runs.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return o;
        }
        o.code = p.exitCode();
        o.out = QString::fromUtf8(p.readAllStandardOutput());
        o.err = QString::fromUtf8(p.readAllStandardError());
        return o;
    }

    // GoogleTest builds a new fixture for each test, so these start afresh. The server is
    // constructed before SetUp runs, which needs its base address.
    velmora::test::Sandbox sandbox;
    velmora::test::LoopbackHttpServer server;
};

TEST_F(CheckUpdatesCommandTest, OneInfobasePrintsTheFoundRelease) {
    const Output o = run({"--id", kAcc});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "Конфигурация: Бухгалтерия [3.0.52.39]\nТекущая версия: 3.0.52.39\n"
                     "Найдена версия: 3.0.52.40\nДата выпуска: 05.06.2026\n"
                     "Обновляет версии: 3.0.51.1;3.0.52.1\nОбнаружено обновление конфигурации!\n");
    EXPECT_EQ(server.requests(), QStringList{"/cfg/Accounting/20/83/UpdInfo.txt"});
}

TEST_F(CheckUpdatesCommandTest, JsonGivesOneObjectPerInfobase) {
    const Output o = run({"--id=" + kAcc, "--json"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QJsonArray a = QJsonDocument::fromJson(o.out.toUtf8()).array();
    ASSERT_EQ(a.size(), 1);
    const QJsonObject x = a[0].toObject();
    // The nine keys are the ones read below, so a key added to the output or dropped from it fails
    // here.
    EXPECT_EQ(x.keys().size(), 9);
    EXPECT_EQ(x["id"].toString(), kAcc);
    // The caption is the tree's, with the version the tree shows.
    EXPECT_EQ(x["caption"].toString(), "Бухгалтерия [3.0.52.39]");
    EXPECT_EQ(x["configId"].toString(), "Accounting/20");
    EXPECT_EQ(x["currentVersion"].toString(), "3.0.52.39");
    EXPECT_TRUE(x["found"].toBool());
    EXPECT_EQ(x["newVersion"].toString(), "3.0.52.40");
    EXPECT_EQ(x["updateDate"].toString(), "05.06.2026");
    EXPECT_EQ(x["fromVersions"].toString(), "3.0.51.1;3.0.52.1");
    EXPECT_EQ(x["error"].toString(), "");
}

// Both runs fail before any download: the first infobase has no ConfigID to build a path from, the
// second id is not in the list.
TEST_F(CheckUpdatesCommandTest, MessagesOfTheSingleCheck) {
    Output o = run({"--id", kNoId});
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.startsWith("Не определен идентификатор конфигурации!\n"))
        << o.err.toStdString();
    o = run({"--id", "no-such-id"});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "Не найдена информационная база (ID=no-such-id)!\n");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(CheckUpdatesCommandTest, AllChecksOnlyMarkedInfobasesAndPrintsTotals) {
    const Output o = run({"--all"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    // kNoId is marked too, but without a ConfigID it is neither listed nor counted, hence 2
    // checked. kTrade counts although no release is found for it.
    EXPECT_EQ(o.out, "Бухгалтерия [3.0.52.39] [" + kAcc +
                         "]: найдено обновление 3.0.52.40 от 05.06.2026\n" +
                         "Торговля [11.5.1.1] [" + kTrade + "]: обновление не найдено\n" +
                         "Найдены конфигурации (1) требующие обновлений \n"
                         "Всего проверено конфигураций: 2\n");
    EXPECT_EQ(server.requests().size(), 2);
    const QString log = QString::fromUtf8(sandbox.readFile("~/.config/1CVelmora/Log/tovrel.log"));
    EXPECT_EQ(log.count("BeforeCheckUpdates ; GroupUpdates ; "), 2);
    EXPECT_EQ(log.count("AfterCheckUpdates ; GroupUpdates ; "), 2);
}

TEST_F(CheckUpdatesCommandTest, AllAsJson) {
    const Output o = run({"--all", "--json", "--generation", "83"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QJsonArray a = QJsonDocument::fromJson(o.out.toUtf8()).array();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].toObject()["id"].toString(), kAcc);
    EXPECT_FALSE(a[1].toObject()["found"].toBool());
}

// SetUp writes its infobases for generation 83, so 82 has nothing to check, which counts as
// success.
TEST_F(CheckUpdatesCommandTest, NothingMarkedSaysSo) {
    const Output o = run({"--all", "--generation", "82"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "В списке не найдены конфигурации с установленным\n"
                     "признаком проверки обновлений\n");
}

// Code 2 sets wrong arguments apart from the code 1 of a check that fails.
TEST_F(CheckUpdatesCommandTest, UsageErrors) {
    for (const QStringList& args :
         {QStringList{}, QStringList{"--all", "--id", kAcc}, QStringList{"--id"},
          QStringList{"--all", "--generation", "84"}, QStringList{"--all", "--bogus"}}) {
        const Output o = run(args);
        EXPECT_EQ(o.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains("velmora check-updates")) << o.err.toStdString();
    }
}

} // namespace

// Replaces the answer from SetUp. In the text output and the log, ESC has to become the four
// visible characters \x1b, while JSON must give the server's text back unchanged.
TEST_F(CheckUpdatesCommandTest, ControlCharactersFromTheServerAreShownEscaped) {
    // A date that would set the terminal's title, clear the screen and colour it.
    server.setResponse("/cfg/Accounting/20/83/UpdInfo.txt",
                       "Version=3.0.52.40\r\nUpdateDate=\x1b]0;pwned\x07\x1b[2J\x1b[31m05.06\r\n"
                       "FromVersions=\x1b[5m3.0.51.1\r\n");
    Output o = run({"--id", kAcc});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_FALSE(o.out.contains(QChar(0x1b)));
    EXPECT_TRUE(o.out.contains("Дата выпуска: \\x1b]0;pwned\\x07\\x1b[2J\\x1b[31m05.06\n"))
        << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("Обновляет версии: \\x1b[5m3.0.51.1\n"));

    o = run({"--all"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_FALSE(o.out.contains(QChar(0x1b)));
    EXPECT_TRUE(o.out.contains(": найдено обновление 3.0.52.40 от "
                               "\\x1b]0;pwned\\x07\\x1b[2J\\x1b[31m05.06\n"))
        << o.out.toStdString();
    const QString log = QString::fromUtf8(sandbox.readFile("~/.config/1CVelmora/Log/tovrel.log"));
    EXPECT_FALSE(log.contains(QChar(0x1b)));
    EXPECT_TRUE(log.contains("от \\x1b]0;pwned\\x07\\x1b[2J\\x1b[31m05.06\r\n"));

    // --json keeps its own escapes.
    o = run({"--id", kAcc, "--json"});
    // Parsing undoes JSON's own escapes, so a visible \x1b in the value would mean that the
    // escaping for the terminal was applied to the data as well.
    const QJsonObject x = QJsonDocument::fromJson(o.out.toUtf8()).array()[0].toObject();
    EXPECT_EQ(x["updateDate"].toString(), "\x1b]0;pwned\x07\x1b[2J\x1b[31m05.06");
}

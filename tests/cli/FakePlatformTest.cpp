#include "support/FakePlatform.h"
#include "core/MessageSink.h"
#include "core/launch/StartV8.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using velmora::test::FakePlatform;
using velmora::test::FakeRun;

namespace {

TEST(FakePlatform, RecordsItsArgumentsAndWritesWhatTheBatchKeysAsk) {
    velmora::test::Sandbox sandbox;
    FakePlatform fake(sandbox.platformRoot(), sandbox.path("fake.log"));
    const QString exe = fake.install("1cv8/x86_64/8.3.22.1/1cv8");
    QProcess p;
    p.setWorkingDirectory(sandbox.root());
    p.start(exe, {"DESIGNER", "/F/srv/base", "/DumpIB", sandbox.path("base.dt"), "/Out",
                  sandbox.path("out.txt"), "/DumpResult", sandbox.path("result.txt")});
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 0);
    const QVector<FakeRun> runs = fake.runs();
    ASSERT_EQ(runs.size(), 1);
    // The first argv element is the program itself, so mid(1) leaves just the arguments handed to
    // QProcess.
    EXPECT_EQ(runs[0].argv.mid(1),
              QStringList({"DESIGNER", "/F/srv/base", "/DumpIB", sandbox.path("base.dt"), "/Out",
                           sandbox.path("out.txt"), "/DumpResult", sandbox.path("result.txt")}));
    // The recorded folder is compared in canonical form, so a sandbox root reached through a
    // symbolic link still matches.
    EXPECT_EQ(runs[0].cwd, QDir(sandbox.root()).canonicalPath());
    EXPECT_FALSE(sandbox.readFile("base.dt").isEmpty());
    EXPECT_FALSE(sandbox.readFile("out.txt").isEmpty());
    EXPECT_EQ(sandbox.readFile("result.txt"), "0");
}

TEST(FakePlatform, BatchRunsNameTheirInfobaseAndTheTestReports) {
    velmora::test::Sandbox sandbox;
    FakePlatform fake(sandbox.platformRoot(), sandbox.path("fake.log"));
    const QString exe = fake.install("1cv8/x86_64/8.3.22.1/1cv8");
    const struct {
        QStringList args;
        const char* file;
        const char* text;
    } cases[] = {
        {{"config", "/F/srv/Бух", "/DumpIB", sandbox.path("a.dt")},
         "a.dt",
         "FAKE1C DumpIB /srv/Бух\n"},
        {{"config", "/IBConnectionString", R"(Srvr="s";Ref="r";)", "/DumpCfg",
          sandbox.path("a.cf")},
         "a.cf",
         "FAKE1C DumpCfg Srvr=\"s\";Ref=\"r\";\n"},
        {{"config", "/F/srv", "/IBCheckAndRepair", "-Rebuild", "/Out", sandbox.path("t.txt"),
          "/DumpResult", sandbox.path("t.log")},
         "t.txt",
         "Тестирование и исправление информационной базы завершено\r\n"},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.start(exe, c.args);
        ASSERT_TRUE(p.waitForFinished(15000));
        // The file content names the infobase that was addressed: "/F/srv/Бух" comes back as
        // "/srv/Бух" without its key, while a connection string comes back whole.
        EXPECT_EQ(QString::fromUtf8(sandbox.readFile(c.file)), QString::fromUtf8(c.text));
    }
    // Just the last case passes /DumpResult, so its result file is checked once, after the loop.
    EXPECT_EQ(sandbox.readFile("t.log"), "0");
}

TEST(FakePlatform, TakesItsExitCodeFromTheEnvironment) {
    velmora::test::Sandbox sandbox;
    FakePlatform fake(sandbox.platformRoot(), sandbox.path("fake.log"));
    const QString exe = fake.install("1cv82/x86_64/8.2.19.130/1cv8");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKE1C_EXIT", "3");
    p.setProcessEnvironment(env);
    p.start(exe,
            {"DESIGNER", "/DumpCfg", sandbox.path("c.cf"), "/DumpResult", sandbox.path("r.txt")});
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 3);
    EXPECT_EQ(sandbox.readFile("r.txt"), "3");
    // A run told to fail still reports its code through /DumpResult but leaves no dump, so callers
    // can be tested against a missing output file.
    EXPECT_FALSE(QFile::exists(sandbox.path("c.cf")));
}

TEST(StartV8, StartsThePlatformDetachedWithTheSplitArguments) {
    velmora::test::Sandbox sandbox;
    FakePlatform fake(sandbox.platformRoot(), sandbox.path("fake.log"));
    fake.install("1cv8/common/1cestart");
    ASSERT_TRUE(velmora::launch::StartV8(83, "Config", R"(Srvr="a";Ref="b";)",
                                         R"( /N"Пётр Иванов" /P"" /UC)", "", ""));
    // StartV8 returns no process to wait for, so the test waits until the log holds one run.
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // The quotes group words and then vanish: /N"Пётр Иванов" stays one argument despite its
    // space, and /P"" shrinks to a bare /P. The leading space adds no empty argument.
    EXPECT_EQ(runs[0].argv, QStringList({sandbox.path("opt/1cv8/common/1cestart"), "Config",
                                         "/IBConnectionString", R"(Srvr="a";Ref="b";)",
                                         "/NПётр Иванов", "/P", "/UC"}));
}

} // namespace

/*
 * Runs launches of an infobase against a sandboxed home folder and checks the decisions on the
 * way: credentials, key chooser, choice of executable, log lines and the stamp of the last start.
 * A launch takes a request, merges it with the infobase's saved record into a plan, logs the
 * decision, may ask the chooser hook, and then starts a program or, in a dry run, returns a
 * preview. The fixture supplies a fixed clock, a do-nothing starter and a recording log. Records
 * therefore have to be written before the launch, and dry runs must leave disk and log unchanged.
 */
#include "core/launch/LaunchSession.h"
#include "LaunchTestSupport.h"
#include "core/Clock.h"
#include "core/ini/IniFile.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/SettingsLocation.h"
#include "platform/SecretStore.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"
#include "support/TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::launch;

namespace {

// Serves both as the section name in the ibases files and as the folder name in the 1C cache.
const QString kId = "0f3c7a52-1111-2222-3333-444455556666";

class LaunchSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is process-wide. A fixed moment lets the stamp be compared exactly, and
        // TearDown puts the normal source back for the tests that follow.
        velmora::setClockSource([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        // The records are saved into this folder, so it has to exist first.
        sandbox.makeDir(sandbox.settingsFolder());
        // The program a launch falls back to when the record names no other; removing it makes the
        // start fail.
        starter = installScript("opt/1cv8/common/1cestart");
        // Joins event and details with a bar, so one string comparison covers both.
        hooks.writeLog = [this](const QString& event, const QString& details) {
            log << event + "|" + details;
        };
    }
    void TearDown() override { velmora::setClockSource({}); }

    // A do-nothing executable (the start itself is tested end to end elsewhere).
    QString installScript(const QString& relative) {
        // Exits at once with success, so a real launch in these tests leaves nothing running.
        const QString name = sandbox.writeFile(relative, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return name;
    }
    // Takes one key=value pair per line and stores it under the infobase's section. Other keys
    // already in the file stay. The assertion inside ends only this helper, not the test that
    // calls it.
    void writeRecord(int generation, const QString& lines) {
        velmora::ini::IniFile f(
            sandbox.path(QString("~/.config/1CVelmora/ibases%1.ini").arg(generation)));
        // Splits at the first equals sign and keeps all that follows, so a value may contain
        // further ones.
        for (const QString& line : lines.split('\n', Qt::SkipEmptyParts))
            f.writeString(kId, line.section('=', 0, 0), line.section('=', 1));
        ASSERT_TRUE(f.save());
    }
    // An infobase on a server, so no folder has to exist for the launch to pass its checks. Tests
    // change the returned copy as they need.
    LaunchRequest request(LaunchMode mode, bool withoutLogin = false) const {
        LaunchRequest r;
        r.mode = mode;
        r.id = kId;
        r.generation = 83;
        r.connection = R"(Srvr="srv";Ref="acc";)";
        r.withoutLogin = withoutLogin;
        return r;
    }
    // Reads the file anew on each call. A missing file or key gives an empty string, which is what
    // "not stamped" means below.
    QString lastRunDate(int generation) const {
        return velmora::ini::IniFile(
                   sandbox.path(QString("~/.config/1CVelmora/ibases%1.ini").arg(generation)))
            .readString(kId, "LastRunDate");
    }

    // Declared first, so it is created before and destroyed after everything else in the fixture.
    velmora::test::Sandbox sandbox;
    velmora::test::RecordingSink sink;
    QString starter;
    QStringList log;
    LaunchHooks hooks;
};

struct CredentialsCase {
    const char* name;
    bool designer;
    bool withoutLogin;
    // Lines for writeRecord; %PW marks the place of the protected password.
    const char* record;
    // The middle of the log line, between the id and the generation.
    const char* logDecision;
    // The exact text added to the command line, with its outer spaces; empty when no login is
    // passed.
    const char* credentials;
};

class CredentialsRulesTest : public LaunchSessionTest,
                             public ::testing::WithParamInterface<CredentialsCase> {};

TEST_P(CredentialsRulesTest, DecidesAndLogsBeforeTheStart) {
    const CredentialsCase& c = GetParam();
    QString record = QString::fromUtf8(c.record);
    // Protected here and not in the table, because the table's values are built before a sandbox
    // exists.
    record.replace("%PW", velmora::params::ProtectPassword("тайна"));
    writeRecord(83, record);
    const LaunchMode mode = c.designer ? LaunchMode::Designer : LaunchMode::Enterprise;
    const LaunchResult result = RunLaunch(request(mode, c.withoutLogin), hooks);
    ASSERT_EQ(result.status, LaunchResult::Started);
    const QString event = c.designer ? "Run config" : "Run enterprise";
    // For checkRequireWins this gives "Run enterprise| {", the id, "}; CheckRequire=.t.; " and 83.
    // Comparing the whole list also proves that nothing else was logged.
    EXPECT_EQ(log, QStringList(event + "| {" + kId + c.logDecision + "83"));
    EXPECT_EQ(result.plan.credentials, QString::fromUtf8(c.credentials));
    EXPECT_EQ(result.plan.modeWord, c.designer ? "Config" : "Enterprise");
}

// CheckRequire beats a complete set of credentials, and so does a request without login. The
// Designer looks only at the keys that begin with Config: ConfigCheckLogin=1 works beside
// CheckLogin=0, while CheckLogin=1 alone does nothing for it. A user without a stored password
// still gets an explicit empty /P"".
INSTANTIATE_TEST_SUITE_P(
    Table, CredentialsRulesTest,
    ::testing::Values(
        CredentialsCase{"checkRequireWins", false, false,
                        "CheckRequire=1\nCheckLogin=1\nUserName=u\nUserPassword=%PW",
                        "}; CheckRequire=.t.; ", ""},
        CredentialsCase{"withoutLogin", false, true, "CheckLogin=1\nUserName=u\nUserPassword=%PW",
                        "}; WithoutLogin=.t.; ", ""},
        CredentialsCase{"useCredentialsOff", false, false, "CheckLogin=0\nUserName=u",
                        "}; WithoutLogin=.t.; ", ""},
        CredentialsCase{"enterpriseCredentials", false, false,
                        "CheckLogin=1\nUserName=Иванов\nUserPassword=%PW", "}; WithoutLogin=.f.; ",
                        R"( /N"Иванов" /P"тайна" )"},
        CredentialsCase{"emptyPassword", false, false, "CheckLogin=1\nUserName=u",
                        "}; WithoutLogin=.f.; ", R"( /N"u" /P"" )"},
        CredentialsCase{"designerCredentials", true, false,
                        "ConfigCheckLogin=1\nConfigUserName=Админ\nConfigUserPassword=%PW\n"
                        "CheckLogin=0",
                        "}; WithoutLogin=.f.; ", R"( /N"Админ" /P"тайна" )"},
        CredentialsCase{"designerIgnoresEnterpriseSwitch", true, false,
                        "CheckLogin=1\nUserName=u\nConfigUserName=c", "}; WithoutLogin=.t.; ", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchSessionTest, StampsTheStartAtomically) {
    const LaunchResult result = RunLaunch(request(LaunchMode::Enterprise), hooks);
    ASSERT_EQ(result.status, LaunchResult::Started);
    EXPECT_EQ(result.stamp, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    EXPECT_FALSE(lastRunDate(83).isEmpty());
    // The stamp goes only to the file of the requested generation.
    EXPECT_TRUE(lastRunDate(82).isEmpty());
    EXPECT_EQ(result.plan.balloonTitle, "Запуск 1С:Предпрятие");
}

TEST_F(LaunchSessionTest, AFailedStartIsNotStamped) {
    // With no other executable in the record, nothing is left to start.
    QFile::remove(starter);
    const LaunchResult result = RunLaunch(request(LaunchMode::Enterprise), hooks);
    EXPECT_EQ(result.status, LaunchResult::NotStarted);
    EXPECT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(log.size(), 1) << "the decision is logged before the start";
    // The stamp follows a successful start, so a failed one must not look like a use of the
    // infobase.
    EXPECT_TRUE(lastRunDate(83).isEmpty());
}

TEST_F(LaunchSessionTest, TheChooserSeesOnlyTheKeysAndCredentialsFollowIt) {
    writeRecord(83, "CheckLogin=1\nUserName=u\nCommandLine=/UC");
    LaunchRequest r = request(LaunchMode::Enterprise);
    r.withParams = true;
    QString offered;
    // Stands for a user who deletes all keys and confirms. The keys arrive through a pointer, so
    // what is left in it replaces the saved ones.
    hooks.chooseKeys = [&](const LaunchRequest&, const LaunchPlan&, QString* keys) {
        offered = *keys;
        keys->clear();
        return true;
    };
    // The last argument asks for a dry run: the plan is made and the chooser is asked, but no
    // program is started.
    const LaunchResult result = RunLaunch(r, hooks, true);
    EXPECT_EQ(offered, "/UC");
    EXPECT_EQ(result.status, LaunchResult::Previewed);
    // "/UC" is gone as the chooser wished, while the login it was never shown is still added.
    // Quotes inside the connection string are doubled because the whole string is quoted once
    // more.
    EXPECT_EQ(result.preview.command.parameterText,
              R"( Enterprise  /IBConnectionString "Srvr=""srv"";Ref=""acc"";"  /N"u" /P""  )");
}

TEST_F(LaunchSessionTest, ACancelledChooserStartsNothingButKeepsTheFirstLogLine) {
    LaunchRequest r = request(LaunchMode::Enterprise);
    r.withParams = true;
    // Returning false means the user closed the chooser, which is different from confirming
    // without keys.
    hooks.chooseKeys = [](const LaunchRequest&, const LaunchPlan&, QString*) { return false; };
    EXPECT_EQ(RunLaunch(r, hooks).status, LaunchResult::Cancelled);
    // The decision on credentials is logged before the chooser opens, so this line remains after a
    // cancel. Without a saved record the launch counts as one without login.
    EXPECT_EQ(log, QStringList("Run enterprise| {" + kId + "}; WithoutLogin=.t.; 83"));
    EXPECT_TRUE(lastRunDate(83).isEmpty());

    hooks.chooseKeys = [](const LaunchRequest&, const LaunchPlan&, QString*) { return true; };
    log.clear();
    EXPECT_EQ(RunLaunch(r, hooks).status, LaunchResult::Started);
    // The second line appears only once the chooser is confirmed. The keys were left empty, hence
    // WithParams=.f..
    EXPECT_EQ(log, QStringList({"Run enterprise| {" + kId + "}; WithoutLogin=.t.; 83",
                                "Run enterprise| {" + kId + "}; WithParams=.f.; 83"}));
}

TEST_F(LaunchSessionTest, SnegopatReplacesTheExecutableInDesignerModeOnly) {
    const QString snegopat = installScript("snegopat/starter.exe");
    const QString alternative = installScript("alt/1cv8");
    // A second candidate, so that each step below shows which of the two executables wins.
    writeRecord(83, "UseAppExe=1\nAppExe=" + alternative);
    LaunchRequest r = request(LaunchMode::Designer);
    // The spaces around the path must be trimmed, or the program compared below would not match.
    r.snegopat = {true, "  " + snegopat + " "};

    LaunchResult result = RunLaunch(r, hooks, true);
    EXPECT_EQ(result.preview.command.program, snegopat);
    EXPECT_EQ(result.preview.command.parameterText,
              R"( Config  /IBConnectionString "Srvr=""srv"";Ref=""acc"";"  )");
    EXPECT_EQ(result.plan.balloonTitle, "Запуск Snegopat");

    // The path stays filled in; the switch alone decides, and the launch returns to the executable
    // of the record.
    r.snegopat.use = false;
    result = RunLaunch(r, hooks, true);
    EXPECT_EQ(result.preview.command.program, alternative);
    EXPECT_EQ(result.plan.balloonTitle, "Запуск конфигуратора");

    // Switched on again, yet ignored outside the Designer.
    r.mode = LaunchMode::Enterprise;
    r.snegopat.use = true;
    EXPECT_EQ(RunLaunch(r, hooks, true).preview.command.program, alternative);
}

TEST_F(LaunchSessionTest, ADryRunMasksThePasswordAndWritesNothing) {
    writeRecord(83, "CheckLogin=1\nUserName=u\nUserPassword=" +
                        velmora::params::ProtectPassword("тайна"));
    LaunchRequest r = request(LaunchMode::Enterprise);
    // A second password, inside the connection string itself, besides the protected one in the
    // record. Both have to be masked.
    r.connection = R"(Srvr="srv";Ref="acc";Usr="u";Pwd="secret";)";
    const QByteArray before = sandbox.readFile("~/.config/1CVelmora/ibases83.ini");
    const LaunchResult result = RunLaunch(r, hooks, true);
    ASSERT_EQ(result.status, LaunchResult::Previewed);
    EXPECT_EQ(
        result.preview.command.parameterText,
        R"( Enterprise  /IBConnectionString "Srvr=""srv"";Ref=""acc"";Usr=""u"";Pwd=""******"";"  /N"u" /P"******"  )");
    // The arguments are kept as a list apart from the display text, so masking the text alone
    // would not be enough.
    EXPECT_FALSE(result.preview.command.arguments.join(' ').contains("тайна"));
    EXPECT_TRUE(log.isEmpty());
    // Compared byte by byte, so a stamp or even a rewrite with another layout would show.
    EXPECT_EQ(sandbox.readFile("~/.config/1CVelmora/ibases83.ini"), before);
}

struct BalloonCase {
    const char* executable;
    const char* title;
};

class SnegopatBalloonTest : public ::testing::TestWithParam<BalloonCase> {};

// Calls the planning step directly with an empty record, so none of the executables has to exist.
TEST_P(SnegopatBalloonTest, TitleFollowsTheStartersFileName) {
    LaunchRequest r;
    r.mode = LaunchMode::Designer;
    r.snegopat = {true, QString::fromUtf8(GetParam().executable)};
    EXPECT_EQ(PlanLaunch(r, {}).balloonTitle, QString::fromUtf8(GetParam().title));
}

// Only the file name counts, with or without ".exe" and in exact letter case. A folder called
// starter, the ending ".sh" or a capital S gives the ordinary Designer title.
INSTANTIATE_TEST_SUITE_P(
    Table, SnegopatBalloonTest,
    ::testing::Values(BalloonCase{"/opt/snegopat/starter.exe", "Запуск Snegopat"},
                      BalloonCase{"/opt/snegopat/starter", "Запуск Snegopat"},
                      BalloonCase{"starter", "Запуск Snegopat"},
                      BalloonCase{"/opt/snegopat/starter.sh", "Запуск конфигуратора"},
                      BalloonCase{"/opt/snegopat/Starter", "Запуск конфигуратора"},
                      BalloonCase{"/opt/starter/1cv8", "Запуск конфигуратора"}));

TEST_F(LaunchSessionTest, AMissingFolderIsToldWithoutThePasswordOfTheConnection) {
    LaunchRequest r = request(LaunchMode::Enterprise);
    const QString gone = sandbox.path("gone");
    // The message must be the same for a real start and a preview, as both check the folder first.
    for (const bool dryRun : {false, true}) {
        sink.shown.clear();
        // The quoted form: the path ends at the closing quote and the password follows as a key of
        // its own.
        r.connection = "File=\"" + gone + "\";Usr=\"u\";Pwd=\"тайна\";";
        EXPECT_EQ(RunLaunch(r, hooks, dryRun).status, LaunchResult::NotStarted);
        ASSERT_EQ(sink.shown.size(), 1);
        // The folder alone: the keys after it are no part of it.
        EXPECT_EQ(sink.shown[0], "Каталог информационной базы не найден!\r" + gone);
        // The unquoted form, where the semicolon is the only thing that ends the path. Taking the
        // rest of the string would put the secret into the message.
        r.connection = "File=" + gone + ";wsp=тайна";
        RunLaunch(r, hooks, dryRun);
        ASSERT_EQ(sink.shown.size(), 2);
        EXPECT_FALSE(sink.shown[1].contains("тайна")) << sink.shown[1].toStdString();
    }
}

TEST_F(LaunchSessionTest, AFailedWriteOfTheLastUserIsToldAndTheStartGoesOn) {
    // Login is on but no user is named, so the name has to come from the def.usr file written
    // next.
    writeRecord(83, "CheckLogin=1");
    sandbox.writeFile("~/.1cv8/1C/1cv8/" + kId + "/def.usr", "\xEF\xBB\xBF{\"Петров\"}\r\n");
    // Made read-only after the record is in place; from here on the launch can read the settings
    // but not store the user.
    velmora::test::ReadOnlyFolder readOnly(sandbox.settingsFolder());
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    const LaunchRequest r = request(LaunchMode::Enterprise);
    const LaunchResult result = RunLaunch(r, hooks);
    EXPECT_EQ(result.status, LaunchResult::Started);
    // The message names the file concerned, and the text after the colon is left open because it
    // depends on the system.
    EXPECT_TRUE(result.paramsError.startsWith(
        "Не удалось записать последнего пользователя информационной базы в файл " +
        sandbox.settingsFolder() + "ibases83.ini: "))
        << result.paramsError.toStdString();
    // The name read from def.usr is used for this start even though it could not be saved.
    EXPECT_EQ(result.plan.userName, "Петров");
    // A preview stores no last user, so it has nothing to tell.
    EXPECT_TRUE(RunLaunch(r, hooks, true).paramsError.isEmpty());
}

TEST_F(LaunchSessionTest, ADryRunWithAPasswordThatDoesNotOpenWritesNothingAndSaysWhy) {
    // Process-wide like the clock, so it is reset at the end of the test.
    velmora::settings::setExecutablePath(sandbox.path("bin/velmora"));
    sandbox.makeDir("bin");
    // Has to come before the key is removed, since the point is a password protected with a key
    // that no longer exists.
    writeRecord(83, "CheckLogin=1\nUserName=u\nUserPassword=" +
                        velmora::params::ProtectPassword("тайна"));
    // The other generation covers the second way a launch could write: storing the user found in
    // def.usr.
    writeRecord(82, "CommandLine=/UC"); // and a last user that a real start would store
    sandbox.writeFile("~/.1cv8/1C/1cv82/" + kId + "/def.usr", "\xEF\xBB\xBF{\"Петров\"}\r\n");
    sandbox.writeFile("opt/1cv82/x86_64/8.2.19.1/1cv8", "#");
    ASSERT_TRUE(QFile::remove(velmora::platform::secretKeyFile())); // the key is lost
    // Taken after the key is removed, so a key file created anew during a dry run would show up as
    // a difference.
    const QStringList before = velmora::test::snapshotTree(sandbox.root());

    LaunchResult result = RunLaunch(request(LaunchMode::Enterprise), hooks, true);
    EXPECT_EQ(result.status, LaunchResult::Previewed);
    // The unreadable password is told once and does not stop the preview.
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].startsWith("Ошибка расшифровки строки!\r\n"));
    LaunchRequest older = request(LaunchMode::Enterprise);
    older.generation = 82;
    result = RunLaunch(older, hooks, true);
    EXPECT_EQ(result.status, LaunchResult::Previewed);

    // One comparison covers both dry runs and the whole sandbox, not just the records.
    EXPECT_EQ(velmora::test::snapshotTree(sandbox.root()), before);
    EXPECT_TRUE(log.isEmpty());
    velmora::settings::setExecutablePath(QString());
}

TEST_F(LaunchSessionTest, ReadsTheSavedSnegopatSetting) {
    sandbox.writeFile("~/.config/1CVelmora/default.ini",
                      "[Snegopat]\r\nUseSnegopat82=1\r\nSnegopatExe=/s/starter.exe\r\n");
    // The switch is stored per generation, here only for 82, while the path is shared: 83 returns
    // it although its own switch is off.
    EXPECT_TRUE(ReadSnegopatSetting(82).use);
    EXPECT_FALSE(ReadSnegopatSetting(83).use);
    EXPECT_EQ(ReadSnegopatSetting(83).executable, "/s/starter.exe");
}

} // namespace

/*
 * Checks how the `params` subcommand stores and prints the start settings of one infobase. Each
 * test begins with a sandbox whose 8.3 list holds a single file infobase, runs the command through
 * params(), then judges the exit code, the printed text and the settings file, which is read
 * afresh after the run. Tests that need earlier values write the INI file themselves before the
 * command starts. The last test goes on to a start against a fake platform, so storing a password
 * and using it are checked as one path.
 */
#include "core/ini/IniFile.h"
#include "core/params/PasswordProtection.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using velmora::test::FakePlatform;
using velmora::test::ProcessOutput;

namespace {

const QString kId = "33333333-aaaa-bbbb-cccc-000000000003";
// Not in the list that SetUp writes, so a well-formed command naming it must fail at the lookup
// with code 1, not with the usage code 2.
const QString kGroupFreeId = "44444444-aaaa-bbbb-cccc-000000000004";

class ParamsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = sandbox.makeDir("bases/Зарплата");
        velmora::test::CatalogueBuilder()
            .infobase("Зарплата", kId)
            .file(base)
            .line("Version", "8.3")
            .write(sandbox, velmora::test::Generation::V83);
    }
    // Puts "params" before the arguments and feeds input to the command's standard input. The
    // default is empty input, which the bare --password-stdin row of RefusedInputWritesNothing
    // depends on.
    static ProcessOutput params(const QStringList& args, const QByteArray& input = {}) {
        return velmora::test::runVelmora(QStringList("params") + args, input);
    }
    QString settingsFile() const { return sandbox.path("~/.config/1CVelmora/ibases83.ini"); }
    velmora::ini::IniFile settings() const { return velmora::ini::IniFile(settingsFile()); }
    // A file that cannot be opened reads as "(missing)", so a test can tell a settings file that
    // was never created from an empty one.
    QByteArray settingsBytes() const {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    velmora::test::Sandbox sandbox;
    QString base;
};

TEST_F(ParamsCommandTest, SetTakesOptionsAndPairsInAnyOrderAndProtectsThePasswords) {
    // Options and pairs are interleaved on purpose. --config-password-stdin stands before
    // --password-stdin, yet the first input line must become UserPassword: the order of the lines
    // is fixed and does not follow the order of the options.
    const ProcessOutput o =
        params({"set", "UserName=Иванов", "--config-password-stdin", "--id", kId, "CheckLogin=true",
                "--password-stdin", "ConfigUserName=Админ", "UseAppExe=1", "--generation", "83",
                "CommandLine=/DisableStartupMessages /L ru"},
               "пароль 1\nтайна\"2\r\n");
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const velmora::ini::IniFile f = settings();
    EXPECT_EQ(f.readString(kId, "UserName"), "Иванов");
    // Given as "true" and stored as "1": both spellings of a flag end up as 1 or 0 in the file.
    EXPECT_EQ(f.readString(kId, "CheckLogin"), "1");
    EXPECT_EQ(f.readString(kId, "UseAppExe"), "1");
    EXPECT_EQ(f.readString(kId, "ConfigCheckLogin"), "0") << "every key of the record is written";
    EXPECT_EQ(f.readString(kId, "CommandLine"), "/DisableStartupMessages /L ru");
    const QString stored = f.readString(kId, "UserPassword");
    // The bytes of the whole file are searched, so a clear copy under some other key would fail
    // here too.
    EXPECT_FALSE(settingsBytes().contains("пароль")) << "never in clear";
    // The test process opens what the command sealed, so both have to find the same key.
    EXPECT_EQ(velmora::params::UnprotectPassword(stored), "пароль 1");
    EXPECT_EQ(velmora::params::UnprotectPassword(f.readString(kId, "ConfigUserPassword")),
              "тайна\"2")
        << "the second line is the Designer password, without its CR LF";
}

TEST_F(ParamsCommandTest, ShowPrintsTheEighteenEntriesWithPasswordsMasked) {
    ASSERT_EQ(params({"set", "--id", kId, "UserName=Иванов", "Version=3.0.1.1", "--password-stdin"},
                     "секрет\n")
                  .code,
              0);
    ProcessOutput o = params({"show", "--id", kId});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    // The complete text is compared, which fixes the order of the lines, keeps a line for each
    // empty value and shows flags as true or false. A stored password prints as asterisks, while
    // the unset ConfigUserPassword prints as nothing.
    EXPECT_EQ(o.out, "CheckUpdate=false\nVersion=3.0.1.1\nConfigID=\nV8Platform=\nBackupPath=\n"
                     "BackupPrefix=\nSavePrompt=false\nUserName=Иванов\nUserPassword=******\n"
                     "DataProcFile=\nCommandLine=\nUseAppExe=false\nAppExe=\nConfigUserName=\n"
                     "ConfigUserPassword=\nCheckRequire=false\nCheckLogin=false\n"
                     "ConfigCheckLogin=false\n");
    o = params({"show", "--json", "--id", kId});
    ASSERT_EQ(o.code, 0);
    const QJsonObject json = QJsonDocument::fromJson(o.out.toUtf8()).object();
    EXPECT_EQ(json.size(), 18);
    EXPECT_EQ(json["UserPassword"].toString(), "******");
    // Flags are real JSON booleans; the string "false" would not compare equal.
    EXPECT_EQ(json["CheckLogin"], QJsonValue(false));
    EXPECT_EQ(json["Version"].toString(), "3.0.1.1");
    EXPECT_FALSE(o.out.contains(settings().readString(kId, "UserPassword")))
        << "not even the stored form";
}

TEST_F(ParamsCommandTest, ShowOnlyReadsTheLastUser) {
    // The name comes from the def.usr file kept for this infobase under its ID: a byte order mark,
    // then the quoted name in braces. No settings file exists at this point.
    sandbox.writeFile("~/.1cv8/1C/1cv8/" + kId + "/def.usr", "\xEF\xBB\xBF{\"Петров\"}\r\n");
    const ProcessOutput o = params({"show", "--id", kId});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    // The newline in front ties the match to the start of a line, so ConfigUserName=Петров could
    // not satisfy it.
    EXPECT_TRUE(o.out.contains("\nUserName=Петров\n"));
    EXPECT_EQ(settingsBytes(), "(missing)") << "show writes nothing";
}

TEST_F(ParamsCommandTest, KeysNotGivenKeepTheirStoredValues) {
    // Nothing has created the settings folder yet, and save() needs it to be there.
    QDir().mkpath(sandbox.settingsFolder());
    velmora::ini::IniFile f(settingsFile());
    // A password sealed elsewhere cannot be opened here: kept all the same, byte for byte.
    f.writeString(kId, "UserPassword", "AVZNT1IxAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    f.writeString(kId, "UserName", "Иванов");
    f.writeString(kId, "CommandLine", "/UC код");
    // LastRunDate and Favorites are not among the entries that `show` prints. Their survival
    // proves that `set` leaves other keys of the same section alone.
    f.writeString(kId, "LastRunDate", "01.02.2026 10:00:00");
    f.writeString(kId, "Favorites", "1");
    ASSERT_TRUE(f.save());
    const ProcessOutput o = params({"set", "--id", kId, "CheckUpdate=true"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const velmora::ini::IniFile after = settings();
    EXPECT_EQ(after.readString(kId, "CheckUpdate"), "1");
    // f was filled before the command ran and after is a fresh read, so a value that was dropped,
    // reset to its default or sealed again shows up as a difference.
    for (const char* key : {"UserPassword", "UserName", "CommandLine", "LastRunDate", "Favorites"})
        EXPECT_EQ(after.readString(kId, key), f.readString(kId, key)) << key;
}

// One refused command line: the arguments after "params", a fragment to be found anywhere in
// stderr, and the exit code, which is 2 for bad usage or a bad value and 1 when the infobase is
// not found.
struct Refusal {
    QStringList args;
    const char* message;
    int code;
};

TEST_F(ParamsCommandTest, RefusedInputWritesNothing) {
    QDir().mkpath(sandbox.settingsFolder());
    velmora::ini::IniFile f(settingsFile());
    f.writeString(kId, "UserName", "Иванов");
    ASSERT_TRUE(f.save());
    const QByteArray before = settingsBytes();
    // Some rows put a valid UserName=Петров beside a bad item, before or after it. With Иванов
    // already stored, a command that saved its pairs one at a time would leave Петров behind. The
    // Version row has 17 characters against a limit of 16.
    const Refusal refusals[] = {
        {{"set", "--id", kId, "UserName=Петров", "Colour=red"}, "Неизвестный ключ: Colour", 2},
        {{"set", "--id", kId, "CheckLogin=yes"}, "CheckLogin", 2},
        {{"set", "--id", kId, "UseAppExe=2", "UserName=Петров"}, "UseAppExe", 2},
        {{"set", "--id", kId, "V8Platform=84"}, "V8Platform", 2},
        {{"set", "--id", kId, "Version=12345678901234567"}, "16", 2},
        {{"set", "--id", kId, "UserPassword=открыто"}, "--password-stdin", 2},
        {{"set", "--id", kId, "CommandLine=a\nb"}, "перевод строки", 2},
        {{"set", "--id", kId}, "КЛЮЧ=ЗНАЧЕНИЕ", 2},
        {{"set", "--id", kId, "--jsn", "UserName=x"}, "Неизвестный параметр: --jsn", 2},
        {{"set", "--id", kId, "--json", "Colour=red"}, "Неизвестный ключ: Colour", 2},
        {{"show", "--id", kId, "--password-stdin"}, "Неизвестный параметр", 2},
        {{"set", "UserName=x"}, "Не указан ID", 2},
        {{"set", "--id", kId, "--generation", "84", "UserName=x"}, "81, 82 или 83", 2},
        {{"set", "--id", kGroupFreeId, "UserName=x"}, "Не найдена информационная база", 1},
        {{"set", "--id", kId, "--password-stdin"}, "стандартного ввода", 2},
        {{"remove", "--id", kId}, "Неизвестное действие: remove", 2},
    };
    for (const Refusal& r : refusals) {
        const ProcessOutput o = params(r.args);
        EXPECT_EQ(o.code, r.code) << r.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(r.message)))
            << r.args.join(' ').toStdString() << ": " << o.err.toStdString();
        // Bytes are compared rather than values, because a successful `set` writes every key of
        // the record: even defaults added by a refused command would be noticed.
        EXPECT_EQ(settingsBytes(), before) << r.args.join(' ').toStdString();
    }
}

// `set --json`, as --help, the manual page and the README describe it: the change is stored and
// the parameters are printed as stored, the object `show --json` prints.
TEST_F(ParamsCommandTest, SetWithJsonPrintsTheStoredParameters) {
    const ProcessOutput o =
        params({"set", "--json", "--id", kId, "UserName=Петров", "CheckLogin=1"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_EQ(settings().readString(kId, "UserName"), "Петров");
    const QJsonObject json = QJsonDocument::fromJson(o.out.toUtf8()).object();
    EXPECT_EQ(json["UserName"].toString(), "Петров") << o.out.toStdString();
    EXPECT_EQ(json["CheckLogin"].toBool(), true);
    // A second process prints the same text from the file, so the output of `set --json` has to
    // match the stored state in key order and spacing as well.
    EXPECT_EQ(o.out, params({"show", "--id", kId, "--json"}).out);
}

// What `params set` stores is what a start passes to the platform.
TEST_F(ParamsCommandTest, AStoredPasswordReachesThePlatformAtTheNextStart) {
    FakePlatform fake(sandbox.platformRoot(), sandbox.path("fake.log"));
    const QString starter = fake.install("1cv8/common/1cestart");
    ASSERT_EQ(params({"set", "--id", kId, "UserName=Иванов", "CheckLogin=1", "--password-stdin"},
                     "пароль с \"кавычкой\"\n")
                  .code,
              0);
    const ProcessOutput o = velmora::test::runVelmora({"run", "--id", kId});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    // The platform runs detached from the command, so its record may appear after `run` has
    // returned and has to be waited for.
    const auto runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // Arguments are compared as separate items: the space and the quotes of the password must
    // arrive unescaped inside the single /P argument.
    EXPECT_EQ(runs[0].argv, QStringList({starter, "Enterprise", "/F" + base, "/NИванов",
                                         "/Pпароль с \"кавычкой\""}));
}

} // namespace

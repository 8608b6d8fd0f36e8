/*
 * Checks how the `run` subcommand turns a listed infobase and its stored settings into a start of
 * the platform. The fixture lists one file and one server infobase and installs a fake starter
 * that records the arguments it receives. Tests write settings first, then run the command, and
 * look at the recorded arguments, stderr, the last start date and the event log. Real starts are
 * detached, so their records are waited for; dry runs are checked for leaving no trace at all.
 */
#include "core/ini/IniFile.h"
#include "core/params/PasswordProtection.h"
#include "platform/SecretStore.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/OrphanWatch.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"
#include "support/TreeSnapshot.h"
#include "support/VelmoraProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using velmora::test::FakePlatform;
using velmora::test::FakeRun;

namespace {

const QString kFileId = "11111111-aaaa-bbbb-cccc-000000000001";
const QString kServerId = "22222222-aaaa-bbbb-cccc-000000000002";

struct Output {
    int code = -1;
    QString out;
    QString err;
};

class RunCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = sandbox.makeDir("bases/Бухгалтерия");
        velmora::test::CatalogueBuilder()
            .infobase("Бухгалтерия", kFileId)
            .file(base)
            .line("Version", "8.3")
            .infobase("Склад", kServerId)
            .server("srv", "store")
            .write(sandbox, velmora::test::Generation::V83);
        starter = fake.install("1cv8/common/1cestart");
    }
    Output run(const QStringList& args) {
        const velmora::test::ProcessOutput p = velmora::test::runVelmora(QStringList("run") + args);
        return {p.code, p.out, p.err};
    }
    // Builds the file name from the generation, so 83 gives ibases83.ini, and opens it anew on
    // each call. A test therefore sees what the command has just written.
    velmora::ini::IniFile settings(int generation) const {
        return velmora::ini::IniFile(
            sandbox.path(QString("~/.config/1CVelmora/ibases%1.ini").arg(generation)));
    }
    // Adds "key=value" items to the section of one infobase. The file is loaded before it is
    // changed, so a second call for another ID keeps the first record. The ASSERT leaves only this
    // helper, and the test itself goes on after a failed save.
    void writeRecord(const QString& id, const QStringList& keyValues) {
        QDir().mkpath(sandbox.settingsFolder());
        velmora::ini::IniFile f = settings(83);
        // Splits at the first '=' alone; further '=' signs stay in the value, which sealed
        // passwords may contain.
        for (const QString& kv : keyValues)
            f.writeString(id, kv.section('=', 0, 0), kv.section('=', 1));
        ASSERT_TRUE(f.save());
    }
    // A log that was never written reads as empty text, which the dry-run test relies on.
    QString eventLog() const {
        return QString::fromUtf8(sandbox.readFile("~/.config/1CVelmora/Log/tovrel.log"));
    }

    velmora::test::Sandbox sandbox;
    // Initialised from the sandbox's paths, so it has to be declared after it.
    FakePlatform fake{sandbox.platformRoot(), sandbox.path("fake.log")};
    QString base;
    QString starter;
};

TEST_F(RunCommandTest, StartsTheInfobaseAndStampsTheStart) {
    const Output o = run({"--id", kFileId});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // Nothing is stored for this infobase, so neither /N nor /P may appear. The recorded list
    // begins with the program itself.
    EXPECT_EQ(runs[0].argv, QStringList({starter, "Enterprise", "/F" + base}));
    EXPECT_FALSE(settings(83).readString(kFileId, "LastRunDate").isEmpty());
    EXPECT_TRUE(eventLog().contains(": Run enterprise ; MainForm ;  {" + kFileId +
                                    "}; WithoutLogin=.t.; 83"));
}

TEST_F(RunCommandTest, PassesStoredCredentialsAndChosenKeysInDesignerMode) {
    writeRecord(kServerId, {"ConfigCheckLogin=1", "ConfigUserName=Админ",
                            "ConfigUserPassword=" + velmora::params::ProtectPassword("тайна"),
                            "CommandLine=/DisableStartupMessages"});
    const Output o = run({"--id", kServerId, "--designer", "--keys", "/UC /ClearCache"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // Designer mode takes the name and password from the keys with the Config prefix. The text
    // after --keys replaces the stored command line, so /DisableStartupMessages is gone, and it is
    // split at the space into two arguments. The connection string stays one argument with its
    // quotes as they are.
    EXPECT_EQ(runs[0].argv,
              QStringList({starter, "Config", "/IBConnectionString", R"(Srvr="srv";Ref="store";)",
                           "/NАдмин", "/Pтайна", "/UC", "/ClearCache"}));
    const QString log = eventLog();
    EXPECT_TRUE(log.contains("Run config ; MainForm ;  {" + kServerId + "}; WithoutLogin=.f.; 83"));
    EXPECT_TRUE(log.contains("Run config ; MainForm ;  {" + kServerId + "}; WithParams=.f.; 83"));
    // The event log tells of the start but must not hold the password that was passed to the
    // platform.
    EXPECT_FALSE(log.contains("тайна"));
}

TEST_F(RunCommandTest, WithoutLoginLeavesTheCredentialsOut) {
    writeRecord(kServerId, {"CheckLogin=1", "UserName=u",
                            "UserPassword=" + velmora::params::ProtectPassword("p")});
    // Has to exist before the command runs, because it reports the processes left behind from then
    // on.
    const velmora::test::OrphanWatch orphans;
    ASSERT_EQ(run({"--id", kServerId, "--without-login"}).code, 0);
    // The platform was started detached and outlives the command: the watch sees it at once.
    EXPECT_FALSE(orphans.adopted().isEmpty());
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // Credentials are stored and CheckLogin is on, so their absence here is due to --without-login
    // alone. mid(1) skips the program.
    EXPECT_EQ(runs[0].argv.mid(1),
              QStringList({"Enterprise", "/IBConnectionString", R"(Srvr="srv";Ref="store";)"}));
}

TEST_F(RunCommandTest, ADryRunShowsTheStartWithThePasswordMaskedAndDoesNothing) {
    writeRecord(kServerId, {"CheckLogin=1", "UserName=Иванов",
                            "UserPassword=" + velmora::params::ProtectPassword("тайна")});
    // Taken after the record is written, so that a start date stamped by the dry run would show as
    // a difference.
    const QByteArray before = sandbox.readFile("~/.config/1CVelmora/ibases83.ini");
    const velmora::test::OrphanWatch orphans;
    const Output o = run({"--id", kServerId, "--dry-run", "--json"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(o.out.toUtf8()).object();
    // Keys in the documented order: program, parameterText, arguments.
    EXPECT_TRUE(o.out.startsWith(R"({"program": )")) << o.out.toStdString();
    EXPECT_LT(o.out.indexOf(R"("parameterText": )"), o.out.indexOf(R"("arguments": )"));
    EXPECT_EQ(json["program"].toString(), starter);
    // Inside the quoted connection string each quote is doubled: Srvr="srv" becomes Srvr=""srv"".
    // The mask has six asterisks for a password of five letters, so it does not give away the
    // length.
    EXPECT_EQ(
        json["parameterText"].toString(),
        R"( Enterprise  /IBConnectionString "Srvr=""srv"";Ref=""store"";"  /N"Иванов" /P"******"  )");
    // The five are Enterprise, /IBConnectionString, the string itself, /N and /P, so the password
    // is at index 4. The program is not counted among them.
    EXPECT_EQ(json["arguments"].toArray().toVariantList().size(), 5);
    EXPECT_EQ(json["arguments"].toArray()[4].toString(), "/P******");
    EXPECT_FALSE(o.out.contains("тайна"));
    EXPECT_TRUE(orphans.adopted().isEmpty()) << "a program was started";
    EXPECT_TRUE(fake.runs().isEmpty());
    EXPECT_EQ(sandbox.readFile("~/.config/1CVelmora/ibases83.ini"), before);
    EXPECT_TRUE(eventLog().isEmpty());
}

TEST_F(RunCommandTest, ADryRunChangesNothingOnDiskAndStillSaysWhyAPasswordDoesNotOpen) {
    writeRecord(kServerId, {"CheckLogin=1", "UserName=Иванов",
                            "UserPassword=" + velmora::params::ProtectPassword("тайна")});
    // Removed after the password was sealed, so the stored text can no longer be opened.
    ASSERT_TRUE(QFile::remove(velmora::platform::secretKeyFile())); // the key is lost
    // A last user that a real start would store as the file infobase's user name.
    writeRecord(kFileId, {"CheckLogin=1"});
    sandbox.writeFile("~/.1cv8/1C/1cv8/" + kFileId + "/def.usr", "\xEF\xBB\xBF{\"Петров\"}\r\n");
    // This folder lies beside the binaries and outside the sandbox, so the tree snapshot does not
    // cover it and its files are compared separately.
    const QDir reports(VELMORA_BIN_DIR "/Error");
    const QStringList reportsBefore = reports.entryList(QDir::Files);
    const QStringList before = velmora::test::snapshotTree(sandbox.root());

    Output o = run({"--id", kServerId, "--dry-run"});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    // A password that does not open is told on stderr but does not fail the dry run, which still
    // ends with code 0.
    EXPECT_TRUE(o.err.startsWith("Ошибка расшифровки строки!\n")) << o.err.toStdString();
    EXPECT_FALSE(o.out.contains("тайна"));
    o = run({"--id", kFileId, "--dry-run"});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("/NПетров")) << o.out.toStdString();

    EXPECT_EQ(velmora::test::snapshotTree(sandbox.root()), before);
    EXPECT_EQ(reports.entryList(QDir::Files), reportsBefore);
}

TEST_F(RunCommandTest, ALastUserThatCannotBeStoredIsToldOnStderrAndTheStartGoesOn) {
    sandbox.writeFile("~/.1cv8/1C/1cv8/" + kFileId + "/def.usr", "\xEF\xBB\xBF{\"Петров\"}\r\n");
    writeRecord(kFileId, {"CheckLogin=1"});
    // Comes after writeRecord, which itself has to write into this folder. From here on the
    // command can read the settings but not save the last user.
    velmora::test::ReadOnlyFolder readOnly(sandbox.settingsFolder());
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    const Output o = run({"--id", kFileId});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("Ошибка: Не удалось записать последнего пользователя"))
        << o.err.toStdString();
    const QVector<FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // mid(3) skips the starter, the mode and the /F path. The name found is used although it could
    // not be stored, and an empty password still produces a bare /P.
    EXPECT_EQ(runs[0].argv.mid(3), QStringList({"/NПетров", "/P"}));
}

TEST_F(RunCommandTest, UsesSnegopatFromTheSavedSettings) {
    const QString snegopat = fake.install("snegopat/starter.exe");
    sandbox.writeFile(
        "~/.config/1CVelmora/default.ini",
        ("[Snegopat]\r\nUseSnegopat83=1\r\nSnegopatExe=" + snegopat + "\r\n").toUtf8());
    // A dry run is enough, since the question is which program would be chosen: the one named in
    // default.ini must win over the starter installed by SetUp.
    const Output o = run({"--id", kFileId, "--designer", "--dry-run", "--json"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(o.out.toUtf8()).object();
    EXPECT_EQ(json["program"].toString(), snegopat);
    EXPECT_EQ(json["parameterText"].toString(), " Config  /F\"" + base + "\"  ");
}

TEST_F(RunCommandTest, TellsWhatIsWrongOnStderr) {
    // The cases below build on each other: the starter is removed first and stays away when the
    // infobase folder goes too.
    Output o = run({"--id", "no-such-id"});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "Не найдена информационная база (ID=no-such-id)!\n");

    QFile::remove(starter);
    o = run({"--id", kFileId});
    EXPECT_EQ(o.code, 1);
    // The message box's carriage return is a newline on a terminal.
    EXPECT_EQ(o.err, "Файл не найден!\n" + sandbox.path("opt/1cv82/common/1cestart") + "\n");
    // A start that failed must not leave a last start date.
    EXPECT_TRUE(settings(83).readString(kFileId, "LastRunDate").isEmpty());

    QDir(base).removeRecursively();
    // Both the starter and the folder are missing now. The message names the folder, which shows
    // that it is checked before the starter.
    o = run({"--id", kFileId});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "Каталог информационной базы не найден!\n" + base + "\n");

    // An unknown generation and a missing ID are usage errors with code 2, unlike the failures
    // above, which end with 1.
    EXPECT_EQ(run({"--generation", "84", "--id", kFileId}).code, 2);
    EXPECT_EQ(run({}).code, 2);
}

} // namespace

TEST_F(RunCommandTest, ARemovedConfigurationIsNeverStarted) {
    // The cache folder of an infobase no longer listed, shown as a removed configuration.
    const QString gone = "99999999-aaaa-bbbb-cccc-000000000009";
    // Makes infobases known only by their cache folder part of the catalogue. The ID can then be
    // found, and the refusal differs from the plain "not found" message.
    velmora::test::writeDefaultIni(sandbox, "[Default]\nShowDelConfigs=1\n");
    sandbox.writeFile("~/.1cv8/1C/1cv8/" + gone + "/cache.bin", "x");
    // Covers a dry run, a real start and Designer mode, since each must be refused with the same
    // message and without printing a command.
    for (const QStringList& args :
         {QStringList{"--id", gone, "--dry-run"}, QStringList{"--id", gone},
          QStringList{"--id", gone, "--designer", "--dry-run"}}) {
        const Output o = run(args);
        EXPECT_EQ(o.code, 1) << args.join(' ').toStdString();
        EXPECT_EQ(o.out, "") << "no start is shown: " << o.out.toStdString();
        EXPECT_EQ(o.err, "Конфигурация была удалена из списка информационных баз: запускать "
                         "нечего.\n");
    }
    // The refused real start must leave neither a date in the settings nor a line in the event
    // log.
    EXPECT_TRUE(settings(83).readString(gone, "LastRunDate").isEmpty());
    EXPECT_FALSE(eventLog().contains(gone));
}

// One run of a service operation against the stand-in platform: the command it starts, the
// event-log lines, the outcome by the files the platform wrote, and the runs that cannot start.
#include "core/backup/ServiceRun.h"
#include "LaunchTestSupport.h"
#include "core/Clock.h"
#include "core/backup/BackupCatalogue.h"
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
// The clock set in SetUp, written to the minute. Seconds are not part of a file name, so two runs
// in one test want the same name, and the later one has to take another.
const QString kStamp = "2026-03-04-05_06";

class ServiceRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the time fixed, the expected file names can be written out in full.
        velmora::setClockSource([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        base = sandbox.makeDir("bases/Бухгалтерия");
        // The closing slash lets the tests append file names directly.
        out = sandbox.makeDir("out") + '/';
        exe = fake.install("1cv8/x86_64/8.3.20.1/1cv8");
        logFolder = sandbox.makeDir("log") + '/';
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // log.
        ASSERT_TRUE(velmora::diag::InitLog(logFolder, true));
    }
    // The clock source and the log outlive the fixture object, so they are reset here; otherwise
    // the next test would run with this one's time and log folder.
    void TearDown() override {
        velmora::setClockSource({});
        velmora::diag::InitLog(sandbox.path("unused/"), false);
    }
    // Prefix "d" and code "83" give names such as d83_2026-03-04-05_06.dt. Login and password stay
    // unset unless a test fills them in.
    RunRequest request(ServiceMode mode, const QString& connect) const {
        RunRequest r;
        r.mode = mode;
        r.prefix = "d";
        r.code = "83";
        r.ibPath = base;
        r.ibConnect = connect;
        r.id = kId;
        // The blanks around the folder are deliberate: the expected paths have none, so the run
        // has to trim the text.
        r.folderText = " " + out + " ";
        return r;
    }
    // Carries a request through to its outcome. Runs that are refused go through here too, so they
    // must follow the same order: running() is true when start() returns, waiting comes exactly
    // once, finished arrives later, and running() is false after it.
    RunOutcome run(const RunRequest& r) {
        ServiceRun service(r);
        std::optional<RunOutcome> outcome;
        QStringList waited;
        // Both signals are connected before start(), so nothing emitted during the start is
        // missed.
        QObject::connect(&service, &ServiceRun::waiting,
                         [&](const QString& output) { waited << output; });
        QObject::connect(&service, &ServiceRun::finished,
                         [&](const RunOutcome& o) { outcome = o; });
        service.start();
        EXPECT_TRUE(service.running());
        EXPECT_TRUE(velmora::test::waitFor([&] { return outcome.has_value(); }));
        EXPECT_FALSE(service.running());
        // The planned name; the outcome tells the name the file really took.
        EXPECT_EQ(waited.size(), 1);
        // After a timeout the outcome is still empty. The default value lets the test go on to its
        // own checks, where value() would throw.
        return outcome.value_or(RunOutcome{});
    }
    QStringList logLines() const {
        QStringList lines;
        // section() cuts at the first ": " and keeps everything after it, including any later ": "
        // inside the message.
        for (const QString& l : QString::fromUtf8(sandbox.readFile("log/tovrel.log"))
                                    .split("\r\n", Qt::SkipEmptyParts))
            lines << l.section(": ", 1); // without the time
        return lines;
    }

    // Must stay above fake, whose initializer uses it: members are built in the order of
    // declaration.
    velmora::test::Sandbox sandbox;
    FakePlatform fake{sandbox.platformRoot(), sandbox.path("fake.log")};
    QString base;
    QString out;
    QString exe;
    QString logFolder;
};

} // namespace

TEST_F(ServiceRunTest, UnloadsDataAndLogsBothSteps) {
    // The connection string names the folder as File="...", and the platform is expected to get it
    // as one argument, /F followed directly by the path.
    RunRequest r = request(ServiceMode::Dump, "File=\"" + base + "\";");
    r.login = "Иванов";
    r.password = "тайна";
    const RunOutcome o = run(r);
    const QString dt = out + "d83_" + kStamp + ".dt";
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.text, "Сохранение завершено!\r\n" + dt);
    const QVector<FakeRun> runs = fake.runs();
    ASSERT_EQ(runs.size(), 1);
    // The platform writes into a folder made for the run; the files then take their names.
    ASSERT_EQ(runs[0].argv.size(), 9);
    // The name of the working folder is not known beforehand, so it is taken from the command
    // itself: argument 6 is the file that follows /DumpIB. The size check above keeps this index
    // in range.
    const QString work = QFileInfo(runs[0].argv[6]).path() + '/';
    EXPECT_TRUE(work.startsWith(out + ".velmora-run-")) << work.toStdString();
    EXPECT_EQ(runs[0].argv, QStringList({exe, "config", "/F" + base, "/NИванов", "/Pтайна",
                                         "/DumpIB", work + "d83_" + kStamp + ".dt", "/Out",
                                         work + "d83_" + kStamp + ".log"}));
    EXPECT_TRUE(QFileInfo(out + "d83_" + kStamp + ".log").isFile());
    // The working folder is gone once the unload and the log have moved to the output folder.
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(QFileInfo(dt).isFile());
    EXPECT_EQ(logLines(),
              QStringList({"V8DumpData ; FormSave ;  ConnectLine =  /F\"" + base + "\" ",
                           "V8DumpData ; FormSave ;  Сохранение завершено! " + dt}));
    // The password was on the command line, as /Pтайна above, but must not reach the log.
    EXPECT_FALSE(sandbox.readFile("log/tovrel.log").contains("тайна"));
}

// A test and repair run names its files the other way round: "Test", the code, then the prefix, so
// Test83d_ where an unload has d83_. Its success text ends after the line break, without a file
// name.
TEST_F(ServiceRunTest, TestAndRepairSucceedsByItsResultFile) {
    const RunOutcome o = run(request(ServiceMode::Test, R"(Srvr="srv";Ref="b";Pwd="секрет";)"));
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.text, "Тестирование завершено!\r\n");
    EXPECT_TRUE(QFileInfo(out + "Test83d_" + kStamp + ".log").isFile());
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    // A server infobase is passed as a whole connection string in quotes, so each quote inside it
    // is doubled. The password is masked in this line of the log.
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
    EXPECT_EQ(o.text, "Данные не сохранены!\r\nПлатформа завершилась с кодом 1.");
    // The outcome has a line break between its two sentences; in the log a blank takes its place,
    // so an entry stays on one line.
    EXPECT_EQ(logLines().last(),
              "V8SaveConfig ; FormSave ;  Данные не сохранены! Платформа завершилась с кодом 1.");

    // A file of the same name from an earlier run of the same minute is no success.
    sandbox.writeFile("out/d83_" + kStamp + ".cf", "earlier");
    qputenv("FAKE1C_EXIT", "1");
    o = run(request(ServiceMode::SaveConfig, "File=\"" + base + "\";"));
    qunsetenv("FAKE1C_EXIT");
    EXPECT_FALSE(o.ok);
    // The run must neither take the earlier file for its own result nor overwrite it.
    EXPECT_EQ(sandbox.readFile("out/d83_" + kStamp + ".cf"), "earlier");
}

TEST_F(ServiceRunTest, NothingStartsWithoutPlatformOrFolder) {
    RunRequest noFolder = request(ServiceMode::Dump, "File=\"" + base + "\";");
    // The folder is given without a closing slash, and the message below shows it with one.
    noFolder.folderText = sandbox.path("missing");
    RunOutcome o = run(noFolder);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, "Данные не сохранены!\r\nКаталог не найден!\r\n" + sandbox.path("missing/"));

    // The first attempt had a platform but no folder. This one has the folder but no platform, so
    // each refusal is seen by itself.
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
    // The file in which the platform keeps the infobase's last user, here with a byte order mark,
    // braces and quotes around the name. The request must come out with the bare name.
    sandbox.writeFile("~/.1cv8/1C/1cv82/" + kId + "/def.usr", "\xEF\xBB\xBF{\"Последний\"}\r\n");
    // Each entry is split at its first "=" only: IBConnect has a second one inside its value, and
    // the full value is expected below.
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
    // Entries that are left out are allowed, and a password given in the list is taken over as it
    // is.
    EXPECT_EQ(RequestFromParams({"Mode=DT", "UserName=u", "UserPassword=p"}).password, "p");
}

// Does not use run(), because the progress signal has to be connected before the start.
TEST_F(ServiceRunTest, ZipSavesTheDatabaseFileWithProgress) {
    QByteArray data;
    // Numbered lines differ from each other, so a lost, repeated or misplaced block would show in
    // the comparison at the end. They add up to 3,888,890 bytes.
    for (int i = 0; i < 200000; ++i)
        data += QByteArray::number(i) + " запись\n";
    sandbox.writeFile("bases/Бухгалтерия/1Cv8.1CD", data);
    // The connection string stays null: an archive is made from the database file in ibPath, and
    // the platform is not involved.
    RunRequest r = request(ServiceMode::Zip, QString());
    r.prefix = "arc";
    ServiceRun service(r);
    std::optional<RunOutcome> outcome;
    qint64 lastDone = 0;
    qint64 lastTotal = 0;
    QObject::connect(&service, &ServiceRun::progress, [&](qint64 done, qint64 total) {
        // Progress may repeat a value but must not go back.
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
    // Progress counts bytes of the database file, not of the smaller archive, and the last report
    // must reach the total.
    EXPECT_EQ(lastTotal, data.size());
    EXPECT_EQ(lastDone, data.size());
    EXPECT_EQ(logLines(), QStringList({"ZipFiles ; FormSave ;  Архивация " + base + "/1Cv8.1CD",
                                       "ZipFiles ; FormSave ; Сохранение завершено!" + zip}));
    // Unpacks with a separate program, so the archive is checked by something other than the code
    // that wrote it. The option -p sends the content to standard output.
    QProcess unzip;
    unzip.start("unzip", {"-p", zip, "1Cv8.1CD"});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    // A plain comparison inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both
    // buffers of several megabytes.
    EXPECT_TRUE(unzip.readAllStandardOutput() == data);
}

TEST_F(ServiceRunTest, ZipCancelledOrUnreadableLeavesTheEarlierArchive) {
    // 32 MiB give the run something to pack, as cancel() follows start() at once.
    sandbox.writeFile("bases/Бухгалтерия/1Cv8.1CD", QByteArray(32 * 1024 * 1024, 'x'));
    const QString zip = out + "arc83_" + kStamp + ".zip";
    sandbox.writeFile("out/arc83_" + kStamp + ".zip", "earlier archive");
    RunRequest r = request(ServiceMode::Zip, QString());
    r.prefix = "arc";
    {
        // The block ends the service's life before the folder is listed, so the listing shows what
        // remains after it.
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
    // A cancelled save must leave the archive that already had this name as it was.
    EXPECT_EQ(sandbox.readFile("out/arc83_" + kStamp + ".zip"), "earlier archive");
    // Beside the earlier archive only the backup catalogue, which records the cancel.
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              QStringList({"arc83_" + kStamp + ".zip", "velmora-backups.json"}));

    // Without the database file the same request fails for another reason, and the earlier archive
    // must survive that as well.
    QFile::remove(base + "/1Cv8.1CD");
    const RunOutcome o = run(r);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.text.startsWith("Данные не сохранены!\r\n")) << o.text.toStdString();
    // The message must be longer than its heading, so the user learns more than that it failed.
    // The wording of the reason is left open.
    EXPECT_GT(o.text.size(), QString("Данные не сохранены!\r\n").size()) << "the reason follows";
    EXPECT_EQ(sandbox.readFile("out/arc83_" + kStamp + ".zip"), "earlier archive");
    EXPECT_TRUE(logLines().last().startsWith("ZipFiles ; FormSave ; Данные не сохранены! "));
}

TEST_F(ServiceRunTest, APrefixIsAPlainPartOfTheFileName) {
    sandbox.writeFile("bases/Бухгалтерия/1Cv8.1CD", "database");
    // The target lies deep enough, and an absolute prefix points into the sandbox, so that a
    // broken check could not write anywhere else.
    const QString target = sandbox.makeDir("a/b/out") + '/';
    const QString absolute = sandbox.root() + "/x";
    // shown is the prefix as the message prints it: control characters become \x and two hex
    // digits, so a line break turns into \x0a, while ordinary text stays the same.
    const struct {
        QString prefix;
        QString shown;
    } refused[] = {{"../../x", "../../x"},
                   {"a/b", "a/b"},
                   {absolute, absolute},
                   {"x\ny", "x\\x0ay"},
                   {"\x1b]0;t", "\\x1b]0;t"}};
    for (const auto& c : refused) {
        // The archive is written by the program and the other two kinds by the platform, so the
        // check has to come before the ways part.
        for (ServiceMode mode : {ServiceMode::Zip, ServiceMode::Dump, ServiceMode::Test}) {
            SCOPED_TRACE((c.prefix + " " + ModeWord(mode)).toStdString());
            RunRequest r = request(mode, "File=\"" + base + "\";");
            r.prefix = c.prefix;
            r.folderText = target;
            const RunOutcome o = run(r);
            EXPECT_FALSE(o.ok);
            // Only the end of the text is compared, because the heading depends on the mode.
            EXPECT_TRUE(o.text.endsWith(
                "\r\nНедопустимый префикс имени файла: \"" + c.shown +
                "\".\r\nПрефикс должен быть частью имени файла: без символа \"/\" и без "
                "управляющих символов."))
                << o.text.toStdString();
        }
    }
    EXPECT_TRUE(fake.runs().isEmpty());
    // Hidden entries count too, so a working folder left behind would be noticed. Not even the
    // backup catalogue may appear in the target after a refusal.
    EXPECT_TRUE(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    for (const QString& folder : {sandbox.root(), sandbox.path("a"), sandbox.path("a/b")})
        EXPECT_TRUE(QDir(folder).entryList({"x*"}).isEmpty()) << folder.toStdString();

    // Dots and blanks are ordinary characters of a name.
    RunRequest plain = request(ServiceMode::Zip, QString());
    // Begins with two dots and ends with a blank; both are kept, and the code follows directly:
    // ".. архив 83_".
    plain.prefix = ".. архив ";
    const RunOutcome o = run(plain);
    EXPECT_TRUE(o.ok) << o.text.toStdString();
    EXPECT_TRUE(QFileInfo(out + ".. архив 83_" + kStamp + ".zip").isFile());
}

namespace {

// The hidden working folders of platform runs left in a folder.
QStringList workFolders(const QString& folder) {
    // The names begin with a dot, so without the Hidden filter the list would be empty whatever
    // the folder holds.
    return QDir(folder).entryList({".velmora-run-*"}, QDir::Dirs | QDir::Hidden);
}

} // namespace

// The exit code decides: a part of an unload must not become a result, even though the platform
// has written something.
TEST_F(ServiceRunTest, AFailedUnloadIsNoUnloadAndCutsNoEarlierOne) {
    // An unload of the same minute is there; the platform writes part of the new one and fails.
    sandbox.writeFile("out/d83_" + kStamp + ".dt", "earlier unload");
    qputenv("FAKE1C_EXIT", "1");
    qputenv("FAKE1C_PARTIAL", "1");
    const RunOutcome o = run(request(ServiceMode::Dump, "File=\"" + base + "\";"));
    qunsetenv("FAKE1C_EXIT");
    qunsetenv("FAKE1C_PARTIAL");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, "Данные не сохранены!\r\nПлатформа завершилась с кодом 1.");
    // Shows that the platform really ran, so the failure is not a refusal before the start.
    ASSERT_EQ(fake.runs().size(), 1);
    EXPECT_EQ(sandbox.readFile("out/d83_" + kStamp + ".dt"), "earlier unload");
    QStringList files = QDir(out).entryList(QDir::Files | QDir::Hidden);
    // The catalogue and its lock file are taken out of the list, which leaves just what the run
    // itself put there.
    files.removeAll(kCatalogueName); // the backup catalogue records the failure
    files.removeAll(kCatalogueLockName);
    // Only the .dt name was taken, yet the log is expected as _2.log: a number is chosen for the
    // run's files together, so a log never seems to belong to the earlier unload.
    files.sort();
    // The platform's log is kept beside, under a name of its own; no part of an unload is left.
    EXPECT_EQ(files, QStringList({"d83_" + kStamp + ".dt", "d83_" + kStamp + "_2.log"}));
    EXPECT_EQ(workFolders(out), QStringList());
}

TEST_F(ServiceRunTest, ThePlatformIsNeverHandedANameThatExists) {
    // Another user of a shared backup folder plants links at the names of the minute.
    const QString victim = sandbox.writeFile("victim.txt", "precious");
    // Writing through such a link would change the file it points to, so a run must not open these
    // names at all.
    QFile::link(victim, out + "d83_" + kStamp + ".dt");
    QFile::link(victim, out + "d83_" + kStamp + ".log");
    const RunOutcome o = run(request(ServiceMode::Dump, "File=\"" + base + "\";"));
    const QString dt = out + "d83_" + kStamp + "_2.dt";
    EXPECT_TRUE(o.ok) << o.text.toStdString();
    EXPECT_EQ(o.text, "Сохранение завершено!\r\n" + dt);
    EXPECT_EQ(sandbox.readFile("victim.txt"), "precious");
    // The link itself has to stay as well, neither replaced nor removed.
    EXPECT_TRUE(QFileInfo(out + "d83_" + kStamp + ".dt").isSymLink());
    EXPECT_TRUE(sandbox.readFile("out/d83_" + kStamp + "_2.dt").startsWith("FAKE1C DumpIB"));
    EXPECT_TRUE(QFileInfo(out + "d83_" + kStamp + "_2.log").isFile());
    // The names it was handed lay in a folder made for the run, which is gone again.
    const QVector<FakeRun> runs = fake.runs();
    ASSERT_EQ(runs.size(), 1);
    // The argument after /DumpIB is the name the platform was given. If the key were absent,
    // indexOf() would give -1 and the program's own path would be picked, which fails the next
    // check.
    const QString handed = runs[0].argv.value(runs[0].argv.indexOf("/DumpIB") + 1);
    EXPECT_TRUE(handed.startsWith(out + ".velmora-run-")) << handed.toStdString();
    // The platform gets the name without a number. The _2 is added only when the file takes its
    // place in the output folder.
    EXPECT_TRUE(handed.endsWith("/d83_" + kStamp + ".dt"));
    EXPECT_EQ(workFolders(out), QStringList());
    EXPECT_EQ(logLines().last(), "V8DumpData ; FormSave ;  Сохранение завершено! " + dt);
}

// Covers the four kinds of run in turn. The clock stands still, so both runs of a pair want the
// same name: the first takes it and the second gets _2 before the extension.
TEST_F(ServiceRunTest, SavesOfTwoInfobasesInOneMinuteKeepBoth) {
    const QString other = sandbox.makeDir("bases/Склад");
    sandbox.writeFile("bases/Бухгалтерия/1Cv8.1CD", "first database");
    sandbox.writeFile("bases/Склад/1Cv8.1CD", "second database");
    const struct {
        ServiceMode mode;
        const char* prefix;
        QStringList names; // the first run's and the second's
    } cases[] = {
        {ServiceMode::Zip, "arc", {"arc83_" + kStamp + ".zip", "arc83_" + kStamp + "_2.zip"}},
        {ServiceMode::Dump, "d", {"d83_" + kStamp + ".dt", "d83_" + kStamp + "_2.dt"}},
        {ServiceMode::SaveConfig, "d", {"d83_" + kStamp + ".cf", "d83_" + kStamp + "_2.cf"}},
        {ServiceMode::Test, "d", {"Test83d_" + kStamp + ".txt", "Test83d_" + kStamp + "_2.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ModeWord(c.mode).toStdString());
        // A folder per kind: the unloads of data and configuration share their log's name.
        const QString target = sandbox.makeDir("out/" + ModeWord(c.mode)) + '/';
        QStringList reported;
        // The order matters for the names: the first infobase gets the plain one.
        for (const QString& folder : {base, other}) {
            RunRequest r = request(c.mode, "File=\"" + folder + "\";");
            r.ibPath = folder;
            r.prefix = c.prefix;
            r.folderText = target;
            const RunOutcome o = run(r);
            EXPECT_TRUE(o.ok) << o.text.toStdString();
            reported << o.output;
            // A test run's closing log line carries no file name, so there is nothing to compare.
            if (c.mode != ServiceMode::Test) {
                EXPECT_TRUE(logLines().last().endsWith(o.output)) << "the real name is logged";
            }
        }
        EXPECT_EQ(reported, QStringList({target + c.names[0], target + c.names[1]}));
    }
    // Each file holds its own infobase.
    for (const auto& [name, data] : {std::pair{"arc83_" + kStamp + ".zip", "first database"},
                                     std::pair{"arc83_" + kStamp + "_2.zip", "second database"}}) {
        QProcess unzip;
        // ZIP, like DT and TEST below, is the subfolder that the loop above made from ModeWord().
        unzip.start("unzip", {"-p", out + "ZIP/" + name, "1Cv8.1CD"});
        ASSERT_TRUE(unzip.waitForFinished(60000));
        EXPECT_EQ(unzip.readAllStandardOutput(), QByteArray(data));
    }
    EXPECT_TRUE(sandbox.readFile("out/DT/d83_" + kStamp + ".dt").contains("Бухгалтерия"));
    EXPECT_TRUE(sandbox.readFile("out/DT/d83_" + kStamp + "_2.dt").contains("Склад"));
    EXPECT_TRUE(QFileInfo(out + "DT/d83_" + kStamp + "_2.log").isFile());
    // A test run leaves a .txt result and a .log, and both get the same number.
    EXPECT_TRUE(QFileInfo(out + "TEST/Test83d_" + kStamp + "_2.log").isFile());
}

// Adds a parameter to the existing fixture. WithParamInterface is used because TestWithParam would
// bring in ::testing::Test a second time, next to the one from ServiceRunTest.
class PlatformRunAtQuit : public ServiceRunTest,
                          public ::testing::WithParamInterface<ServiceMode> {};

// Destroying a ServiceRun in the middle of a run must leave the platform working and write one
// last log line that tells where its files will be.
TEST_P(PlatformRunAtQuit, FinishesOnItsOwnAndTheLogSaysSo) {
    qputenv("FAKE1C_SLEEP_MS", "1500");
    QString workFolder;
    {
        ServiceRun service(request(GetParam(), "File=\"" + base + "\";"));
        service.start();
        // Waits until the platform has really started; otherwise the service could be gone before
        // there was a process to leave behind.
        ASSERT_EQ(fake.waitForRuns(1).size(), 1);
        ASSERT_EQ(workFolders(out).size(), 1);
        // The folder's name is read while the service still exists, for the comparison with the
        // log line after the block.
        workFolder = out + workFolders(out).value(0);
        // The program closes now, the run still going.
    }
    // The process already has its own copy of the environment, so this does not shorten its wait.
    qunsetenv("FAKE1C_SLEEP_MS");
    EXPECT_EQ(logLines().last(),
              RunEvent(GetParam()) +
                  " ; FormSave ;  Программа закрыта до окончания операции платформы: операция "
                  "продолжается, ее файлы останутся в каталоге " +
                  workFolder);
    // The platform was not killed: it ends by itself and writes its outcome.
    const QString result = GetParam() == ServiceMode::Test
                               ? workFolder + "/Test83d_" + kStamp + ".log"
                               : workFolder + "/d83_" + kStamp + ".dt";
    // Waits for content, not just for the file: an empty one would not show that the platform
    // reached its end.
    EXPECT_TRUE(velmora::test::waitFor([&] { return QFileInfo(result).size() > 0; }));
}

// The last argument names the cases by mode word, such as DT and TEST, instead of by number. Test
// names may hold only letters, digits and underscores, so a mode added here needs a word of that
// form.
INSTANTIATE_TEST_SUITE_P(Modes, PlatformRunAtQuit,
                         ::testing::Values(ServiceMode::Dump, ServiceMode::Test),
                         [](const auto& info) { return ModeWord(info.param).toStdString(); });

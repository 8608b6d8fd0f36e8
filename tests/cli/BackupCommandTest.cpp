// velmora backup: the unloads and the test against the stand-in platform, the printed file, the
// password from standard input, the refusals with their messages and exit codes.
#include "core/backup/BackupCatalogue.h"
#include "core/params/PasswordProtection.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/HeldFile.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using velmora::test::FakePlatform;
using velmora::test::FakeRun;
using velmora::test::ProcessOutput;

namespace {

// A file infobase, a server infobase, and one whose folder does not exist.
const QString kFileId = "11111111-aaaa-bbbb-cccc-000000000001";
const QString kServerId = "22222222-aaaa-bbbb-cccc-000000000002";
const QString kGoneId = "33333333-aaaa-bbbb-cccc-000000000003";

class BackupCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = sandbox.makeDir("bases/Бухгалтерия");
        out = sandbox.makeDir("out");
        velmora::test::CatalogueBuilder()
            .infobase("Бухгалтерия", kFileId)
            .file(base)
            .line("Version", "8.3")
            .infobase("Склад", kServerId)
            .connect("Srvr=\"srv\";Ref=\"store\";Pwd=\"ключ\";")
            .infobase("Нет", kGoneId)
            .file(sandbox.path("gone"))
            .write(sandbox, velmora::test::Generation::V83);
        // The installed path is kept because the unload test expects it as the first word of the
        // platform's command line.
        exe = fake.install("1cv8/x86_64/8.3.20.1/1cv8");
    }
    // input becomes the program's standard input, from which --password-stdin reads.
    ProcessOutput backup(const QStringList& args, const QByteArray& input = {}) {
        return velmora::test::runVelmora(QStringList("backup") + args, input);
    }
    // A failed ASSERT here leaves only this helper, not the test that called it, which then goes
    // on without the settings.
    void store(const QString& id, const QStringList& keyValues) {
        ASSERT_TRUE(
            velmora::test::writeInfobaseSettings(sandbox.settingsFolder(), 83, id, keyValues));
    }
    QString eventLog() const {
        return QString::fromUtf8(sandbox.readFile("~/.config/1CVelmora/Log/tovrel.log"));
    }

    velmora::test::Sandbox sandbox;
    // Built from the sandbox's paths, so it has to be declared after the sandbox.
    FakePlatform fake{sandbox.platformRoot(), sandbox.path("fake.log")};
    QString base;
    QString out;
    QString exe;
};

} // namespace

// Runs both kinds of unload with stored settings and checks the whole command line the platform
// received, then where the result ended up.
TEST_F(BackupCommandTest, UnloadsPrintTheFileTheyMade) {
    store(kFileId, {"UserName=Иванов", "UserPassword=" + velmora::params::ProtectPassword("тайна"),
                    "BackupPrefix=бух_"});
    const struct {
        const char* flag;
        const char* key;
        const char* extension;
    } cases[] = {{"--dt", "/DumpIB", ".dt"}, {"--cf", "/DumpCfg", ".cf"}};
    // The record of runs grows over the loop, so each case expects exactly one more than the case
    // before.
    int count = 0;
    for (const auto& c : cases) {
        const ProcessOutput o = backup({"--id", kFileId, c.flag, "--dest", out});
        ASSERT_EQ(o.code, 0) << o.err.toStdString();
        // Standard output must hold the path and nothing else, so that a script can use it as it
        // is.
        const QString file = o.out.trimmed();
        EXPECT_TRUE(file.startsWith(out + "/бух_83_")) << file.toStdString();
        EXPECT_TRUE(file.endsWith(c.extension));
        EXPECT_TRUE(QFileInfo(file).isFile());
        const QVector<FakeRun> runs = fake.runs();
        ASSERT_EQ(runs.size(), ++count);
        const QStringList argv = runs.last().argv;
        EXPECT_EQ(argv.mid(0, 5), QStringList({exe, "config", "/F" + base, "/NИванов", "/Pтайна"}));
        // The platform writes into a folder of the run's own; the file then takes its name
        // (numbered when the unload of the same minute took the log's name first).
        ASSERT_EQ(argv.size(), 9);
        const QString work = QFileInfo(argv[6]).path();
        EXPECT_TRUE(work.startsWith(out + "/.velmora-run-")) << work.toStdString();
        // The tail of the nine arguments: the key at 5, the file at 6, /Out at 7 and the log at 8.
        // The log has the unload's name with .log in place of the extension, in the same working
        // folder.
        EXPECT_EQ(argv.mid(5),
                  QStringList({c.key, work + "/" + QFileInfo(argv[6]).fileName(), "/Out",
                               QString(argv[6]).replace(c.extension, ".log")}));
        EXPECT_TRUE(QFileInfo(argv[6]).fileName().startsWith("бух_83_"));
        // The run's own folder must be gone once the file and its log have moved to the
        // destination.
        EXPECT_FALSE(QFileInfo::exists(work));
        // Cuts the extension off the printed path: for .dt the last three characters go and .log
        // takes their place.
        EXPECT_TRUE(QFileInfo(file.chopped(QString(c.extension).size()) + ".log").isFile());
    }
    EXPECT_FALSE(eventLog().contains("тайна"));
    EXPECT_TRUE(eventLog().contains("V8SaveConfig ; FormSave ; Сохранение завершено! " + out));
}

// The user and password given for the run must win over the stored ones, and only the first line
// of the input is the password.
TEST_F(BackupCommandTest, PasswordComesFromStandardInputOnly) {
    store(kServerId,
          {"UserName=Иванов", "UserPassword=" + velmora::params::ProtectPassword("old")});
    // The input has a quote inside the password, a Windows line end and a second line. The
    // platform must get Секрет "1, with the quote kept and everything from the carriage return on
    // dropped.
    const ProcessOutput o =
        backup({"--id", kServerId, "--test", "--dest", out, "--user", "Админ", "--password-stdin"},
               "Секрет \"1\r\nignored\n");
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.trimmed().endsWith(".txt"));
    EXPECT_TRUE(QFileInfo(o.out.trimmed()).fileName().startsWith("Test83d_"));
    const QVector<FakeRun> runs = fake.runs();
    ASSERT_EQ(runs.size(), 1);
    // The connection string is passed on whole, its own Pwd included, as a single argument. The
    // user and password follow at positions 4 and 5.
    EXPECT_EQ(runs[0].argv.mid(1, 5),
              QStringList({"config", "/IBConnectionString", R"(Srvr="srv";Ref="store";Pwd="ключ";)",
                           "/NАдмин", "/PСекрет \"1"}));
    const QString log = eventLog();
    EXPECT_TRUE(log.contains("V8Test ; FormSave ; Тестирование завершено! "));
    EXPECT_FALSE(log.contains("Секрет"));
    // The password inside the connection string is as secret as the typed one and must stay out of
    // the log too.
    EXPECT_FALSE(log.contains("ключ"));

    // Another user without a password of their own gets no stored password.
    ASSERT_EQ(backup({"--id", kServerId, "--dt", "--dest", out, "--user", "Петров"}).code, 0);
    // /P is still passed, but empty: the stored password belongs to Иванов and must not be tried
    // for Петров.
    EXPECT_EQ(fake.runs().last().argv.mid(4, 2), QStringList({"/NПетров", "/P"}));
}

// Code 1 stands for a request that was understood but could not be carried out, code 2 for a wrong
// command line. In both cases the reason goes to standard error and the platform is not started.
TEST_F(BackupCommandTest, RefusalsAndUsageErrors) {
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{"--id", kServerId, "--zip"},
         1,
         "Сохранение данных для выбранной конфигурации недоступно!"},
        {{"--id", kGoneId, "--dt"}, 1, "Каталог информационной базы не найден!\n"},
        {{"--id", kGoneId, "--zip"}, 1, "Каталог не найден!\n"},
        {{"--id", "44444444-aaaa-bbbb-cccc-000000000004", "--cf"},
         1,
         "Не найдена информационная база"},
        {{"--id", kFileId, "--dt", "--dest", "/nowhere/at/all"},
         1,
         "Данные не сохранены!\nКаталог не найден!\n/nowhere/at/all/"},
        {{"--id", kFileId}, 2, "Укажите одно из: --zip, --dt, --cf, --test."},
        {{"--id", kFileId, "--dt", "--cf"}, 2, "Укажите одно из: --zip, --dt, --cf, --test."},
        {{"--dt"}, 2, "Не указан ID информационной базы."},
        {{"--id", kFileId, "--dt", "--password", "x"}, 2, "--password-stdin"},
        {{"--id", kFileId, "--zip", "--user", "u"}, 2, "не использует имя пользователя"},
        {{"--id", kFileId, "--dt", "--generation", "84"}, 2, "81, 82 или 83"},
    };
    // Standard output must stay empty in every case, since a caller takes what is printed there
    // for the name of a saved file.
    for (const auto& c : cases) {
        const ProcessOutput o = backup(c.args);
        EXPECT_EQ(o.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message)))
            << c.args.join(' ').toStdString() << "\n"
            << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty());
    }
    EXPECT_TRUE(fake.runs().isEmpty());
}

// Both the unload and the archive must refuse while the infobase's lock file is held, each with
// its own wording.
TEST_F(BackupCommandTest, AnInfobaseInUseIsNotTouched) {
    // The lock file lies under the user's 1C folder, in a subfolder named by the infobase's id,
    // not beside the database.
    const QString lock = sandbox.writeFile("~/.1cv8/1C/1cv8/" + kFileId + "/1Cv8.lck", "");
    auto holder = std::make_unique<velmora::test::HeldFile>(lock);
    // Without a lock really held, the refusals below would prove nothing.
    ASSERT_TRUE(holder->held());
    ProcessOutput o = backup({"--id", kFileId, "--dt", "--dest", out});
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains("В настоящий момент конфигурация заблокирована!\nЗакройте "
                               "конфигурацию и попробуйте еще раз.!"));
    o = backup({"--id", kFileId, "--zip", "--dest", out});
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains("В настоящий момент конфигурация занята!"));
    // Released only after both attempts, since each of them has to meet the lock.
    holder.reset();
    EXPECT_TRUE(fake.runs().isEmpty());
    // No unload, log or archive may be left by a refused save. isEmpty passes over hidden files
    // here.
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(BackupCommandTest, APlatformThatFailsGivesExitOne) {
    qputenv("FAKE1C_EXIT", "1");
    const ProcessOutput o = backup({"--id", kFileId, "--dt", "--dest", out});
    qunsetenv("FAKE1C_EXIT");
    EXPECT_EQ(o.code, 1);
    // Compares the whole text, so an extra line of output would fail the test as well.
    EXPECT_EQ(o.err.trimmed(), "Данные не сохранены!\nПлатформа завершилась с кодом 1.");
    EXPECT_TRUE(o.out.isEmpty());
    EXPECT_TRUE(eventLog().contains("V8DumpData ; FormSave ;  Данные не сохранены! "));
}

// Saves a database of 100000 lines and has an outside unzip test the archive. Without --all the
// name starts with arc83_ and carries no id.
TEST_F(BackupCommandTest, ZipArchiveVerifies) {
    QByteArray data;
    for (int i = 0; i < 100000; ++i)
        data += "страница " + QByteArray::number(i % 977) + '\n';
    sandbox.writeFile("bases/Бухгалтерия/1Cv8.1CD", data);
    const ProcessOutput o = backup({"--id", kFileId, "--zip", "--dest", out});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QString zip = o.out.trimmed();
    EXPECT_TRUE(zip.startsWith(out + "/arc83_")) << zip.toStdString();
    EXPECT_TRUE(zip.endsWith(".zip"));
    EXPECT_TRUE(o.err.isEmpty()) << "no progress when stderr is no terminal";
    QProcess unzip;
    unzip.start("unzip", {"-t", zip});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    // The output is still unread at this point: the message of the check above is built, and the
    // output drained, only when that check fails.
    EXPECT_TRUE(unzip.readAllStandardOutput().contains("testing: 1Cv8.1CD"));
    EXPECT_TRUE(eventLog().contains("ZipFiles ; FormSave ;  Архивация " + base + "/1Cv8.1CD"));
    EXPECT_TRUE(eventLog().contains("ZipFiles ; FormSave ; Сохранение завершено!" + zip));
    EXPECT_TRUE(fake.runs().isEmpty()) << "the save needs no platform";
}

namespace {

// The hidden temporary files of archives in a folder.
QStringList archiveTemporaries(const QString& folder) {
    // The names start with a dot, so without the Hidden filter the list would stay empty and the
    // checks built on it would be worthless.
    return QDir(folder).entryList({".arc*.zip.*.tmp"}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// A new save removes temporary files that interrupted saves left in its destination. The test pins
// down how narrow that match is, since a wider one would delete files of the user.
TEST_F(BackupCommandTest, ASaveSweepsWhatKilledSavesLeft) {
    sandbox.writeFile("bases/Бухгалтерия/1Cv8.1CD", "database");
    // The name to match is a dot, the archive's name with .zip, eight lower-case letters or
    // digits, and .tmp. The second name has another prefix and generation and a number at its end,
    // and must go as well.
    const QStringList gone = {".arc83_2026-01-01-01_01.zip.abc123xy.tmp",
                              ".d82_2025-12-31-23_59_2.zip.00000000.tmp"};
    const QStringList kept = {
        ".arc83_2026-01-01-01_01.zip.ABC123XY.tmp", // not the writer's alphabet
        ".arc83_2026-01-01-01_01.zip.abc123x.tmp",  // seven characters
        ".notes.txt.abc123xy.tmp",                  // another file's
        "arc83_2026-01-01-01_01.zip.abc123xy.tmp",  // not hidden
        ".arc83_2026-01-01-01_01.zip.abc123xy.tmp.bak",
    };
    for (const QString& name : gone + kept)
        sandbox.writeFile("out/" + name, "left over");
    // The same name one level down must stay: only the destination folder itself is swept.
    sandbox.writeFile("out/sub/" + gone[0], "below the folder");
    // The link's name fits the pattern, linklink being eight letters, but it is no regular file.
    // Both the link and the file it points to must survive.
    QFile::link(sandbox.writeFile("victim", "precious"),
                out + "/.arc83_2026-01-01-01_02.zip.linklink.tmp");
    const ProcessOutput o = backup({"--id", kFileId, "--zip", "--dest", out});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    for (const QString& name : gone)
        EXPECT_FALSE(QFileInfo::exists(out + "/" + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(out + "/" + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + "/sub/" + gone[0]));
    // isSymLink looks at the link itself, so this shows that the link is still there, not just its
    // target.
    EXPECT_TRUE(QFileInfo(out + "/.arc83_2026-01-01-01_02.zip.linklink.tmp").isSymLink());
    EXPECT_EQ(sandbox.readFile("victim"), "precious");
}

// The parameter is the number of the signal sent to the running save.
class BackupStopped : public BackupCommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackupStopped, CancelsTheSaveAndLeavesNoTemporaryFile) {
    // A database big enough that the save is still running when the signal comes: sparse, so
    // it costs no disk.
    const QString db = base + "/1Cv8.1CD";
    // ftruncate sets the size to 64 GiB without writing any data. The LL matters: 64 << 30 does
    // not fit into an int.
    const int fd = ::open(QFile::encodeName(db).constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 64LL << 30), 0);
    ::close(fd);
    // An archive from before, which the cancelled save must not take along when it cleans up.
    sandbox.writeFile("out/earlier.zip", "earlier archive");
    QProcess velmora;
    // Started directly instead of through backup(), because the test needs the process id while
    // the program is still running.
    velmora.start(VELMORA_BIN_DIR "/velmora", {"backup", "--id", kFileId, "--zip", "--dest", out});
    ASSERT_TRUE(velmora.waitForStarted());
    // Under way once its temporary file is there.
    ASSERT_TRUE(velmora::test::waitFor([&] { return !archiveTemporaries(out).isEmpty(); }));
    ::kill(pid_t(velmora.processId()), GetParam());
    ASSERT_TRUE(velmora.waitForFinished(60000));
    // A normal exit means the program caught the signal and closed by itself, instead of being
    // ended by it.
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
    // The shell's convention for a signal: SIGTERM (15) gives 143, SIGINT (2) gives 130 and SIGHUP
    // (1) gives 129.
    EXPECT_EQ(velmora.exitCode(), 128 + GetParam());
    EXPECT_TRUE(QString::fromUtf8(velmora.readAllStandardError())
                    .contains("Сохранение прервано пользователем."));
    EXPECT_EQ(archiveTemporaries(out), QStringList());
    // Besides the earlier archive only the backup catalogue, which records the cancelled save.
    QStringList left = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Both names are taken out before comparing, so the check does not depend on whether the lock
    // file stays behind.
    left.removeAll(velmora::backup::kCatalogueName);
    left.removeAll(velmora::backup::kCatalogueLockName);
    EXPECT_EQ(left, QStringList({"earlier.zip"}));
    EXPECT_TRUE(eventLog().contains("ZipFiles ; FormSave ; Данные не сохранены! Сохранение "
                                    "прервано пользователем."));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BackupStopped, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
        // Gives the cases readable names, as
        // Signals/BackupStopped.CancelsTheSaveAndLeavesNoTemporaryFile/Term. A signal added to the
        // list needs a name here, or it would be called Hup and clash.
        return std::string(info.param == SIGTERM ? "Term" : info.param == SIGINT ? "Int" : "Hup");
    });

// velmora schedule: the systemd user timer and service of a fleet backup, their validation by
// systemd-analyze, the values that must not reach a unit file unescaped, list and remove.
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using velmora::test::ProcessOutput;

namespace {

// Each test judges the program by three traces: its output, the unit files below the sandbox's
// config folder and the systemctl calls left in systemctl.log.
class ScheduleCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // systemctl stands in as a script that records its arguments: the sandbox has no
        // user service manager.
        const QString bin = sandbox.makeDir("bin");
        // The script joins its arguments with spaces and appends them as one line, so each call
        // becomes one entry of systemctlCalls().
        sandbox.writeFile("bin/systemctl", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" +
                                               sandbox.path("systemctl.log").toUtf8() + "\"\n");
        // Without the execute bit the search through PATH would pass over this file and could
        // reach a real systemctl.
        QFile::setPermissions(bin + "/systemctl",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        // The script's folder goes in front so that it is found first; the old entries stay
        // because the first test still looks up systemd-analyze through PATH.
        qputenv("PATH", bin.toUtf8() + ':' + savedPath);
        units = sandbox.configHome() + "/systemd/user";
    }
    void TearDown() override { qputenv("PATH", savedPath); }
    ProcessOutput velmora(const QStringList& args) { return velmora::test::runVelmora(args); }
    // The root and the slash after it are cut off: with root /tmp/s, /tmp/s/cfg/a.timer becomes
    // cfg/a.timer. This holds only while configHome() lies below root().
    QString unit(const QString& name) const {
        return QString::fromUtf8(
            sandbox.readFile((units + "/" + name).mid(sandbox.root().size() + 1)));
    }
    // The log appears with the first call, so the refusal test counts on a missing file being read
    // as empty text.
    QStringList systemctlCalls() const {
        return QString::fromUtf8(sandbox.readFile("systemctl.log")).split('\n', Qt::SkipEmptyParts);
    }

    velmora::test::Sandbox sandbox;
    QByteArray savedPath;
    QString units;
};

} // namespace

TEST_F(ScheduleCommandTest, DailyTimerRunsTheBackupOfAllAndPassesVerification) {
    // A folder name that would break a unit file written carelessly.
    const QString dest = sandbox.makeDir("копии 100% $HOME \"x\" \\y");
    // Without --name the name is put together from the kind, the rhythm and the time without its
    // colon: zip, daily and 02:30 give zip-daily-0230.
    const ProcessOutput o = velmora({"schedule", "backup", "--daily", "02:30", "--zip", "--dest",
                                     dest, "--keep", "7", "--verify"});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.startsWith("Расписание zip-daily-0230: *-*-* 02:30:00\n"));
    const QString timer = unit("velmora-backup-zip-daily-0230.timer");
    const QString service = unit("velmora-backup-zip-daily-0230.service");
    EXPECT_TRUE(timer.contains("\nOnCalendar=*-*-* 02:30:00\n"));
    EXPECT_TRUE(timer.contains("\nPersistent=true\n"));
    EXPECT_TRUE(timer.contains("\nUnit=velmora-backup-zip-daily-0230.service\n"));
    const QString exe = QFileInfo(VELMORA_BIN_DIR "/velmora").absoluteFilePath();
    // Each argument is quoted on its own, and the folder name shows the escapes: 100% becomes
    // 100%% because systemd expands % specifiers, $HOME becomes $$HOME because systemd would
    // substitute the variable, and quotes and backslashes get a backslash in front.
    EXPECT_TRUE(service.contains("\nExecStart=\"" + exe +
                                 "\" \"backup\" \"--all\" \"--zip\" \"--dest\" \"" +
                                 sandbox.root() +
                                 "/копии 100%% $$HOME \\\"x\\\" \\\\y\" \"--keep\" \"7\" "
                                 "\"--verify\"\n"))
        << service.toStdString();
    EXPECT_TRUE(
        service.contains("\nEnvironment=\"XDG_CONFIG_HOME=" + sandbox.configHome() + "\"\n"));
    // The whole list is compared, so the reload has to come before the enabling call and no
    // further call is allowed.
    EXPECT_EQ(systemctlCalls(),
              QStringList({"--user daemon-reload",
                           "--user enable --now velmora-backup-zip-daily-0230.timer"}));

    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed (Debian package systemd): the units "
                        "were not verified";
    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, {"verify", units + "/velmora-backup-zip-daily-0230.timer",
                           units + "/velmora-backup-zip-daily-0230.service"});
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QString said = QString::fromUtf8(verify.readAll());
    EXPECT_EQ(verify.exitCode(), 0) << said.toStdString();
    // Searching for the unit prefix keeps complaints about other units of the machine out of this
    // check.
    EXPECT_FALSE(said.contains("velmora-backup")) << said.toStdString();
}

TEST_F(ScheduleCommandTest, WeeklyListAndRemove) {
    const QString dest = sandbox.makeDir("out");
    ProcessOutput o = velmora({"schedule", "backup", "--weekly", "пт", "23:05", "--name", "friday",
                               "--generation", "82", "--dt", "--dest", dest});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(unit("velmora-backup-friday.timer").contains("\nOnCalendar=Fri *-*-* 23:05:00\n"));
    // The same name, but without --generation. The listing below still shows "--generation" "82",
    // so the refused call left the first schedule's command in place.
    o = velmora({"schedule", "backup", "--weekly", "Fri", "23:05", "--name", "friday", "--dt",
                 "--dest", dest});
    EXPECT_EQ(o.code, 1) << "an existing schedule is not replaced";
    EXPECT_TRUE(o.err.contains("уже есть"));

    o = velmora({"schedule", "list"});
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(o.out.startsWith("friday: Fri *-*-* 23:05:00\n  \"")) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("\"--generation\" \"82\" \"--dt\""));

    o = velmora({"schedule", "remove", "friday"});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(units + "/velmora-backup-friday.timer"));
    EXPECT_FALSE(QFileInfo::exists(units + "/velmora-backup-friday.service"));
    EXPECT_TRUE(systemctlCalls().contains("--user disable --now velmora-backup-friday.timer"));
    EXPECT_EQ(velmora({"schedule", "remove", "friday"}).code, 1);
    EXPECT_EQ(velmora({"schedule", "list"}).out, "Расписаний копий нет.\n");
}

TEST_F(ScheduleCommandTest, ValuesThatCouldInjectAreRefused) {
    const QString dest = sandbox.makeDir("out");
    // This folder is created, so its refusal comes from the line break in the name and not from
    // the check for a missing folder. Written raw, the second line would become a directive of its
    // own in the service.
    const QString newline = sandbox.makeDir("a\nExecStartPre=/bin/rm -rf x");
    // Code 2 goes with arguments that are malformed, unknown or missing, code 1 with a well-formed
    // command whose folder is refused for its name or for not existing.
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{"--daily", "02:30", "--zip", "--dest", newline}, 1, "управляющими символами"},
        {{"--daily", "02:30", "--name", "../../x", "--zip", "--dest", dest}, 2, "Имя расписания"},
        {{"--daily", "02:30", "--name", "a b", "--zip", "--dest", dest}, 2, "Имя расписания"},
        {{"--daily", "24:00", "--zip", "--dest", dest}, 2, "ЧЧ:ММ"},
        {{"--daily", "2:30", "--zip", "--dest", dest}, 2, "ЧЧ:ММ"},
        {{"--weekly", "someday", "02:30", "--zip", "--dest", dest}, 2, "день недели"},
        {{"--daily", "02:30", "--zip", "--dest", dest, "--password-stdin"}, 2, "Неизвестный"},
        {{"--daily", "02:30", "--zip", "--dest", sandbox.path("none")}, 1, "Каталог не найден"},
        {{"--zip", "--dest", dest}, 2, "--daily"},
    };
    for (const auto& c : cases) {
        const ProcessOutput o = velmora(QStringList{"schedule", "backup"} + c.args);
        EXPECT_EQ(o.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
    }
    // Checked once after the loop, so a single case that left a unit behind fails it. The list is
    // also empty when the folder was never created.
    EXPECT_TRUE(QDir(units).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(systemctlCalls().isEmpty());
}

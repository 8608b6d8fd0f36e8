// velmora schedule: nightly or weekly copies of all infobases through a systemd user timer.
#include "BackupOptions.h"
#include "Command.h"
#include "CommonOptions.h"

#include "core/backup/BackupSchedule.h"
#include "core/io/AtomicFile.h"
#include "core/settings/Blank.h"
#include "platform/UserServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::cli {

namespace {

// Returns an empty string for a valid time and the error text otherwise, the convention of all the
// checks here. The parsed numbers are dropped; parseBackup() parses the time again.
QString clockCheck(const QString& clock) {
    int hour = 0, minute = 0;
    return backup::ParseClock(clock, &hour, &minute)
               ? QString()
               : QStringLiteral("Время указывается как ЧЧ:ММ, например 02:30.");
}

QString dailyCheck(const QStringList& values) {
    return clockCheck(values.value(0));
}

// --weekly carries two values: for "пн 02:30" the day is value 0 and the time value 1. The day is
// checked first, so its message wins when both are wrong. value() gives an empty string for a
// missing item instead of failing.
QString weeklyCheck(const QStringList& values) {
    if (backup::WeekDay(values.value(0)).isEmpty())
        return QStringLiteral("--weekly: укажите день недели (Mon … Sun или пн … вс).");
    return clockCheck(values.value(1));
}

// Accepts any text as the operand; scheduleRemove() does the real check of the name and words the
// error.
bool isName(const QString&) {
    return true;
}

} // namespace

// Describes the three actions. Only the backup form is used for parsing here, found by its action
// name in parseBackup(); scheduleCommand() tells list and remove apart itself.
const CommandSyntax& scheduleSyntax() {
    static const CommandSyntax syntax = [] {
        const QString oneTime = QStringLiteral("Укажите одно из: --daily или --weekly.");
        const QString noTime = QStringLiteral("Укажите --daily ЧЧ:ММ или --weekly ДЕНЬ ЧЧ:ММ.");
        const QString oneMode = QStringLiteral("Укажите одно из: --zip, --dt, --cf.");
        const int timeGroup = ModeGroup + 1; // beside the groups of backup --all
        OptionForm copies;
        copies.action = QStringLiteral("backup");
        copies.options = {
            inGroup(valued(QStringLiteral("--daily"), QStringLiteral("ЧЧ:ММ"),
                           QStringLiteral("каждый день в это время"), QString(), dailyCheck),
                    timeGroup),
            inGroup(valued(QStringLiteral("--weekly"), QStringLiteral("ДЕНЬ ЧЧ:ММ"),
                           QStringLiteral("раз в неделю: день (Mon … Sun или пн … вс) и время"),
                           QString(), weeklyCheck),
                    timeGroup),
            valued(QStringLiteral("--name"), QStringLiteral("ИМЯ"),
                   QStringLiteral("имя расписания (латинские строчные буквы, цифры и дефис)"),
                   QString(),
                   [](const QStringList& values) {
                       // The name becomes part of the unit file names, so it is checked before any
                       // path is built from it.
                       return backup::ValidScheduleName(values.value(0))
                                  ? QString()
                                  : QStringLiteral("Имя расписания: латинские строчные буквы, "
                                                   "цифры и дефис, не длиннее 40 знаков.");
                   }),
            flag(QStringLiteral("--all"),
                 QStringLiteral(
                     "ничего не меняет: копии всегда всех баз, как у velmora backup --all")),
            generationOption(),
            backupModeOption(QStringLiteral("--zip")),
            backupModeOption(QStringLiteral("--dt")),
            backupModeOption(QStringLiteral("--cf")),
            required(destOption(), QStringLiteral("Не указан каталог сохранения (--dest).")),
            keepOption(),
            verifyOption()};
        // parseBackup() relies on these groups: it takes a missing --weekly to mean --daily, and
        // missing --zip and --dt to mean --cf. The time group has separate texts for too many
        // options and for none; the mode group uses one text for both.
        copies.groups = {{timeGroup, true, oneTime, noTime}, {ModeGroup, true, oneMode, oneMode}};
        copies.unknown = QStringLiteral("Неизвестный параметр расписания: %1");
        OptionForm list;
        list.action = QStringLiteral("list");
        OptionForm remove;
        remove.action = QStringLiteral("remove");
        remove.operands = QStringLiteral("ИМЯ");
        remove.isOperand = isName;
        return CommandSyntax{QStringLiteral("schedule"), {copies, list, remove}};
    }();
    return syntax;
}

namespace {

// Binds the syntax of this command so that callers pass only the text; the qualified name picks
// the function that also takes a syntax.
int usageError(const QString& text) {
    return cli::usageError(scheduleSyntax(), text);
}

// Parses the schedule and the backup options into s; -1 on success, else the exit code.
int parseBackup(const QStringList& args, backup::BackupSchedule* s) {
    ParsedOptions p;
    if (const int code = parseOptions(scheduleSyntax(), *scheduleSyntax().form("backup"), args, &p);
        code >= 0)
        return code;
    s->weekly = p.has(QStringLiteral("--weekly"));
    // Holds the time alone for --daily, but the day and then the time for --weekly, hence the
    // shifting index below.
    const QStringList when =
        p.values(s->weekly ? QStringLiteral("--weekly") : QStringLiteral("--daily"));
    if (s->weekly)
        s->day = backup::WeekDay(when.value(0));
    // The result can be ignored because dailyCheck and weeklyCheck use the same parser. Both
    // "--daily 02:30" (index 0) and "--weekly Mon 02:30" (index 1) give hour 2 and minute 30.
    backup::ParseClock(when.value(s->weekly ? 1 : 0), &s->hour, &s->minute);
    s->name = p.value(QStringLiteral("--name"));
    const QString mode = p.has(QStringLiteral("--zip"))  ? QStringLiteral("--zip")
                         : p.has(QStringLiteral("--dt")) ? QStringLiteral("--dt")
                                                         : QStringLiteral("--cf");
    QString dest = p.value(QStringLiteral("--dest"));
    // The timer's run has its own working directory, so a relative path must be resolved now. From
    // /home/u, "old/../copies/" becomes "/home/u/copies".
    dest = QDir::cleanPath(QFileInfo(dest.trimmed()).absoluteFilePath());
    // The folder must already exist; it is not created here, and a missing one gives exit code 1.
    if (!QFileInfo(dest).isDir()) {
        printErr(QStringLiteral("Каталог не найден!\n%1\n").arg(dest));
        return 1;
    }
    // Default name from mode, day and time: "--zip --daily 02:30" gives "zip-daily-0230", with
    // mid(2) dropping the dashes and both numbers padded to two digits. The destination is not
    // part of it, so two schedules that differ only in --dest need a --name, or scheduleBackup()
    // refuses the second.
    if (s->name.isEmpty())
        s->name = QStringLiteral("%1-%2-%3%4")
                      .arg(mode.mid(2), s->weekly ? s->day.toLower() : QStringLiteral("daily"))
                      .arg(s->hour, 2, 10, QChar('0'))
                      .arg(s->minute, 2, 10, QChar('0'));
    // Rebuilds the command line for the timer's run. Generation, keep and verify are added only
    // when given, so otherwise the backup command decides at run time. "--cf --dest /srv/c --keep
    // 3" becomes "backup --all --cf --dest /srv/c --keep 3".
    s->arguments = QStringList{"backup", "--all"};
    if (p.has(QStringLiteral("--generation")))
        s->arguments << "--generation" << QString::number(generationOf(p));
    s->arguments << mode << "--dest" << dest;
    if (p.has(QStringLiteral("--keep")))
        s->arguments << "--keep" << QString::number(p.value(QStringLiteral("--keep")).toInt());
    if (p.has(QStringLiteral("--verify")))
        s->arguments << "--verify";
    return -1;
}

// Everything that can be refused is checked before the first write: options, unit text, then an
// existing schedule. Only after that come the folder, the two files and systemd.
int scheduleBackup(const QStringList& args) {
    backup::BackupSchedule s;
    if (const int code = parseBackup(args, &s); code >= 0)
        return code;
    // The unit names the running executable by its absolute path, so moving the program means
    // creating the schedule again.
    s.program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    // The timer's run must find the same settings, protected passwords and platform.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "VELMORA_PLATFORM_ROOT"})
        if (qEnvironmentVariableIsSet(name))
            s.environment << QString::fromLatin1(name) + '=' + qEnvironmentVariable(name);
    QString error;
    const QString service = backup::ServiceUnitText(s, &error);
    // An empty text is the sign of failure, with the reason in error.
    if (service.isEmpty()) {
        printErr(QStringLiteral("Расписание не создано: %1.\n").arg(error));
        return 1;
    }
    const QDir folder(backup::UserUnitFolder());
    const QString timerFile = folder.filePath(backup::TimerFileName(s.name));
    const QString serviceFile = folder.filePath(backup::ServiceFileName(s.name));
    // One of the two files is enough to refuse, so a half-removed schedule is not overwritten;
    // scheduleRemove() accepts such a half as well.
    if (QFileInfo::exists(timerFile) || QFileInfo::exists(serviceFile)) {
        printErr(QStringLiteral("Расписание %1 уже есть. Удалите его (velmora schedule remove "
                                "%1) или укажите другое имя (--name).\n")
                     .arg(s.name));
        return 1;
    }
    if (!QDir().mkpath(folder.path())) {
        printErr(QStringLiteral("Не удалось создать каталог %1.\n").arg(folder.path()));
        return 1;
    }
    // The service goes first, so a timer file is not left without the service it starts. If either
    // write fails, the service file is removed and no half schedule stays behind.
    if (!io::writeFileAtomically(serviceFile, service.toUtf8(), &error) ||
        !io::writeFileAtomically(timerFile, backup::TimerUnitText(s).toUtf8(), &error)) {
        QFile::remove(serviceFile);
        printErr(QStringLiteral("Расписание не записано: %1\n").arg(error));
        return 1;
    }
    // Printed before systemd is called, so the user knows the file paths even if enabling fails.
    printOut(QStringLiteral("Расписание %1: %2\n%3\n%4\n")
                 .arg(s.name, backup::CalendarOf(s), timerFile, serviceFile));
    QString output;
    // systemd sees new unit files only after daemon-reload. "enable" then keeps the timer for
    // later sessions and "--now" starts it at once. On failure the files stay, and the message
    // gives the command to finish by hand.
    if (!platform::runUserSystemctl({"daemon-reload"}, &output) ||
        !platform::runUserSystemctl({"enable", "--now", backup::TimerFileName(s.name)}, &output)) {
        printErr(QStringLiteral("Файлы таймера записаны, но systemd не включил его: %1\n"
                                "Включите его командой: systemctl --user enable --now %2\n")
                     .arg(output, backup::TimerFileName(s.name)));
        return 1;
    }
    return 0;
}

int scheduleList() {
    const QList<backup::InstalledSchedule> list = backup::InstalledSchedules();
    // Having no schedules is a normal answer with exit code 0, not an error.
    if (list.isEmpty()) {
        printOut(QStringLiteral("Расписаний копий нет.\n"));
        return 0;
    }
    for (const backup::InstalledSchedule& s : list)
        printOut(QStringLiteral("%1: %2\n  %3\n").arg(s.name, s.calendar, s.command));
    return 0;
}

int scheduleRemove(const QStringList& args) {
    if (args.size() != 1 || !backup::ValidScheduleName(args[0]))
        return usageError(QStringLiteral("Укажите имя расписания (velmora schedule list)."));
    const QString name = args[0];
    const QDir folder(backup::UserUnitFolder());
    const QString timerFile = folder.filePath(backup::TimerFileName(name));
    const QString serviceFile = folder.filePath(backup::ServiceFileName(name));
    if (!QFileInfo::exists(timerFile) && !QFileInfo::exists(serviceFile)) {
        printErr(QStringLiteral("Расписания %1 нет.\n").arg(name));
        return 1;
    }
    QString output;
    // Must run while the timer file still exists, since systemd needs the unit to disable it. The
    // result is only remembered, so a failure does not keep the files from being deleted.
    const bool disabled =
        platform::runUserSystemctl({"disable", "--now", backup::TimerFileName(name)}, &output);
    bool removed = true;
    // Both files are tried even if the first cannot be deleted.
    for (const QString& file : {timerFile, serviceFile})
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            printErr(QStringLiteral("Не удалось удалить %1.\n").arg(file));
            removed = false;
        }
    // Makes systemd drop the deleted units; the outcome is ignored.
    platform::runUserSystemctl({"daemon-reload"}, nullptr);
    // Only a warning: the exit code depends on whether the files are gone.
    if (!disabled)
        printErr(QStringLiteral("systemd не выключил таймер: %1\n").arg(output));
    if (!removed)
        return 1;
    printOut(QStringLiteral("Расписание %1 удалено.\n").arg(name));
    return 0;
}

} // namespace

// Availability is tested before the action is looked at, so without user services even a mistyped
// action gets that message and exit code 1. With no arguments, what is empty and falls through to
// the usage error.
int scheduleCommand(const QStringList& arguments) {
    const QString what = arguments.value(0);
    QString unavailable;
    if (!platform::userServicesAvailable(&unavailable)) {
        printErr(QStringLiteral("Расписание недоступно: %1.\n").arg(unavailable));
        return 1;
    }
    if (what == "backup")
        return scheduleBackup(arguments.mid(1));
    // list takes nothing more, so "list x" ends in the usage error below.
    if (what == "list" && arguments.size() == 1)
        return scheduleList();
    if (what == "remove")
        return scheduleRemove(arguments.mid(1));
    return usageError(QStringLiteral("Укажите backup, list или remove."));
}

} // namespace velmora::cli

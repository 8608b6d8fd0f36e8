// velmora schedule: nightly or weekly copies of all infobases through a systemd user timer.
#include "Command.h"
#include "OptionValue.h"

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

const char kUsage[] =
    "velmora schedule backup (--daily ЧЧ:ММ | --weekly ДЕНЬ ЧЧ:ММ) [--name ИМЯ] "
    "[--generation 81|82|83] (--zip | --dt | --cf) --dest КАТАЛОГ [--keep N] [--verify]\n"
    "       velmora schedule list\n"
    "       velmora schedule remove ИМЯ";

int usageError(const QString& text) {
    printErr(text + QStringLiteral("\nИспользование: ") + QString::fromUtf8(kUsage) + '\n');
    return 2;
}

// Parses the schedule and the backup options into s; -1 on success, else the exit code.
int parseBackup(const QStringList& args, backup::BackupSchedule* s) {
    bool hasTime = false;
    QString mode, dest, keep, generation;
    bool verify = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args[i];
        const QString name = arg.section('=', 0, 0);
        if (arg == "--daily" || arg == "--weekly") {
            if (hasTime)
                return usageError(QStringLiteral("Укажите одно из: --daily или --weekly."));
            hasTime = true;
            s->weekly = arg == "--weekly";
            if (s->weekly) {
                s->day = backup::WeekDay(args.value(++i));
                if (s->day.isEmpty())
                    return usageError(QStringLiteral("--weekly: укажите день недели (Mon … Sun "
                                                     "или пн … вс)."));
            }
            if (!backup::ParseClock(args.value(++i), &s->hour, &s->minute))
                return usageError(QStringLiteral("Время указывается как ЧЧ:ММ, например 02:30."));
        } else if (name == "--name") {
            if (!optionValue(args, i, name, &s->name) || !backup::ValidScheduleName(s->name))
                return usageError(QStringLiteral("Имя расписания: латинские строчные буквы, "
                                                 "цифры и дефис, не длиннее 40 знаков."));
        } else if (arg == "--zip" || arg == "--dt" || arg == "--cf") {
            if (!mode.isEmpty() && mode != arg)
                return usageError(QStringLiteral("Укажите одно из: --zip, --dt, --cf."));
            mode = arg;
        } else if (arg == "--all") {
        } else if (arg == "--verify") {
            verify = true;
        } else if (name == "--generation") {
            int g = 83;
            if (!generationValue(args, i, name, &g))
                return usageError(generationError());
            generation = QString::number(g);
        } else if (name == "--dest") {
            if (!optionValue(args, i, name, &dest) || settings::IsBlank(dest))
                return usageError(QStringLiteral("Не указан каталог сохранения."));
        } else if (name == "--keep") {
            bool ok = false;
            if (optionValue(args, i, name, &keep))
                keep.toInt(&ok);
            if (!ok || keep.toInt() < 1 || keep.toInt() > 10000)
                return usageError(QStringLiteral("--keep: укажите число архивов от 1 до 10000."));
            keep = QString::number(keep.toInt());
        } else {
            return usageError(QStringLiteral("Неизвестный параметр расписания: %1").arg(arg));
        }
    }
    if (!hasTime)
        return usageError(QStringLiteral("Укажите --daily ЧЧ:ММ или --weekly ДЕНЬ ЧЧ:ММ."));
    if (mode.isEmpty())
        return usageError(QStringLiteral("Укажите одно из: --zip, --dt, --cf."));
    if (dest.isEmpty())
        return usageError(QStringLiteral("Не указан каталог сохранения (--dest)."));
    dest = QDir::cleanPath(QFileInfo(dest.trimmed()).absoluteFilePath());
    if (!QFileInfo(dest).isDir()) {
        printErr(QStringLiteral("Каталог не найден!\n%1\n").arg(dest));
        return 1;
    }
    if (s->name.isEmpty())
        s->name = QStringLiteral("%1-%2-%3%4")
                      .arg(mode.mid(2), s->weekly ? s->day.toLower() : QStringLiteral("daily"))
                      .arg(s->hour, 2, 10, QChar('0'))
                      .arg(s->minute, 2, 10, QChar('0'));
    s->arguments = QStringList{"backup", "--all"};
    if (!generation.isEmpty())
        s->arguments << "--generation" << generation;
    s->arguments << mode << "--dest" << dest;
    if (!keep.isEmpty())
        s->arguments << "--keep" << keep;
    if (verify)
        s->arguments << "--verify";
    return -1;
}

int scheduleBackup(const QStringList& args) {
    backup::BackupSchedule s;
    if (const int code = parseBackup(args, &s); code >= 0)
        return code;
    s.program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    // The timer's run must find the same settings, protected passwords and platform.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "VELMORA_PLATFORM_ROOT"})
        if (qEnvironmentVariableIsSet(name))
            s.environment << QString::fromLatin1(name) + '=' + qEnvironmentVariable(name);
    QString error;
    const QString service = backup::ServiceUnitText(s, &error);
    if (service.isEmpty()) {
        printErr(QStringLiteral("Расписание не создано: %1.\n").arg(error));
        return 1;
    }
    const QDir folder(backup::UserUnitFolder());
    const QString timerFile = folder.filePath(backup::TimerFileName(s.name));
    const QString serviceFile = folder.filePath(backup::ServiceFileName(s.name));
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
    if (!io::writeFileAtomically(serviceFile, service.toUtf8(), &error) ||
        !io::writeFileAtomically(timerFile, backup::TimerUnitText(s).toUtf8(), &error)) {
        QFile::remove(serviceFile);
        printErr(QStringLiteral("Расписание не записано: %1\n").arg(error));
        return 1;
    }
    printOut(QStringLiteral("Расписание %1: %2\n%3\n%4\n")
                 .arg(s.name, backup::CalendarOf(s), timerFile, serviceFile));
    QString output;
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
    const bool disabled =
        platform::runUserSystemctl({"disable", "--now", backup::TimerFileName(name)}, &output);
    bool removed = true;
    for (const QString& file : {timerFile, serviceFile})
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            printErr(QStringLiteral("Не удалось удалить %1.\n").arg(file));
            removed = false;
        }
    platform::runUserSystemctl({"daemon-reload"}, nullptr);
    if (!disabled)
        printErr(QStringLiteral("systemd не выключил таймер: %1\n").arg(output));
    if (!removed)
        return 1;
    printOut(QStringLiteral("Расписание %1 удалено.\n").arg(name));
    return 0;
}

} // namespace

int scheduleCommand(const QStringList& arguments) {
    const QString what = arguments.value(0);
    if (what == "backup")
        return scheduleBackup(arguments.mid(1));
    if (what == "list" && arguments.size() == 1)
        return scheduleList();
    if (what == "remove")
        return scheduleRemove(arguments.mid(1));
    return usageError(QStringLiteral("Укажите backup, list или remove."));
}

} // namespace velmora::cli

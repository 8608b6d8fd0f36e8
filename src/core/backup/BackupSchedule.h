#pragma once

#include <QString>
#include <QStringList>

namespace velmora::backup {

// A scheduled fleet backup: a systemd user timer and its service, named
// "velmora-backup-<name>.timer" and ".service", that run "velmora backup --all ..." daily or
// weekly. The timer is persistent: a run missed while the machine was off happens at the next
// start.
struct BackupSchedule {
    QString name; // [a-z0-9][a-z0-9-]*, at most 40 characters
    bool weekly = false;
    QString day; // weekly: "Mon" … "Sun"
    int hour = 0;
    int minute = 0;
    QString program;         // the absolute path of velmora
    QStringList arguments;   // after the program: "backup", "--all", ...
    QStringList environment; // "NAME=value" pairs the run needs (settings and data folders)
};

inline constexpr const char* kScheduleUnitPrefix = "velmora-backup-";

// Whether a name may name a schedule (it becomes part of unit file names).
bool ValidScheduleName(const QString& name);
// "HH:MM" with 00-23 and 00-59.
bool ParseClock(const QString& text, int* hour, int* minute);
// A day of the week, in English or Russian, full or short, any letter case: "Mon", "monday",
// "пн", "понедельник" ... gives systemd's "Mon" ... "Sun"; empty when it is none.
QString WeekDay(const QString& text);

// The calendar expression of the timer: "*-*-* 02:30:00" or "Mon *-*-* 02:30:00".
QString CalendarOf(const BackupSchedule& schedule);

// One word of a unit's command line, quoted for systemd: in double quotes, with backslash and
// double quote escaped, "%" doubled (specifiers) and, on a command line, "$" doubled (variables
// are expanded there, not in Environment=). Empty when the text holds a control character (a
// line break would start a new directive).
QString UnitWord(const QString& text, bool commandLine = true);

// The texts of the two units; empty when a value cannot be written safely (why in error).
QString ServiceUnitText(const BackupSchedule& schedule, QString* error);
QString TimerUnitText(const BackupSchedule& schedule);

// The folder of the user's own units: $XDG_CONFIG_HOME/systemd/user (default
// ~/.config/systemd/user).
QString UserUnitFolder();
QString TimerFileName(const QString& name);   // "velmora-backup-<name>.timer"
QString ServiceFileName(const QString& name); // "velmora-backup-<name>.service"

// A schedule as the unit folder holds it, for the list.
struct InstalledSchedule {
    QString name;
    QString calendar; // OnCalendar of the timer
    QString command;  // ExecStart of the service, as written
};
QList<InstalledSchedule> InstalledSchedules();

} // namespace velmora::backup

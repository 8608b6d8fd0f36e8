/*
 * Turns a backup schedule into the text of a systemd user service and its timer, and reads
 * installed ones back for listing. Names, clock times and day words are checked by small parsers,
 * and values for the service pass through a quoting step that can refuse them. Nothing here writes
 * a file or calls systemd: the functions return text, names and paths. One shared prefix ties the
 * timer and service file names together, and the listing relies on it to find its own units.
 */
#include "core/backup/BackupSchedule.h"

#include "core/io/FileRead.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace velmora::backup {

namespace {

// Each row pairs systemd's day word with the spellings accepted for it. WeekDay lowers its input
// before comparing, so a capital letter among the spellings would never match.
const struct {
    const char* unit;
    const char* names[4];
} kDays[] = {
    {"Mon", {"mon", "monday", "пн", "понедельник"}}, {"Tue", {"tue", "tuesday", "вт", "вторник"}},
    {"Wed", {"wed", "wednesday", "ср", "среда"}},    {"Thu", {"thu", "thursday", "чт", "четверг"}},
    {"Fri", {"fri", "friday", "пт", "пятница"}},     {"Sat", {"sat", "saturday", "сб", "суббота"}},
    {"Sun", {"sun", "sunday", "вс", "воскресенье"}},
};

bool hasControl(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar(0x2028) || c == QChar(0x2029))
            return true;
    return false;
}

// The value of "Key=" in a unit's text, the first one.
QString unitValue(const QString& text, const QString& key) {
    // The key must open the line with "=" right after it; "OnCalendar =x" is not found. A missing
    // key gives an empty string.
    for (const QString& line : text.split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

} // namespace

bool ValidScheduleName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9-]{0,39}$"));
    return pattern.match(name).hasMatch();
}

bool ParseClock(const QString& text, int* hour, int* minute) {
    // Both parts need two digits: "07:30" gives 7 and 30, while "7:30" and "24:00" are refused
    // with the outputs untouched. Both pointers must be valid, as they are written without a null
    // check.
    static const QRegularExpression pattern(QStringLiteral("^([01][0-9]|2[0-3]):([0-5][0-9])$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    *hour = m.captured(1).toInt();
    *minute = m.captured(2).toInt();
    return true;
}

QString WeekDay(const QString& text) {
    const QString word = text.trimmed().toLower();
    for (const auto& d : kDays)
        for (const char* n : d.names)
            if (word == QString::fromUtf8(n))
                return QString::fromLatin1(d.unit);
    return {};
}

QString CalendarOf(const BackupSchedule& s) {
    // Padding to two places turns hour 2 and minute 5 into "02:05:00".
    const QString time =
        QStringLiteral("%1:%2:00").arg(s.hour, 2, 10, QChar('0')).arg(s.minute, 2, 10, QChar('0'));
    return s.weekly ? s.day + QStringLiteral(" *-*-* ") + time : QStringLiteral("*-*-* ") + time;
}

QString UnitWord(const QString& text, bool commandLine) {
    if (hasControl(text))
        return {};
    // Even an empty text comes back as a pair of quotes, so an empty result means refusal and
    // nothing else; ServiceUnitText depends on that.
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // The character itself is added at the end of each pass, so this step only adds what must
        // stand before it: 50% becomes "50%%" within its quotes.
        if (c == '\\' || c == '"')
            out += '\\';
        else if (c == '%' || (commandLine && c == '$'))
            out += c;
        out += c;
    }
    return out + '"';
}

QString ServiceUnitText(const BackupSchedule& s, QString* error) {
    // Stores the reason only if the caller gave a place for it, and returns the empty string that
    // signals refusal.
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (!ValidScheduleName(s.name))
        return refuse(QStringLiteral("недопустимое имя расписания «%1»").arg(s.name));
    if (!QDir::isAbsolutePath(s.program))
        return refuse(QStringLiteral("путь к программе не полный: %1").arg(s.program));
    QStringList words;
    for (const QString& w : QStringList{s.program} + s.arguments) {
        const QString quoted = UnitWord(w);
        if (quoted.isEmpty())
            return refuse(QStringLiteral("значение с управляющими символами не может войти в "
                                         "расписание"));
        words << quoted;
    }
    // Only the checked name goes through arg(). The quoted words are appended afterwards, so a
    // "%1" inside one cannot be taken for a placeholder.
    QString text = QStringLiteral("[Unit]\nDescription=Velmora: копии всех баз (%1)\n\n"
                                  "[Service]\nType=oneshot\nNice=10\n")
                       .arg(s.name);
    for (const QString& pair : s.environment) {
        const QString quoted = UnitWord(pair, false);
        if (quoted.isEmpty() || !pair.contains('='))
            return refuse(QStringLiteral("значение с управляющими символами не может войти в "
                                         "расписание"));
        text += QStringLiteral("Environment=") + quoted + '\n';
    }
    text += QStringLiteral("ExecStart=") + words.join(' ') + '\n';
    return text;
}

// Checks nothing itself: name, day and time are used as given, and the name check sits in
// ServiceUnitText.
QString TimerUnitText(const BackupSchedule& s) {
    return QStringLiteral("[Unit]\nDescription=Velmora: расписание копий всех баз (%1)\n\n"
                          "[Timer]\nOnCalendar=%2\nPersistent=true\nUnit=%3\n\n"
                          "[Install]\nWantedBy=timers.target\n")
        .arg(s.name, CalendarOf(s), ServiceFileName(s.name));
}

QString UserUnitFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is treated like an unset one, since the unit folder must not depend on the
    // working directory.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/systemd/user");
}

QString TimerFileName(const QString& name) {
    return QString::fromLatin1(kScheduleUnitPrefix) + name + QStringLiteral(".timer");
}

QString ServiceFileName(const QString& name) {
    return QString::fromLatin1(kScheduleUnitPrefix) + name + QStringLiteral(".service");
}

QList<InstalledSchedule> InstalledSchedules() {
    QList<InstalledSchedule> list;
    const QDir folder(UserUnitFolder());
    const QString prefix = QString::fromLatin1(kScheduleUnitPrefix);
    for (const QString& file :
         folder.entryList({prefix + QStringLiteral("*.timer")}, QDir::Files, QDir::Name)) {
        InstalledSchedule s;
        // Drops the prefix and the six characters of ".timer": "velmora-backup-night.timer" gives
        // "night".
        s.name = file.mid(prefix.size()).chopped(6);
        // The file pattern also lets in names that could not be scheduled here, such as one with
        // an underscore; these stay out of the list.
        if (!ValidScheduleName(s.name))
            continue;
        s.calendar = unitValue(io::readTextFile(folder.filePath(file), 1 << 16).text, "OnCalendar");
        s.command = unitValue(
            io::readTextFile(folder.filePath(ServiceFileName(s.name)), 1 << 16).text, "ExecStart");
        list << s;
    }
    return list;
}

} // namespace velmora::backup

#pragma once

#include <QString>
#include <QStringList>

namespace velmora::apps {

// What a desktop entry (a freedesktop ".desktop" file, the shortcut of Linux desktops) says about
// the program it starts.
struct DesktopEntry {
    QString workFolder;    // Path
    QString program;       // the program of Exec; a bare name found on PATH as its full path
    QStringList arguments; // the rest of Exec, unquoted, field codes removed
    QString description;   // Comment, or Name when there is no comment (both localised)
    QString name;          // Name (localised)
    QString icon;          // Icon: a theme icon name or a file path
};

// Parses the text of a desktop entry: the keys of its "[Desktop Entry]" group, values unescaped
// (\s \n \t \r \\), localised keys chosen for locale ("ru_RU", "ru_RU.UTF-8@mod", ...) by the
// matching order lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang, then the plain key.
// Exec is split by the entry's own quoting rules: blanks separate arguments, double quotes quote,
// and inside quotes a backslash keeps the next " ` $ or \ literally. Field codes (%f %F %u %U
// %d %D %n %N %i %c %k %v %m) are removed, an argument that was nothing else disappears, and
// "%%" is one "%". False when the text has no "[Desktop Entry]" group.
bool parseDesktopEntry(const QString& text, const QString& locale, DesktopEntry* entry);

// Splits an (already unescaped) Exec value into the program and its arguments, as above.
QStringList splitExec(const QString& exec);

// Reads a desktop entry file: false when it does not exist, cannot be read (no regular file, over
// 1 MiB, not text) or is no desktop entry. locale empty: the user's.
bool readDesktopEntry(const QString& fileName, DesktopEntry* entry, const QString& locale = {});

// The shortcut's four values in this order: working folder, program, description, arguments.
// A shell link of the system (platform::readShellShortcut, Windows) gives its argument text as it
// stands; a desktop entry's arguments are joined into one parameter text that splits back into the
// same list. An empty list when the file can be read as neither.
QStringList ReadShellLink(const QString& fileName, const QString& locale = {});

} // namespace velmora::apps

#pragma once

#include <QString>
#include <QStringList>

namespace velmora::platform {

// The text rules of freedesktop desktop entries (".desktop" files), shared by every entry the
// program writes on Linux (shortcuts, start with the system). Plain text rules, built on every
// system.

// A string value: backslash, line feed, carriage return and tab written as the escapes "\\\\",
// "\\n", "\\r", "\\t", and a leading blank as "\\s", so no value can end its line early or start
// another key.
QString desktopEntryValue(const QString& text);

// One argument of an Exec line: always in double quotes, with '"', '`', '$' and '\\' escaped by a
// backslash inside them and every '%' doubled (no field code), then escaped as a string value on
// top. A launcher that follows the rules passes the argument on exactly, never through a shell.
QString desktopExecArgument(const QString& argument);

// The Exec value of a program and its arguments, each quoted as above, separated by blanks.
QString desktopExecLine(const QString& program, const QStringList& arguments);

} // namespace velmora::platform

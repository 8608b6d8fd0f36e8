#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::platform {

// A shortcut of the desktop shell: a file that starts a program, a shell link (".lnk") on
// Windows, a freedesktop desktop entry (".desktop") on Linux.
struct ShellShortcut {
    QString target;           // the program it starts
    QString arguments;        // the program's parameter text, as it stands
    QStringList argumentList; // the same text split by the platform's quoting rules
    QString workingFolder;    // empty: none
    QString description;
    QString name; // the name the shell shows; a shell link has none (its file name is its name)
    QString icon; // a file holding the icon; empty: the target's own
};

// The extension of the shell's shortcut files, with its dot: ".lnk" on Windows, ".desktop" on
// Linux.
QString shellShortcutExtension();

// The bytes of the shortcut's file. Windows: a shell link holding the target, the parameter text
// exactly as it stands, the working folder, the description and the icon. Linux: a desktop entry
// whose Exec starts the target with argumentList, each argument passed on exactly, never through
// a shell (Path only when there is a working folder, Icon only when there is an icon). Empty with
// the reason in plain Russian in error when the system cannot make one.
QByteArray shellShortcutFile(const ShellShortcut& shortcut, QString* error = nullptr);

// Reads a shell link back: its target, its arguments as the one text the link holds, its working
// folder and its description, paths in the system's own spelling. False when the file does not
// exist or is no shell link. Linux desktops have no binary links: their desktop entries are text
// files, which the core reads itself, so there the answer is always false.
bool readShellShortcut(const QString& fileName, ShellShortcut* shortcut);

} // namespace velmora::platform

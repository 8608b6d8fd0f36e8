#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::shortcuts {

// The description every shortcut of the program carries.
QString ShortcutComment();

// The platform's parameter text of a shortcut to an infobase, built from the empty text:
// - a connection that does not begin with "File=" (case-sensitive): " /IBConnectionString \"" +
//   the connection with every double quote doubled + "\" ";
// - a file infobase: " /F\"" + its folder with a trailing delimiter + "\" " (nothing when the
//   folder is blank);
// - then authText and keys unchanged, with nothing added between them;
// - then " /Execute \"" + dataProcessor (quotes doubled) + "\"" when it is not blank.
QString ShortcutArguments(const QString& connect, const QString& authText, const QString& keys,
                          const QString& dataProcessor);

// The starter a shortcut uses when the infobase names no executable of its own: below the platform
// root, "1cv82/common/1cestart" for 8.3 and 8.2 alike, "1cv81/bin/1cv8" for 8.1.
QString ShortcutStarter(int v8Version);

// Writes a shortcut of the desktop shell (platform/ShellShortcut.h: a shell link on Windows, a
// desktop entry on Linux) on the desktop that starts SrcFileName with Parameters (a platform
// parameter text) in WorkDir, with Description, under the name LinkName (blank: the file name of
// SrcFileName with the shell's shortcut extension for its extension). An existing file of that
// name is replaced only after the question "Ярлык с таким именем уже существует!\r\nЗаменить?";
// on No "Создание ярлыка прервано пользователем!" is shown. Success shows
// "Ярлык успешно создан!\r\n" + the full name; a name that cannot be a file name or a failed
// write says why. With ownerOnly (the shortcut holds a password) the file is readable by its
// owner alone. Returns the full name written, else empty.
QString CreateShortcut(const QString& SrcFileName, QString LinkName, const QString& WorkDir,
                       const QString& Parameters, const QString& Description,
                       bool ownerOnly = false);

// What the tree command knows of the selected infobase.
struct InfobaseShortcut {
    QString caption; // the node's caption as shown in the tree
    QString id;      // DBID
    QString connect; // CONNECT
    int v8Version = 83;
};

// The tree command "Создать ярлык на \"Рабочий стол\"" for one infobase: the connection check,
// the two questions (create? put the stored password in?), the arguments from the infobase's
// stored parameters, the executable check, then CreateShortcut. Returns the file written, else
// empty.
QString CreateInfobaseShortcut(const InfobaseShortcut& infobase);

} // namespace velmora::shortcuts

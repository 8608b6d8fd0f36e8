#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::apps {

// A shortcut found in a folder: its name relative to that folder ("name.desktop" or
// "subfolder/name.desktop"; ".lnk" on Windows) and its full path.
struct ShortcutFile {
    QString shown;
    QString path;
};

// The shell's shortcut files (platform::shellShortcutExtension(): "*.desktop", "*.lnk") directly
// in the folder, then, with subfolders, those directly in each of its subfolders (one level only).
// Names sort as a file browser lists them, by name.
QVector<ShortcutFile> listShortcuts(const QString& folder, bool subfolders);

// The user's and the system's application folders, each with a trailing "/".
QStringList installedApplicationFolders();

// The shortcuts of several folders (with one level of subfolders) in folder order; a name already
// listed from an earlier folder hides the later one, as the user's entries hide the system's.
QVector<ShortcutFile> listInstalledShortcuts(const QStringList& folders);

} // namespace velmora::apps

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::platform::onec {

// Where the 1C platform keeps its per-user files and how it is installed, on this operating
// system. Folders are given with '/' separators and a trailing '/'.

// The folder of the infobase list "ibases.v8i": the starter's (8.2 and 8.3) or 8.1's.
//   Windows: %APPDATA%\1C\1CEStart\ and %APPDATA%\1C\1Cv81\ (the folders)
//   Linux:   ~/.1C/1cestart/ and ~/.1C/1cv81/
QString listFolder(bool generation81);

// The starter's own settings (templates folder, shared lists):
//   Windows: %APPDATA%\1C\1CEStart\1CEStart.cfg; Linux: ~/.1C/1cestart/1cestart.cfg
QString starterConfigFile();

// The per-user data folder of a generation (81, 82, or 83 for anything else), roaming or local.
//   Windows: %APPDATA% or %LOCALAPPDATA% + \1C\1Cv8\, \1C\1Cv82\, \1C\1Cv81\ (the folders)
//   Linux:   ~/.1cv8/1C/1cv8/, ~/.1cv8/1C/1cv82/, ~/.1cv8/1C/1cv81/ (roaming and local alike)
QString dataFolder(int generation, bool roaming);

// The folders the platform is installed below: both Program Files folders on Windows
// (%ProgramFiles%, then %ProgramFiles(x86)% when it differs), $VELMORA_PLATFORM_ROOT or /opt on
// Linux. Never empty; the first is the main one.
QStringList installRoots();

// An executable's file name: "name.exe" on Windows, "name" on Linux.
QString executableName(const QString& name);

// The executable of 8.1 below a root: root/1cv81/bin/1cv8(.exe).
QString executable81(const QString& root);

// The starter below a root, in the folder of a generation's installation ("1cv8" or "1cv82"):
// root/<folder>/common/1cestart(.exe).
QString starterExecutable(const QString& root, const QString& installFolder);

// An installed platform executable and the name of the version folder that holds it (empty in a
// layout that has none).
struct InstalledPlatform {
    QString version;
    QString exe;
};

// The platform executables of a generation (82, 83; any other value: the root's own version
// folders) found below a root, in no particular order.
//   Windows: root\1cv8\8*\bin\1cv8.exe, root\1cv82\8*\bin\1cv8.exe
//   Linux:   root/1cv8/<arch>/8*/1cv8 and the older root/1C/v8.3/<arch>/1cv8 (8.2 alike)
QList<InstalledPlatform> findInstalled(const QString& root, int generation);

} // namespace velmora::platform::onec

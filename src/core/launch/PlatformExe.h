#pragma once

#include <QString>
#include <QStringList>

namespace velmora::launch {

// Installed platform executables of a generation below the platform root, without duplicates,
// sorted by the name of their version folder as texts with the locale's case-insensitive
// comparison, whatever architecture folder holds them (so the last is the "newest" by name, not
// by version number: 8.2.9.10 after 8.2.19.130); the older layout, which has no version folder,
// comes first:
//   81: root/1cv81/bin/1cv8, whether or not it exists;
//   82: root/1cv82/<arch>/8*/1cv8 for every architecture folder, and root/1C/v8.2/<arch>/1cv8;
//   83: root/1cv8/<arch>/8*/1cv8 and root/1C/v8.3/<arch>/1cv8;
//   other codes: root/<arch>/8*/1cv8.
// Only files that exist count (except for 81).
QStringList FindInstalledPlatforms(int v8Version);

// The executable to use for an infobase: its alternative executable when "UseAppExe" of its
// section is on, else the last of FindInstalledPlatforms; empty when there is none. Shows nothing.
QString GetPlatformExe(int v8Version, const QString& id);

// The generation's default executable for an interactive start:
//   81: root/1cv81/bin/1cv8 (not tested); 82: the last installed 8.2 platform, or empty;
//   83 and any other code: root/1cv8/common/1cestart when it exists, else
//   root/1cv82/common/1cestart.
QString DefaultPlatformExe(int v8Version);

} // namespace velmora::launch

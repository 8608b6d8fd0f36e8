#pragma once

#include <QString>

namespace velmora::settings {

// Tells whether a path lies on a removable device. The program asks the operating system; tests
// install their own answer.
class RemovableDeviceProbe {
public:
    virtual ~RemovableDeviceProbe() = default;
    virtual bool isRemovable(const QString& path) const = 0;
};

// Installs a probe (not owned); nullptr restores the operating system's answer.
void setRemovableDeviceProbe(const RemovableDeviceProbe* probe);

// Full path of the running executable. Tests may set another one; an empty text restores the real
// one.
QString ExecutablePath();
void setExecutablePath(const QString& path);
// The executable's folder with a trailing "/".
QString ExecutableFolder();
// What names the executable's drive in the window caption: the mount point of its file system.
QString ExecutableDrive();

// Decides portable mode once at start-up: true exactly when drive (a path on the device, normally
// the executable's drive) lies on a removable device. Sets the portable flag and returns it.
bool DetectPortableMode(const QString& drive);
// The decision every entry of the program takes before it touches a setting (the window at
// start-up, each command of the command line): DetectPortableMode for the executable's folder.
bool DetectExecutablePortableMode();
bool IsPortableMode();
// Clears the portable flag (tests only; the program decides once).
void resetPortableMode();

// The settings folder, always with a trailing "/":
//   normal:   $XDG_CONFIG_HOME/1CVelmora/ (default ~/.config/1CVelmora/), not created here;
//   portable: the executable's folder + "1CVelmora/", created when missing (a failure is shown,
//             and the path is returned all the same).
// Evaluated anew on every call.
QString GetSettingsFolder();

// File names of the settings files by index.
enum SettingsFileIndex : int {
    ConfigIdFile = 0,  // "configid.ini"
    CmdKeysFile = 1,   // "cmdkeys.ini"
    AppsFile = 3,      // "apps.ini"
    Ibases81File = 81, // "ibases81.ini"
    Ibases82File = 82, // "ibases82.ini"
    Ibases83File = 83, // "ibases83.ini"
    DefaultFile = 9,   // "default.ini" (every unlisted index gives it too)
};

// The bare file name for an index.
QString SettingsFileName(int index);
// GetSettingsFolder() + SettingsFileName(index).
QString GetSettingsFile(int index);

} // namespace velmora::settings

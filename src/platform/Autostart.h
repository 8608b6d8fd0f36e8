#pragma once

#include <QString>

namespace velmora::platform {

// Start with the user's session. Its presence, not any setting, is the state.
// - Windows: the value "VelmoraAutorun" of the per-user Run key
//   (HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run), holding the quoted
//   executable path.
// - Linux: a freedesktop autostart entry named "VelmoraAutorun.desktop" in
//   $XDG_CONFIG_HOME/autostart/.
namespace autostart {

// The place that holds the entries of every program: the Run key (its full registry path) on
// Windows; on Linux the folder $XDG_CONFIG_HOME/autostart (default ~/.config/autostart).
QString folder();
// Where our entry is, for messages: the registry value's full path, or the entry file's.
QString entryPath();
// Whether an entry of our name exists (the name compared without regard to case).
bool exists();
// What our entry holds to start the given executable: the value's text (the quoted path) on
// Windows, the entry file's text on Linux; UTF-8.
QByteArray entryText(const QString& executable);
// Writes the entry for the executable, creating the key or folder when needed. Returns false with
// error filled on failure.
bool create(const QString& executable, QString* error = nullptr);
// Removes every entry of our name. Returns false with error filled on failure.
bool remove(QString* error = nullptr);

// Makes the state match `wanted`: creates a missing entry when wanted, removes an existing one
// when not, and otherwise leaves everything as it is (an existing entry is never rewritten).
bool sync(bool wanted, const QString& executable, QString* error = nullptr);

} // namespace autostart
} // namespace velmora::platform

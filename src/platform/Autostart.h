#pragma once

#include <QString>

namespace velmora::platform {

// Start with the user's session: a freedesktop autostart entry named "VelmoraAutorun.desktop" in
// $XDG_CONFIG_HOME/autostart/. Its presence, not any setting, is the state.
namespace autostart {

// The folder that holds the entries ($XDG_CONFIG_HOME/autostart, default ~/.config/autostart).
QString folder();
// The full name of our entry.
QString entryPath();
// Whether an entry of our name exists (the name compared without regard to case).
bool exists();
// The text of an entry that starts the given executable.
QByteArray entryText(const QString& executable);
// Writes the entry for the executable, creating the folder when needed. Returns false with error
// filled on failure.
bool create(const QString& executable, QString* error = nullptr);
// Removes every entry of our name. Returns false with error filled on failure.
bool remove(QString* error = nullptr);

// Makes the state match `wanted`: creates a missing entry when wanted, removes an existing one
// when not, and otherwise leaves everything as it is (an existing entry is never rewritten).
bool sync(bool wanted, const QString& executable, QString* error = nullptr);

} // namespace autostart
} // namespace velmora::platform

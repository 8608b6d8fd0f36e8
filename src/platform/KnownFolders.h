#pragma once

#include <QString>

namespace velmora::platform {

// The shell's folders the program asks for.
//   AppData       Windows: %APPDATA%;       Linux: $XDG_CONFIG_HOME (default ~/.config)
//   LocalAppData  Windows: %LOCALAPPDATA%;  Linux: $XDG_DATA_HOME (default ~/.local/share)
//   ProgramFiles  Windows: %ProgramFiles%;  Linux: $VELMORA_PLATFORM_ROOT (default /opt), where
//                 the 1C platform is installed
//   Desktop       the user's desktop folder
//   Programs      the user's start-menu programs (Linux: $XDG_DATA_HOME/applications)
// On Windows an environment variable that names an absolute folder wins over the shell's known
// folder, as %APPDATA% does for every program started with it.
enum class KnownFolder { Desktop, Programs, AppData, LocalAppData, ProgramFiles };

// The folder's path with '/' separators and no trailing separator; empty when it cannot be named.
QString knownFolderPath(KnownFolder folder);

} // namespace velmora::platform

#pragma once

#include <QString>

namespace velmora::settings {

// The shell folders the program asks for, with the Windows identifiers as values so that stored
// numbers keep their meaning. Linux places:
//   AppData       $XDG_CONFIG_HOME (default ~/.config)
//   LocalAppData  $XDG_DATA_HOME (default ~/.local/share)
//   ProgramFiles  $VELMORA_PLATFORM_ROOT (default /opt), where the 1C platform is installed
//   Desktop       the XDG desktop folder
//   Programs      $XDG_DATA_HOME/applications (the user's start-menu entries)
enum class SpecialFolder : int {
    Desktop = 0x0000,
    Programs = 0x0002,
    AppData = 0x001a,
    LocalAppData = 0x001c,
    ProgramFiles = 0x0026,
};

// The folder's full path, always with a trailing "/". Per-user folders are created when missing;
// the platform root is never created. A folder that cannot be named gives "/".
QString GetSpecialFolder(SpecialFolder folder);

} // namespace velmora::settings

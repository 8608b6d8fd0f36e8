#pragma once

#include <QString>

namespace velmora::settings {

// The shell folders the program asks for, with the Windows identifiers as values so that stored
// numbers keep their meaning. Where each one is on this operating system: platform/KnownFolders.h.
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

#pragma once

#include <QString>

namespace velmora::platform::win {

// A plain Russian reason for a Win32 error code, with the code itself, for messages of the
// services that call the Windows API directly.
QString windowsErrorText(unsigned long code);

} // namespace velmora::platform::win

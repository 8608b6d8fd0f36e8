#pragma once

#include <QString>

namespace velmora::platform {

// The plain Russian reason of the errno values file operations meet; a null string for others.
QString errnoText(int code);

} // namespace velmora::platform

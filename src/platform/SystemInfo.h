#pragma once

#include <QString>

namespace velmora::platform {

// The login name of the user running the program (GetUserNameW on Windows); empty when it cannot
// be found.
QString currentUserName();
// The computer's name (GetComputerNameW on Windows, the host name on Linux); empty when it cannot
// be found.
QString computerName();

} // namespace velmora::platform

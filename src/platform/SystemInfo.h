#pragma once

#include <QString>

namespace velmora::platform {

// The login name of the user running the program; empty when it cannot be found.
QString currentUserName();
// The computer's host name; empty when it cannot be found.
QString computerName();

} // namespace velmora::platform

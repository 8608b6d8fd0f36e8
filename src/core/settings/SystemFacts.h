#pragma once

#include <QString>

namespace velmora::settings {

// Facts about the running system, for the first event-log line and the status bar.

// The distribution's product name followed by " (x64)" on a 64-bit system, " (x32)" otherwise,
// for example "Debian GNU/Linux 12 (bookworm) (x64)".
QString GetOSName();
// The kernel version, for example "6.1.0-18-amd64".
QString GetOSVersion();
// True on a 64-bit system.
bool IsWow64();
// The login name of the user; "Unknown" when it cannot be found.
QString GetLocalUserName();
// The computer's host name; empty when it cannot be found.
QString GetLocalComputerName();

} // namespace velmora::settings

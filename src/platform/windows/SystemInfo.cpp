#include "platform/SystemInfo.h"

#include <windows.h>

#include <lmcons.h>

namespace velmora::platform {

QString currentUserName() {
    wchar_t name[UNLEN + 1];
    DWORD size = UNLEN + 1; // counts the closing zero on the way in and out
    if (GetUserNameW(name, &size) && size > 0)
        return QString::fromWCharArray(name, int(size - 1));
    return qEnvironmentVariable("USERNAME");
}

QString computerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1; // without the closing zero on the way out
    if (GetComputerNameW(name, &size))
        return QString::fromWCharArray(name, int(size));
    return qEnvironmentVariable("COMPUTERNAME");
}

} // namespace velmora::platform

/*
 * Collects the system's name, version, user and computer from Qt and the platform layer as plain
 * text.
 */
#include "SystemFacts.h"

#include "platform/SystemInfo.h"

#include <QSysInfo>

namespace velmora::settings {

QString GetOSName() {
    return QSysInfo::prettyProductName() +
           (IsWow64() ? QStringLiteral(" (x64)") : QStringLiteral(" (x32)"));
}

QString GetOSVersion() {
    return QSysInfo::kernelVersion();
}

bool IsWow64() {
    // A 64-bit build settles the question at once; a 32-bit build looks at the processor name,
    // where "x86_64" and "arm64" match and "i386" does not.
    return QSysInfo::WordSize == 64 ||
           QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

QString GetLocalUserName() {
    const QString name = platform::currentUserName();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString GetLocalComputerName() {
    return platform::computerName();
}

} // namespace velmora::settings

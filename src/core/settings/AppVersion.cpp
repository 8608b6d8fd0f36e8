#include "AppVersion.h"

#include <QStringList>

namespace velmora::settings {

QString GetAppVersion() {
    // Always four parts, even when the build names fewer.
    QStringList parts = QString::fromLatin1(VELMORA_VERSION).split('.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join('.');
}

} // namespace velmora::settings

/*
 * Joins executable paths as plain text: root "/opt" gives "/opt/1cv81/bin/1cv8" on Linux, and
 * nothing here checks that the file exists.
 */
#include "platform/OneCPlaces.h"

namespace velmora::platform::onec {

QString executable81(const QString& root) {
    return root + QStringLiteral("/1cv81/bin/") + executableName(QStringLiteral("1cv8"));
}

QString starterExecutable(const QString& root, const QString& installFolder) {
    return root + '/' + installFolder + QStringLiteral("/common/") +
           executableName(QStringLiteral("1cestart"));
}

} // namespace velmora::platform::onec

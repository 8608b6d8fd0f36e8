#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace velmora::cache {

// Names of the cache folders in a data folder that belong to none of the known infobase IDs
// (compared exactly, case-sensitively), in directory order. Names of 30 characters or fewer and
// the empty GUID are never cache folders. A missing data folder gives no names.
QStringList GetOrphanCacheFolders(const QString& dataFolder, const QSet<QString>& knownIds);

} // namespace velmora::cache

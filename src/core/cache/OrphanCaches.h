#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::cache {

// Names of the cache folders in a data folder that belong to none of the known infobase IDs
// (compared exactly, case-sensitively), in directory order. Names of 30 characters or fewer and
// the empty GUID are never cache folders. A missing data folder gives no names.
QStringList GetOrphanCacheFolders(const QString& dataFolder, const QSet<QString>& knownIds);

// An orphan cache folder: its name as text and as the file system spells it.
struct OrphanCacheFolder {
    QString name;
    QByteArray fileName;
};
// The same folders with their real file names (a name need not be valid UTF-8). Symbolic
// links are never cache folders.
QVector<OrphanCacheFolder> ListOrphanCacheFolders(const QString& dataFolder,
                                                  const QSet<QString>& knownIds);

} // namespace velmora::cache

/*
 * Finds the subfolders of a data folder whose names have the form of a cache folder but are not
 * among the known IDs. One listing does the work, and the text-only variant keeps just the decoded
 * names from it.
 */
#include "OrphanCaches.h"

#include "core/cache/CacheNames.h"
#include "platform/FolderHandle.h"

#include <QFile>

namespace velmora::cache {

QStringList GetOrphanCacheFolders(const QString& dataFolder, const QSet<QString>& knownIds) {
    QStringList result;
    for (const OrphanCacheFolder& folder : ListOrphanCacheFolders(dataFolder, knownIds))
        result << folder.name;
    return result;
}

QVector<OrphanCacheFolder> ListOrphanCacheFolders(const QString& dataFolder,
                                                  const QSet<QString>& knownIds) {
    QVector<OrphanCacheFolder> result;
    if (dataFolder.isEmpty())
        return result;
    // The data folder itself may be reached through a link (a moved data folder).
    const platform::FolderHandle folder(QFile::encodeName(dataFolder),
                                        platform::FolderHandle::FollowLink);
    QVector<platform::FolderEntry> entries;
    folder.entries(&entries);
    for (const platform::FolderEntry& entry : entries) {
        if (!entry.isFolder)
            continue;
        // The decoded name serves the comparisons. The raw name is kept beside it because decoding
        // bytes that are not valid UTF-8 loses them, and encoding the text again would then name
        // another folder.
        const QString name = QFile::decodeName(entry.name);
        if (IsCacheFolderName(name) && !knownIds.contains(name))
            result.push_back({name, entry.name});
    }
    return result;
}

} // namespace velmora::cache

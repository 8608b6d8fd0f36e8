#include "OrphanCaches.h"

#include "core/cache/CacheNames.h"
#include "platform/FileTree.h"

namespace velmora::cache {

QStringList GetOrphanCacheFolders(const QString& dataFolder, const QSet<QString>& knownIds) {
    QStringList result;
    for (const QString& name : platform::listSubfolders(dataFolder))
        if (IsCacheFolderName(name) && !knownIds.contains(name))
            result << name;
    return result;
}

} // namespace velmora::cache

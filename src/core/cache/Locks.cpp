#include "Locks.h"

#include "core/cache/DataFolders.h"
#include "platform/FileTree.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::cache {

QString LockFileName(const QString& id, int v8Version) {
    const QString folder = GetCacheFolder(v8Version, kRoamingCache, id);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/1Cv8.lck");
}

bool HasLockFile(const QString& id, int v8Version) {
    const QString lock = LockFileName(id, v8Version);
    return !lock.isEmpty() && QFileInfo::exists(lock);
}

bool IsInfobaseLocked(const QString& id, int v8Version) {
    const QString lock = LockFileName(id, v8Version);
    if (lock.isEmpty() || !QFileInfo::exists(lock))
        return false;
    // Linux lets a file that a running program holds be deleted, so deleting alone would
    // always succeed; a held marker counts as in use without being touched.
    if (platform::isFileInUse(lock))
        return true;
    return !QFile::remove(lock);
}

} // namespace velmora::cache

/*
 * Builds the path of a cache folder from a data folder and a name, and leaves that path empty
 * whenever either part is unfit, which is what isValid() tests.
 */
#include "CacheFolder.h"

#include "core/cache/CacheNames.h"

#include <QFile>

namespace velmora::cache {

bool IsSingleComponent(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

bool IsClearableCacheName(const QByteArray& name) {
    return IsSingleComponent(name) && name.size() > 30 && name != kZeroGuid;
}

CacheFolder::CacheFolder(const QString& dataFolder, const QByteArray& name)
    : name_(name) {
    // name_ is already set here, so an invalid object still returns its name.
    if (dataFolder.trimmed().isEmpty() || !IsClearableCacheName(name))
        return;
    path_ = QFile::encodeName(dataFolder);
    if (!path_.endsWith('/'))
        path_ += '/';
    path_ += name;
}

CacheFolder CacheFolder::ofListedId(const QString& dataFolder, const QString& id) {
    // The blank data folder forces an invalid result for an ID such as "../x".
    if (!IsPlainCacheName(id))
        return CacheFolder(QString(), QFile::encodeName(id));
    return CacheFolder(dataFolder, QFile::encodeName(id));
}

QString CacheFolder::displayPath() const {
    return QFile::decodeName(path_);
}

} // namespace velmora::cache

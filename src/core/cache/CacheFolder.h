#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::cache {

// True when a name stands for exactly one entry of a folder: not empty, not "." or "..", no
// "/" and no NUL byte.
bool IsSingleComponent(const QByteArray& name);

// True when a name can be the cache folder of an infobase: a single component longer than 30
// bytes that is not the empty GUID (infobase IDs are GUIDs). The folders the platform keeps
// beside the caches ("tmplts", "ExtCompT", its settings files) never are, so a list that gives
// an infobase such an ID cannot make clearing delete them.
bool IsClearableCacheName(const QByteArray& name);

// The cache folder of one infobase as clearing sees it: a data folder and one entry name in
// it, the name kept as the file system spells it (a folder found on disk may have a name that
// is not valid UTF-8). A pair whose name is not a clearable cache name (IsClearableCacheName)
// is invalid and names nothing, so no ID can make clearing reach outside the data folder or
// into the platform's own folders.
class CacheFolder {
public:
    CacheFolder() = default;
    CacheFolder(const QString& dataFolder, const QByteArray& name);
    // The folder of an ID read from a list file: valid only when the ID is a plain name
    // (IsPlainCacheName).
    static CacheFolder ofListedId(const QString& dataFolder, const QString& id);

    bool isValid() const { return !path_.isEmpty(); }
    const QByteArray& name() const { return name_; }
    // Data folder + "/" + name; empty when invalid.
    const QByteArray& path() const { return path_; }
    // The path as text, for messages.
    QString displayPath() const;

private:
    QByteArray name_;
    QByteArray path_;
};

} // namespace velmora::cache

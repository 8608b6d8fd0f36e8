#pragma once

#include "core/cache/FolderSizes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace velmora::catalogue {

// Cache folders measured in the background while the caller goes on (filling trees, writing
// them out): start() hands folders to the size-walking threads and returns at once; sizeOf()
// gives a folder's size once every walk asked for has ended. A folder asked for twice is walked
// once. Folders are named as the file system spells them (QFile::encodeName of a name). Used
// from one thread.
class CacheSizeWalks {
public:
    CacheSizeWalks();
    ~CacheSizeWalks();
    CacheSizeWalks(const CacheSizeWalks&) = delete;
    CacheSizeWalks& operator=(const CacheSizeWalks&) = delete;

    // Starts measuring the folders not asked for yet, each as cache::GetFolderSizes does.
    void start(const QList<QByteArray>& nativeFolders);
    void start(const QStringList& folders);
    // Whether the folder has been asked for.
    bool started(const QByteArray& nativeFolder) const { return asked_.contains(nativeFolder); }
    // Waits for every walk started so far, then the folder's size; none when it was never asked
    // for.
    std::optional<cache::FolderSize> sizeOf(const QByteArray& nativeFolder);

private:
    struct Batch;
    void finish();

    QSet<QByteArray> asked_;
    std::vector<std::unique_ptr<Batch>> running_;
    QHash<QByteArray, cache::FolderSize> measured_;
};

} // namespace velmora::catalogue

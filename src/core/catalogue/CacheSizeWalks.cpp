#include "CacheSizeWalks.h"

#include <QFile>

namespace velmora::catalogue {

// One start(): its folders, the sizes the walking threads write (each index by one call, one
// call at a time) and the walks themselves, declared last so that they end before the rest goes.
struct CacheSizeWalks::Batch {
    explicit Batch(const QList<QByteArray>& names)
        : folders(names)
        , sizes(static_cast<std::size_t>(names.size()))
        , walks(folders, [this](qsizetype index, const cache::FolderSize& size) {
            sizes[static_cast<std::size_t>(index)] = size;
            return true;
        }) {}

    const QList<QByteArray> folders;
    std::vector<cache::FolderSize> sizes;
    cache::BackgroundFolderSizes walks;
};

CacheSizeWalks::CacheSizeWalks() = default;
CacheSizeWalks::~CacheSizeWalks() = default;

void CacheSizeWalks::start(const QList<QByteArray>& nativeFolders) {
    QList<QByteArray> fresh;
    fresh.reserve(nativeFolders.size());
    for (const QByteArray& folder : nativeFolders) {
        if (asked_.contains(folder))
            continue;
        asked_.insert(folder);
        fresh << folder;
    }
    if (!fresh.isEmpty())
        running_.push_back(std::make_unique<Batch>(fresh));
}

void CacheSizeWalks::start(const QStringList& folders) {
    QList<QByteArray> names;
    names.reserve(folders.size());
    for (const QString& folder : folders)
        names << QFile::encodeName(folder);
    start(names);
}

void CacheSizeWalks::finish() {
    for (const auto& batch : running_) {
        batch->walks.wait();
        for (qsizetype i = 0; i < batch->folders.size(); ++i)
            measured_.insert(batch->folders[i], batch->sizes[static_cast<std::size_t>(i)]);
    }
    running_.clear();
}

std::optional<cache::FolderSize> CacheSizeWalks::sizeOf(const QByteArray& nativeFolder) {
    if (!asked_.contains(nativeFolder))
        return std::nullopt;
    finish();
    return measured_.value(nativeFolder);
}

} // namespace velmora::catalogue

#include "CacheSizeWalks.h"

namespace velmora::catalogue {

// One start(): its folders, the sizes the walking threads write (each index by one call, one
// call at a time) and the walks themselves, declared last so that they end before the rest goes.
struct CacheSizeWalks::Batch {
    explicit Batch(const QStringList& names)
        : folders(names)
        , sizes(static_cast<std::size_t>(names.size()))
        , walks(folders, [this](qsizetype index, const cache::FolderSize& size) {
            sizes[static_cast<std::size_t>(index)] = size;
            return true;
        }) {}

    const QStringList folders;
    std::vector<cache::FolderSize> sizes;
    cache::BackgroundFolderSizes walks;
};

CacheSizeWalks::CacheSizeWalks() = default;
CacheSizeWalks::~CacheSizeWalks() = default;

void CacheSizeWalks::start(const QStringList& folders) {
    QStringList fresh;
    fresh.reserve(folders.size());
    for (const QString& folder : folders) {
        if (asked_.contains(folder))
            continue;
        asked_.insert(folder);
        fresh << folder;
    }
    if (!fresh.isEmpty())
        running_.push_back(std::make_unique<Batch>(fresh));
}

void CacheSizeWalks::finish() {
    for (const auto& batch : running_) {
        batch->walks.wait();
        for (qsizetype i = 0; i < batch->folders.size(); ++i)
            measured_.insert(batch->folders[i], batch->sizes[static_cast<std::size_t>(i)]);
    }
    running_.clear();
}

std::optional<cache::FolderSize> CacheSizeWalks::sizeOf(const QString& folder) {
    if (!asked_.contains(folder))
        return std::nullopt;
    finish();
    return measured_.value(folder);
}

} // namespace velmora::catalogue

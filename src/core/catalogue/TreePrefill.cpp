#include "TreePrefill.h"

#include "platform/StreamFile.h"

#include <QHashFunctions>

namespace velmora::catalogue {

TreePrefill::TreePrefill(std::vector<FillOptions> fills) {
    slots_.reserve(fills.size());
    for (FillOptions& options : fills) {
        options.measureCacheSizes = false;
        Slot slot;
        slot.options = std::move(options);
        slots_.push_back(std::move(slot));
    }
    worker_ = std::thread([this] { work(); });
}

TreePrefill::~TreePrefill() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    worker_.join();
}

TreePrefill::FileStamp TreePrefill::stampOf(const QString& fileName) {
    FileStamp stamp;
    if (fileName.isEmpty())
        return stamp;
    // Read in pieces, so that a list of several megabytes is not held a second time; a folder,
    // a named pipe or a device in the file's place is refused at once, never waited for.
    platform::InputFile file;
    const platform::FileState state = file.open(fileName);
    stamp.exists = state != platform::FileState::Missing;
    if (state != platform::FileState::Read)
        return stamp;
    char piece[64 * 1024];
    qint64 got = 0;
    stamp.size = 0;
    while ((got = file.read(piece, sizeof piece)) > 0) {
        stamp.hash = qHash(QByteArrayView(piece, got), stamp.hash);
        stamp.size += got;
    }
    stamp.readable = got == 0;
    return stamp;
}

void TreePrefill::work() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        FillOptions options;
        {
            const std::lock_guard lock(mutex_);
            if (stop_)
                break;
            options = slots_[i].options;
        }
        const FileStamp listFile = stampOf(options.listFile);
        const FileStamp settingsFile = stampOf(options.infobaseSettingsFile);
        std::optional<FillResult> result;
        try {
            result = TreeFill(options);
        } catch (...) {
            // The caller's own fill meets the same failure and reports it.
            result.reset();
        }
        // A file changed while it was read leaves the tree to the caller.
        if (stampOf(options.listFile) != listFile ||
            stampOf(options.infobaseSettingsFile) != settingsFile)
            result.reset();
        const std::lock_guard lock(mutex_);
        slots_[i].listFile = listFile;
        slots_[i].settingsFile = settingsFile;
        slots_[i].result = std::move(result);
        slots_[i].done = true;
        ready_.notify_all();
    }
    // Fills never started end as failed, so that nobody waits for them.
    const std::lock_guard lock(mutex_);
    for (Slot& slot : slots_)
        slot.done = true;
    ready_.notify_all();
}

std::optional<FillResult> TreePrefill::take(const FillOptions& options) {
    std::unique_lock lock(mutex_);
    for (Slot& slot : slots_) {
        if (!(slot.options == options))
            continue;
        ready_.wait(lock, [&slot] { return slot.done; });
        std::optional<FillResult> result = std::move(slot.result);
        slot.result.reset();
        // A file that is there but could not be read has no content to compare.
        const auto unusable = [](const FileStamp& stamp) {
            return stamp.exists && !stamp.readable;
        };
        if (!result || unusable(slot.listFile) || unusable(slot.settingsFile) ||
            slot.listFile != stampOf(options.listFile) ||
            slot.settingsFile != stampOf(options.infobaseSettingsFile))
            return std::nullopt;
        return result;
    }
    return std::nullopt;
}

} // namespace velmora::catalogue

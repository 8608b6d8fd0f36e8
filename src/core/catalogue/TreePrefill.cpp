#include "TreePrefill.h"

#include <QFile>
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
    QFile file(fileName);
    stamp.exists = file.exists();
    if (!stamp.exists || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return stamp;
    // Read in pieces: a list of several megabytes is not held a second time.
    char piece[64 * 1024];
    stamp.size = 0;
    for (qint64 got; (got = file.read(piece, sizeof piece)) > 0;) {
        stamp.hash = qHash(QByteArrayView(piece, got), stamp.hash);
        stamp.size += got;
    }
    stamp.readable = file.error() == QFileDevice::NoError;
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
        if (!result || slot.listFile != stampOf(options.listFile) ||
            slot.settingsFile != stampOf(options.infobaseSettingsFile))
            return std::nullopt;
        return result;
    }
    return std::nullopt;
}

} // namespace velmora::catalogue

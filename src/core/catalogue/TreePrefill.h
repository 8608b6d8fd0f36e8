#pragma once

#include "core/catalogue/TreeFill.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace velmora::catalogue {

// Tree fills made ahead of time on one worker thread, so that the lists are read and grouped
// while the window that shows them is still being built. A fill is handed out only for exactly
// the options it was made with and only while the list file and the per-infobase settings file
// it read are as they were when it began; anything else is filled again by the caller.
class TreePrefill {
public:
    // Starts the fills, one after another in this order. Cache sizes are never measured here
    // (measureCacheSizes is made false): they are left to whoever takes the tree.
    explicit TreePrefill(std::vector<FillOptions> fills);
    // Stops after the fill under way and waits for it.
    ~TreePrefill();
    TreePrefill(const TreePrefill&) = delete;
    TreePrefill& operator=(const TreePrefill&) = delete;

    // The fill made for these options, waited for while it is under way; nothing when none was
    // asked for them, when it failed or was already taken, or when a file it read has changed
    // since it began. Each fill is handed out once.
    std::optional<FillResult> take(const FillOptions& options);

private:
    // What a file held: its content, not its time, which a quick rewrite may leave unchanged.
    // A file that is there but unreadable (a pipe, too large, ...) is never vouched for.
    struct FileStamp {
        bool exists = false;
        bool readable = false;
        qint64 size = -1;
        size_t hash = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Slot {
        FillOptions options;
        FileStamp listFile;
        FileStamp settingsFile;
        std::optional<FillResult> result;
        bool done = false;
    };
    static FileStamp stampOf(const QString& fileName);
    void work();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Slot> slots_;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace velmora::catalogue

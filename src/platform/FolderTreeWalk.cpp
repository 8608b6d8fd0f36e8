#include "platform/FileTree.h"
#include "platform/FolderTreeSteps.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace velmora::platform {

namespace {

// One folder of a FolderTreeWalk: its parts, walked by whichever threads, add up here.
struct WalkRoot {
    qsizetype index = 0;
    bool exists = false;
    std::atomic<qint64> bytes{0};
    std::atomic<bool> complete{true};
    std::atomic<int> parts{1}; // parts not finished yet: the folder itself and the handed-off ones
};

struct WalkPart {
    WalkRoot* root = nullptr;
    treewalk::OpenFolder folder;
    int depth = 0;
};

} // namespace

struct FolderTreeWalk::State {
    QList<QByteArray> folders;
    Measured onMeasured;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<WalkPart> parts; // subfolders handed off, waiting for a thread
    qsizetype next = 0;         // the next folder to start
    int open = 0;               // folders started and not yet measured
    bool stopped = false;
    std::atomic<int> idle{0}; // threads waiting for work
    std::mutex delivery;

    void finish(WalkRoot* root, const FolderTreeSize& part) {
        root->bytes.fetch_add(part.bytes, std::memory_order_relaxed);
        if (!part.complete)
            root->complete.store(false, std::memory_order_relaxed);
        if (root->parts.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        FolderTreeSize size;
        size.exists = root->exists;
        size.bytes = root->bytes.load(std::memory_order_relaxed);
        size.complete = root->complete.load(std::memory_order_relaxed);
        {
            const std::lock_guard lock(delivery);
            onMeasured(root->index, size);
        }
        delete root;
        {
            const std::lock_guard lock(mutex);
            --open;
        }
        changed.notify_all();
    }
};

namespace {

// Hands subfolders of one folder's walk to the threads waiting for work, a few at a time.
class RootHandoff final : public treewalk::Handoff {
public:
    RootHandoff(FolderTreeWalk::State& state, WalkRoot* root)
        : state_(state)
        , root_(root) {}

    bool offer(treewalk::OpenFolder& folder, int depth) override {
        const int idle = state_.idle.load(std::memory_order_relaxed);
        if (idle == 0)
            return false;
        {
            const std::lock_guard lock(state_.mutex);
            if (state_.parts.size() >= static_cast<std::size_t>(idle))
                return false;
            root_->parts.fetch_add(1, std::memory_order_relaxed);
            state_.parts.push_back({root_, std::move(folder), depth});
        }
        state_.changed.notify_one();
        return true;
    }

private:
    FolderTreeWalk::State& state_;
    WalkRoot* root_;
};

} // namespace

FolderTreeWalk::FolderTreeWalk(const QList<QByteArray>& nativeFolders, Measured onMeasured)
    : state_(std::make_unique<State>()) {
    state_->folders = nativeFolders;
    state_->onMeasured = std::move(onMeasured);
}

FolderTreeWalk::~FolderTreeWalk() = default;

void FolderTreeWalk::stop() {
    const std::lock_guard lock(state_->mutex);
    state_->stopped = true;
}

void FolderTreeWalk::work() {
    State& state = *state_;
    for (;;) {
        WalkPart part;
        qsizetype index = -1;
        {
            std::unique_lock lock(state.mutex);
            for (;;) {
                if (!state.parts.empty()) {
                    part = std::move(state.parts.front());
                    state.parts.pop_front();
                    break;
                }
                if (!state.stopped && state.next < state.folders.size()) {
                    index = state.next++;
                    ++state.open;
                    break;
                }
                if (state.open == 0)
                    break;
                state.idle.fetch_add(1, std::memory_order_relaxed);
                state.changed.wait(lock);
                state.idle.fetch_sub(1, std::memory_order_relaxed);
            }
        }
        if (!part.root && index < 0)
            break;
        FolderTreeSize total;
        if (part.root) {
            RootHandoff handoff(state, part.root);
            treewalk::walkOpened(part.folder, part.depth, total, &handoff);
            state.finish(part.root, total);
            continue;
        }
        auto* root = new WalkRoot;
        root->index = index;
        treewalk::OpenFolder folder;
        // Read only (at(), never operator[]): the list may be shared with the caller's, and a
        // detach on several threads at once would free it under the others.
        const bool opened = treewalk::openRoot(state.folders.at(index), total, &folder);
        root->exists = total.exists;
        if (opened) {
            RootHandoff handoff(state, root);
            treewalk::walkOpened(folder, 0, total, &handoff);
        }
        state.finish(root, total);
    }
    treewalk::walkThreadDone();
    // The last folder measured: the threads still waiting may go.
    state.changed.notify_all();
}

} // namespace velmora::platform

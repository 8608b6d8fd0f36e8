#include "FolderSizes.h"

#include "core/cache/Sizes.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace velmora::cache {

namespace {

// Walking a folder tree is bound by system calls on the file system's cached metadata, so more
// threads than cores only adds switching.
QThreadPool& walkingThreads() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}

// What the workers of one GetFolderSizes call share. The folders are handed out one at a time,
// so a worker that met small folders takes the next one while another walks a big one.
struct Job {
    Job(const QStringList& folders, const FolderSizeReceiver& onMeasured)
        : folders(folders)
        , onMeasured(onMeasured) {}

    const QStringList& folders;
    const FolderSizeReceiver& onMeasured;
    std::atomic<qsizetype> next{0};
    std::atomic<bool> stopped{false};
    std::mutex delivery;
    QSemaphore finished;

    void work() {
        for (;;) {
            if (stopped.load(std::memory_order_relaxed))
                break;
            const qsizetype index = next.fetch_add(1, std::memory_order_relaxed);
            if (index >= folders.size())
                break;
            FolderSize size;
            size.complete = GetFolderSize(folders[index], size.bytes);
            const std::lock_guard lock(delivery);
            if (!stopped.load(std::memory_order_relaxed) && !onMeasured(index, size))
                stopped = true;
        }
        finished.release();
    }
};

} // namespace

void GetFolderSizes(const QStringList& folders, const FolderSizeReceiver& onMeasured) {
    if (folders.isEmpty())
        return;
    QThreadPool& pool = walkingThreads();
    const int workers =
        static_cast<int>(std::min<qsizetype>(folders.size(), std::max(1, pool.maxThreadCount())));
    Job job(folders, onMeasured);
    for (int i = 0; i < workers; ++i)
        pool.start([&job] { job.work(); });
    job.finished.acquire(workers);
}

} // namespace velmora::cache

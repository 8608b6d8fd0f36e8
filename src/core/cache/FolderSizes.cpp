#include "FolderSizes.h"

#include "platform/FileTree.h"

#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <utility>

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

} // namespace

// What the workers of one measuring share. The folders are handed out one at a time, so a
// worker that met small folders takes the next one while another walks a big one; when none is
// left, the idle workers take over subfolders of the folders still being walked.
struct BackgroundFolderSizes::Job {
    Job(const QList<QByteArray>& nativeFolders, FolderSizeReceiver receiver)
        : onMeasured(std::move(receiver))
        , walk(nativeFolders, [this](qsizetype index, const platform::FolderTreeSize& tree) {
            // As GetFolderSize counts: a missing folder is empty and complete.
            FolderSize size;
            if (tree.exists) {
                size.bytes = tree.bytes;
                size.complete = tree.complete;
            }
            if (!stopped && !onMeasured(index, size)) {
                stopped = true;
                walk.stop();
            }
        }) {}

    static QList<QByteArray> nativeNames(const QStringList& folders) {
        QList<QByteArray> names;
        names.reserve(folders.size());
        for (const QString& folder : folders)
            names << QFile::encodeName(folder);
        return names;
    }

    FolderSizeReceiver onMeasured;
    platform::FolderTreeWalk walk;
    bool stopped = false; // only touched by the receiver, which is called one call at a time
    QSemaphore finished;

    void work() {
        walk.work();
        finished.release();
    }
};

BackgroundFolderSizes::BackgroundFolderSizes(const QStringList& folders,
                                             FolderSizeReceiver onMeasured)
    : BackgroundFolderSizes(Job::nativeNames(folders), std::move(onMeasured)) {}

BackgroundFolderSizes::BackgroundFolderSizes(const QList<QByteArray>& nativeFolders,
                                             FolderSizeReceiver onMeasured) {
    if (nativeFolders.isEmpty())
        return;
    QThreadPool& pool = walkingThreads();
    // Every thread, even for a single folder: its subfolders are shared out.
    workers_ = std::max(1, pool.maxThreadCount());
    job_ = std::make_unique<Job>(nativeFolders, std::move(onMeasured));
    for (int i = 0; i < workers_; ++i)
        pool.start([job = job_.get()] { job->work(); });
}

BackgroundFolderSizes::~BackgroundFolderSizes() {
    wait();
}

void BackgroundFolderSizes::wait() {
    if (waited_ || !job_)
        return;
    waited_ = true;
    job_->finished.acquire(workers_);
}

void GetFolderSizes(const QStringList& folders, const FolderSizeReceiver& onMeasured) {
    BackgroundFolderSizes(folders, onMeasured).wait();
}

} // namespace velmora::cache

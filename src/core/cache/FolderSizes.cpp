#include "FolderSizes.h"

#include "platform/FileTree.h"

#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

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
// so a worker that met small folders takes the next one while another walks a big one; when none
// is left, the idle workers take over subfolders of the folders still being walked.
struct Job {
    Job(const QStringList& folders, const FolderSizeReceiver& onMeasured)
        : walk(nativeNames(folders),
               [this, &onMeasured](qsizetype index, const platform::FolderTreeSize& tree) {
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

    platform::FolderTreeWalk walk;
    bool stopped = false; // only touched by the receiver, which is called one call at a time
    QSemaphore finished;

    void work() {
        walk.work();
        finished.release();
    }
};

} // namespace

void GetFolderSizes(const QStringList& folders, const FolderSizeReceiver& onMeasured) {
    if (folders.isEmpty())
        return;
    QThreadPool& pool = walkingThreads();
    // Every thread, even for a single folder: its subfolders are shared out.
    const int workers = std::max(1, pool.maxThreadCount());
    Job job(folders, onMeasured);
    for (int i = 0; i < workers; ++i)
        pool.start([&job] { job.work(); });
    job.finished.acquire(workers);
}

} // namespace velmora::cache

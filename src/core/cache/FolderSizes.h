#pragma once

#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace velmora::cache {

// The size of one folder as GetFolderSize measures it.
struct FolderSize {
    qint64 bytes = 0;     // 0 when the folder does not exist
    bool complete = true; // false: part of the folder could not be read
};

// Receives the size of folders[index]; returning false skips the folders not started yet.
using FolderSizeReceiver = std::function<bool(qsizetype index, const FolderSize& size)>;

// Measures many folders at once, each exactly as GetFolderSize does, on the size-walking
// threads: one per processor core, shared by every caller, so that walks asked for from several
// threads at once never run more of them than there are cores. The calling thread only waits.
// onMeasured is called once per folder measured, as soon as its size is known, from one of the
// walking threads and never by two of them at once. Returns when every walk has ended.
// Must not be called from inside onMeasured.
void GetFolderSizes(const QStringList& folders, const FolderSizeReceiver& onMeasured);

// The same measuring, started in the background: the constructor returns at once and the caller
// goes on while the walking threads measure. wait() (and the destructor) returns when every walk
// has ended; onMeasured is called as GetFolderSizes calls it, and must outlive the walks.
class BackgroundFolderSizes {
public:
    BackgroundFolderSizes(const QStringList& folders, FolderSizeReceiver onMeasured);
    // The folders named as the file system spells them.
    BackgroundFolderSizes(const QList<QByteArray>& nativeFolders, FolderSizeReceiver onMeasured);
    ~BackgroundFolderSizes();
    BackgroundFolderSizes(const BackgroundFolderSizes&) = delete;
    BackgroundFolderSizes& operator=(const BackgroundFolderSizes&) = delete;

    void wait();

    struct Job;

private:
    std::unique_ptr<Job> job_;
    int workers_ = 0;
    bool waited_ = false;
};

} // namespace velmora::cache

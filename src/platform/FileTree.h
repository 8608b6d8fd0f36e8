#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace velmora::platform {

struct FolderTreeSize {
    qint64 bytes = 0;     // sizes of all regular files below the folder
    bool exists = false;  // the folder exists (and is a folder)
    bool complete = true; // every subfolder could be read
};

// Adds up the sizes of every file below a folder by walking its directory entries. Symbolic
// links (and on Windows junctions) inside the folder are neither followed nor counted; the
// folder itself may be reached through one.
FolderTreeSize measureFolderTree(const QString& folder);
// The same for a folder named by its path as the file system spells it.
FolderTreeSize measureFolderTree(const QByteArray& nativeFolder);

// Measures many folder trees, each exactly as measureFolderTree does, on the threads that call
// work(): the folders are handed out one at a time, and a thread that finds no folder left takes
// over subfolders of the trees still being walked, so that one large folder is walked by every
// thread and not by one alone. onMeasured gets each folder's size once, when its whole tree is
// done, from one of the working threads and never from two at once.
class FolderTreeWalk {
public:
    using Measured = std::function<void(qsizetype index, const FolderTreeSize& size)>;
    FolderTreeWalk(const QList<QByteArray>& nativeFolders, Measured onMeasured);
    ~FolderTreeWalk();
    FolderTreeWalk(const FolderTreeWalk&) = delete;
    FolderTreeWalk& operator=(const FolderTreeWalk&) = delete;

    // Walks until every folder is measured (or skipped after stop()).
    void work();
    // Folders not started yet are skipped; those under way are finished.
    void stop();

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Names of the folders directly inside a folder, in directory order; symbolic links are left
// out. Empty when the folder cannot be read.
QStringList listSubfolders(const QString& folder);

// True when the file is held by a running process: another process has it open, or holds a
// lock on it (on Windows: has it open without letting it be deleted). On Linux a file in use can
// be deleted, so the lock marker of a running program must be tested this way before it is
// taken for stale.
bool isFileInUse(const QString& fileName);
bool isFileInUse(const QByteArray& nativeFileName);

} // namespace velmora::platform

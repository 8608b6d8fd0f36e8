#include "platform/FileTree.h"
#include "platform/FolderTreeSteps.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace velmora::platform {

namespace {

// Nesting deeper than this is not walked (and the result marked incomplete), so a pathological
// folder cannot exhaust the file descriptors.
constexpr int kMaxDepth = 256;

bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Reads directory entries straight from the kernel: what opendir/readdir would add per folder
// (a status check and a flags query of the descriptor, a buffer allocation) costs as much as
// the walk of a small cache folder itself.
struct DirentBuffers {
    static constexpr std::size_t kSize = 32 * 1024;
    // One buffer per depth, reused by every folder at that depth; a folder stays open (and its
    // buffer in use) while its subfolders are walked.
    std::vector<std::unique_ptr<char[]>> byDepth;

    char* at(int depth) {
        if (static_cast<std::size_t>(depth) >= byDepth.size())
            byDepth.resize(static_cast<std::size_t>(depth) + 1);
        auto& buffer = byDepth[static_cast<std::size_t>(depth)];
        if (!buffer)
            buffer = std::make_unique_for_overwrite<char[]>(kSize);
        return buffer.get();
    }
    // Keeps the buffers of the usual depths for the next walk on this thread.
    void release() {
        if (byDepth.size() > kKept)
            byDepth.resize(kKept);
    }
    static constexpr std::size_t kKept = 8;
};

// Walks the open folder dirFd (taken over and closed here). A failed read of the entries ends
// the folder's list, as the end of the entries does.
void walk(int dirFd, int depth, FolderTreeSize& total, DirentBuffers& buffers,
          treewalk::Handoff* handoff = nullptr) {
    char* const buffer = buffers.at(depth);
    for (;;) {
        const ssize_t got = getdents64(dirFd, buffer, DirentBuffers::kSize);
        if (got <= 0)
            break;
        for (ssize_t offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            if (isDotEntry(name))
                continue;
            if (entry->d_type != DT_DIR) {
                struct stat st;
                if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                    total.complete = false;
                    continue;
                }
                if (S_ISREG(st.st_mode)) {
                    total.bytes += st.st_size;
                    continue;
                }
                if (!S_ISDIR(st.st_mode))
                    continue; // links, devices, sockets: no file content of their own
            }
            if (depth >= kMaxDepth) {
                total.complete = false;
                continue;
            }
            const int child = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                total.complete = false;
                continue;
            }
            if (handoff) {
                treewalk::OpenFolder opened{child, {}};
                if (handoff->offer(opened, depth + 1))
                    continue;
            }
            walk(child, depth + 1, total, buffers, handoff);
        }
    }
    ::close(dirFd);
}

// Every folder of a cache walk needs a buffer; a thread measuring thousands of caches keeps its
// few instead of allocating them anew for each.
DirentBuffers& threadBuffers() {
    thread_local DirentBuffers buffers;
    return buffers;
}

// Opens a folder to be measured; -1 when it cannot be, with total telling whether it exists.
int openTop(const QByteArray& nativeFolder, FolderTreeSize& total) {
    if (nativeFolder.isEmpty())
        return -1;
    const int fd = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A folder that exists but refuses to be opened counts as existing and unreadable.
        struct stat st;
        if (::stat(nativeFolder.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            total.exists = true;
            total.complete = false;
        }
        return -1;
    }
    total.exists = true;
    return fd;
}

} // namespace

FolderTreeSize measureFolderTree(const QByteArray& nativeFolder) {
    FolderTreeSize total;
    const int fd = openTop(nativeFolder, total);
    if (fd < 0)
        return total;
    DirentBuffers& buffers = threadBuffers();
    walk(fd, 0, total, buffers);
    buffers.release();
    return total;
}

FolderTreeSize measureFolderTree(const QString& folder) {
    return measureFolderTree(QFile::encodeName(folder));
}

namespace treewalk {

bool openRoot(const QByteArray& nativeFolder, FolderTreeSize& total, OpenFolder* folder) {
    folder->handle = openTop(nativeFolder, total);
    return folder->handle >= 0;
}

void walkOpened(OpenFolder& folder, int depth, FolderTreeSize& total, Handoff* handoff) {
    walk(folder.handle, depth, total, threadBuffers(), handoff);
    folder.handle = -1;
}

void walkThreadDone() {
    threadBuffers().release();
}

} // namespace treewalk

QStringList listSubfolders(const QString& folder) {
    QStringList names;
    if (folder.isEmpty())
        return names;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        if (isDotEntry(entry->d_name))
            continue;
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st;
            isDir = fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISDIR(st.st_mode);
        }
        if (isDir)
            names << QFile::decodeName(entry->d_name);
    }
    closedir(dir);
    return names;
}

namespace {

bool isLockedByOthers(const QByteArray& path) {
    // O_NONBLOCK: a named pipe swapped in after the type check must not block the probe.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool locked = false;
    // A POSIX record lock of another process.
    struct flock probe;
    std::memset(&probe, 0, sizeof probe);
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        locked = true;
    // A whole-file lock.
    if (!locked) {
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
            locked = errno == EWOULDBLOCK;
        else
            flock(fd, LOCK_UN);
    }
    ::close(fd);
    return locked;
}

// Looks through the open files of the processes this user may inspect.
bool isOpenByAnyProcess(const struct stat& target) {
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    const pid_t self = getpid();
    bool found = false;
    while (!found) {
        dirent* p = readdir(proc);
        if (!p)
            break;
        char* end = nullptr;
        const long pid = std::strtol(p->d_name, &end, 10);
        if (!end || *end != '\0' || pid <= 0 || pid == self)
            continue;
        const QByteArray fdPath = QByteArray("/proc/") + p->d_name + "/fd";
        DIR* fds = opendir(fdPath.constData());
        if (!fds)
            continue;
        while (dirent* f = readdir(fds)) {
            if (isDotEntry(f->d_name))
                continue;
            struct stat st;
            if (fstatat(dirfd(fds), f->d_name, &st, 0) == 0 && st.st_dev == target.st_dev &&
                st.st_ino == target.st_ino) {
                found = true;
                break;
            }
        }
        closedir(fds);
    }
    closedir(proc);
    return found;
}

} // namespace

bool isFileInUse(const QString& fileName) {
    return isFileInUse(QFile::encodeName(fileName));
}

bool isFileInUse(const QByteArray& path) {
    struct stat st;
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return isLockedByOthers(path) || isOpenByAnyProcess(st);
}

} // namespace velmora::platform

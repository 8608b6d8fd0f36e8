#include "platform/FolderHandle.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace velmora::platform {

namespace {

// Nesting deeper than this is not walked, so a pathological folder cannot exhaust the file
// descriptors; the folder at that depth is then left in place.
constexpr int kMaxDepth = 256;

bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A name that stands for one entry of a folder: no separator, not "." or "..", no NUL.
bool isEntryName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

// True when a directory entry is a real folder (a link to a folder is not one).
bool entryIsFolder(DIR* dir, const dirent* entry) {
    if (entry->d_type != DT_UNKNOWN)
        return entry->d_type == DT_DIR;
    struct stat st;
    return fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

int openSubfolder(int parentFd, const char* name) {
    return openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

MountProbe& mountProbe() {
    static MountProbe probe;
    return probe;
}

MountIdentity probeMount(int fd) {
    const MountProbe& probe = mountProbe();
    return probe ? probe(fd) : mountOf(fd);
}

// Empties the open folder dirFd (taken over and closed here); failures are passed over. A
// subfolder on another file system than top is neither entered nor removed.
void removeContents(int dirFd, int depth, const MountIdentity& top) {
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    // Names are collected first: deleting while reading may make readdir skip entries.
    QVector<QByteArray> files;
    QVector<QByteArray> folders;
    while (dirent* entry = readdir(dir)) {
        if (isDotEntry(entry->d_name))
            continue;
        (entryIsFolder(dir, entry) ? folders : files).push_back(QByteArray(entry->d_name));
    }
    const int fd = dirfd(dir);
    for (const QByteArray& name : files)
        unlinkat(fd, name.constData(), 0);
    for (const QByteArray& name : folders) {
        if (depth < kMaxDepth) {
            const int child = openSubfolder(fd, name.constData());
            if (child >= 0) {
                if (!(probeMount(child) == top)) {
                    ::close(child);
                    continue;
                }
                removeContents(child, depth + 1, top);
            }
        }
        unlinkat(fd, name.constData(), AT_REMOVEDIR);
    }
    closedir(dir);
}

} // namespace

MountIdentity mountOf(int fd) {
    MountIdentity id;
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &st) == 0) {
        id.device = (quint64(st.stx_dev_major) << 32) | st.stx_dev_minor;
        if (st.stx_mask & STATX_MNT_ID)
            id.mount = st.stx_mnt_id;
        return id;
    }
    struct stat plain {};
    if (::fstat(fd, &plain) == 0)
        id.device = quint64(plain.st_dev);
    return id;
}

void setMountProbe(MountProbe probe) {
    mountProbe() = std::move(probe);
}

PathKind pathKind(const QByteArray& path) {
    struct stat st;
    if (path.isEmpty() || ::lstat(path.constData(), &st) != 0)
        return PathKind::Missing;
    if (S_ISLNK(st.st_mode))
        return PathKind::Link;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

FolderHandle::FolderHandle(const QByteArray& path, LastComponent last) {
    if (!path.isEmpty() && !path.contains('\0'))
        fd_ = ::open(path.constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC | (last == NoFollow ? O_NOFOLLOW : 0));
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderHandle::isMountRoot() const {
    if (fd_ < 0)
        return false;
    const int parent = openat(fd_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return true; // what cannot be compared is not taken for the same file system
    const bool differs = !(probeMount(parent) == probeMount(fd_));
    ::close(parent);
    return differs;
}

bool FolderHandle::entries(QVector<FolderEntry>* list) const {
    list->clear();
    if (fd_ < 0)
        return false;
    // A second descriptor of the folder, so reading does not move this handle's position.
    const int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    errno = 0;
    while (dirent* entry = readdir(dir)) {
        if (isDotEntry(entry->d_name))
            continue;
        list->push_back({QByteArray(entry->d_name), entryIsFolder(dir, entry)});
        errno = 0;
    }
    const bool complete = errno == 0;
    closedir(dir);
    return complete;
}

bool FolderHandle::contains(const QByteArray& name) const {
    struct stat st;
    return fd_ >= 0 && isEntryName(name) &&
           fstatat(fd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool FolderHandle::removeFile(const QByteArray& name) const {
    if (fd_ < 0 || !isEntryName(name))
        return false;
    // unlinkat without AT_REMOVEDIR refuses folders and removes a link, not its target.
    return unlinkat(fd_, name.constData(), 0) == 0;
}

bool FolderHandle::removeTree(const QByteArray& name) const {
    if (fd_ < 0 || !isEntryName(name))
        return false;
    const int child = openSubfolder(fd_, name.constData());
    if (child < 0)
        return unlinkat(fd_, name.constData(), 0) == 0; // a link or a file: just that entry
    const MountIdentity here = probeMount(fd_);
    if (!(probeMount(child) == here)) {
        ::close(child);
        return false; // a mount point: its contents belong to another file system
    }
    removeContents(child, 1, here);
    return unlinkat(fd_, name.constData(), AT_REMOVEDIR) == 0;
}

bool removeFolderTree(const QByteArray& path) {
    QByteArray trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    const QByteArray parent = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : trimmed.left(slash);
    const QByteArray name = slash < 0 ? trimmed : trimmed.mid(slash + 1);
    // The parent may be reached through links (a data folder moved elsewhere); the folder
    // itself is not.
    const FolderHandle folder(parent, FolderHandle::FollowLink);
    return folder.removeTree(name);
}

} // namespace velmora::platform

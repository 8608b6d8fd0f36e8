/*
 * Reads files as streams and replaces them atomically. A PendingFile writes to a temporary file
 * beside its target; finishWriting flushes and closes it, commit renames it over the target, and
 * commitNew refuses a name already taken. Discarding, which the destructor also does, removes a
 * temporary that was not committed. The first error sticks and blocks further writes until create
 * starts afresh. A separate sweep removes temporaries left behind in a folder.
 */
#include "platform/StreamFile.h"

#include "platform/FileTree.h"
#include "platform/PendingNames.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// A fresh file beside the target, made with O_EXCL so nothing that already exists is opened.
int createTemporary(const QByteArray& folder, const QByteArray& base, QByteArray* name,
                    mode_t mode) {
    // Only a name collision is worth another try; any other error goes straight back with errno
    // set.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = folder + '/' + pendingFileName(base);
        const int fd =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

InputFile::~InputFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

FileState InputFile::open(const QString& fileName) {
    error_ = 0;
    if (fileName.isEmpty())
        return FileState::Missing;
    const QByteArray path = QFile::encodeName(fileName);
    // O_NONBLOCK: opening a named pipe without a writer must not wait for one.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error_ = errno;
        return error_ == ENOENT ? FileState::Missing : FileState::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error_ = errno;
        ::close(fd);
        return FileState::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? FileState::Folder : FileState::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    fd_ = fd;
    size_ = st.st_size;
    modified_ = st.st_mtim.tv_sec;
    modifiedNs_ = st.st_mtim.tv_nsec;
    return FileState::Read;
}

// Compares size and modification time, down to the nanosecond, with those noted at open. It asks
// the open descriptor, not the path, so another file renamed into its place does not count as a
// change. A file that cannot be checked counts as changed.
bool InputFile::changedSinceOpen() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return true;
    return st.st_size != size_ || st.st_mtim.tv_sec != modified_ ||
           st.st_mtim.tv_nsec != modifiedNs_;
}

// Loops because one system read may deliver less than asked. A result below maxBytes therefore
// means the end of the file, and -1 an error kept in error_.
qint64 InputFile::read(char* data, qint64 maxBytes) {
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    qint64 got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd_, data + got, size_t(maxBytes - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error_ = errno;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

PendingFile::~PendingFile() {
    discard();
}

// Keeps the first error, which is nearer the cause than those that follow from it. A zero code
// becomes EIO, so error_ is nonzero after every failure.
bool PendingFile::fail(int code) {
    if (error_ == 0)
        error_ = code ? code : EIO;
    return false;
}

// Drops an earlier pending file first, so one object can serve several targets. Without ownerOnly
// the mode is 0666 cut by the umask, then replaced by that of an existing regular target.
bool PendingFile::create(const QString& target, bool ownerOnly) {
    discard();
    error_ = 0;
    position_ = size_ = 0;
    if (target.isEmpty())
        return fail(ENOENT);
    // The folder and name as given: a symbolic link in the name's place is not resolved, so the
    // rename at commit replaces the link and never the file it points to.
    const QFileInfo info(target);
    folder_ = QFile::encodeName(info.absolutePath());
    target_ = QFile::encodeName(info.absoluteFilePath());
    const int fd = createTemporary(folder_, QFile::encodeName(info.fileName()), &temporary_,
                                   ownerOnly ? 0600 : 0666);
    if (fd < 0) {
        temporary_.clear();
        return fail(errno);
    }
    fd_ = fd;
    struct stat old {};
    if (ownerOnly) {
        if (::fchmod(fd_, 0600) != 0) {
            // Recorded before discard, whose close and unlink may change errno.
            fail(errno);
            discard();
            return false;
        }
    } else if (::lstat(target_.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd_, old.st_mode & 07777);
    }
    return true;
}

bool PendingFile::write(const char* data, qint64 size) {
    if (error_ != 0)
        return false;
    if (fd_ < 0)
        return fail(EBADF);
    qint64 left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            return fail(EIO);
        data += n;
        left -= n;
        position_ += n;
    }
    // The furthest offset reached, not the current one: after 100 bytes, a seek to 0 and 8 more
    // bytes, position_ is 8 and size_ stays 100.
    size_ = std::max(size_, position_);
    return true;
}

bool PendingFile::seek(qint64 position) {
    if (error_ != 0)
        return false;
    if (fd_ < 0)
        return fail(EBADF);
    if (::lseek(fd_, off_t(position), SEEK_SET) < 0)
        return fail(errno);
    position_ = position;
    return true;
}

// Repeating it after a success does nothing and returns true, which lets commitNew be tried again
// with another name.
bool PendingFile::finishWriting() {
    if (closed_ && error_ == 0 && !temporary_.isEmpty())
        return true;
    if (error_ != 0 || fd_ < 0)
        return fail(EBADF);
    const int fd = fd_;
    // Given up before the close: Linux releases the descriptor even when close reports an error,
    // so discard must not close that number again.
    fd_ = -1;
    const bool synced = ::fsync(fd) == 0;
    // Saved because the close may overwrite errno.
    const int syncError = errno;
    // A write error the system deferred shows at the close.
    if (::close(fd) != 0 || !synced)
        return fail(synced ? errno : syncError);
    closed_ = true;
    return true;
}

namespace {

// Makes a rename durable; a folder that cannot be synced changes nothing.
void syncFolder(const QByteArray& folder) {
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Moves an entry without replacing an existing one. EINVAL or ENOSYS means the flag is not
// supported and leads to the hard link; other errors are final. In the fallback both names exist
// for a moment, and folders cannot be moved that way.
bool renameNative(const QByteArray& from, const QByteArray& to, int* error) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) {
        *error = errno;
        return false;
    }
    // A file system without the flag: a hard link is made only where no entry is.
    if (::link(from.constData(), to.constData()) != 0) {
        *error = errno;
        return false;
    }
    ::unlink(from.constData());
    return true;
}

} // namespace

bool PendingFile::commit() {
    if (!finishWriting()) {
        discard();
        return false;
    }
    // Replaces the target in one step, so a reader opening it finds either the old file or the
    // complete new one.
    if (::rename(temporary_.constData(), target_.constData()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    // The temporary name is no longer ours, and clearing it keeps discard from unlinking whatever
    // may appear there later.
    temporary_.clear();
    syncFolder(folder_);
    return true;
}

// When the name is taken, the finished temporary stays and the caller may try another target;
// other failures discard it. The target must be on the temporary's file system, since neither a
// rename nor a link crosses to another.
PendingFile::Claim PendingFile::commitNew(const QString& target) {
    if (!finishWriting()) {
        discard();
        return Claim::Failed;
    }
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    int error = 0;
    if (!renameNative(temporary_, QFile::encodeName(info.absoluteFilePath()), &error)) {
        if (error == EEXIST)
            return Claim::Taken;
        fail(error);
        discard();
        return Claim::Failed;
    }
    temporary_.clear();
    target_ = QFile::encodeName(info.absoluteFilePath());
    syncFolder(folder);
    return Claim::Done;
}

int removePendingLeftovers(const QString& folder, const QRegularExpression& targetName) {
    const PendingLeftoverNames leftovers(targetName);
    const QByteArray path = QFile::encodeName(folder);
    const int dirFd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    // On success the stream takes over dirFd, and closedir is then what closes it.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    // Names are gathered before anything is deleted, so the removals cannot disturb the directory
    // scan.
    QVector<QByteArray> names;
    while (dirent* entry = ::readdir(dir)) {
        if (leftovers.matches(QFile::decodeName(entry->d_name)))
            names << QByteArray(entry->d_name);
    }
    int removed = 0;
    const QByteArray prefix = path.endsWith('/') ? path : path + '/';
    for (const QByteArray& name : names) {
        struct stat st {};
        // Only regular files of the effective user qualify, and a symbolic link is judged as
        // itself, not by what it points to.
        if (::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // A file in use may belong to a process that is still writing it.
        if (isFileInUse(prefix + name))
            continue;
        if (::unlinkat(::dirfd(dir), name.constData(), 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool renameNoReplace(const QString& from, const QString& to, int* error) {
    int code = 0;
    const bool ok = renameNative(QFile::encodeName(from), QFile::encodeName(to), &code);
    if (error)
        *error = code;
    return ok;
}

// mkdtemp fills in the X's and makes the folder with mode 0700. An empty result means failure,
// with the reason in error.
QString makePrivateFolder(const QString& folder, const QString& namePrefix, int* error) {
    QByteArray pattern = QFile::encodeName(folder);
    if (!pattern.endsWith('/'))
        pattern += '/';
    pattern += QFile::encodeName(namePrefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        if (error)
            *error = errno;
        return {};
    }
    if (error)
        *error = 0;
    return QFile::decodeName(pattern);
}

// Can be called repeatedly, as each part is reset once released. error_ is left alone, so the
// reason is still there after a failed commit.
void PendingFile::discard() {
    closed_ = false;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(temporary_.constData());
        temporary_.clear();
    }
}

QString PendingFile::temporaryName() const {
    return QFile::decodeName(temporary_);
}

} // namespace velmora::platform

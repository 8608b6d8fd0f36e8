/*
 * Holds an exclusive flock on a file, retrying every 20 ms until the timeout. fd_ is set just
 * while the lock is held, and the lock file itself stays on disk after unlock().
 */
#include "platform/FileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora::platform {

FileLock::~FileLock() {
    unlock();
}

bool FileLock::lock(const QString& lockFile, int timeoutMs) {
    // A lock already held is given up first, even if taking the new one then fails.
    unlock();
    error_ = 0;
    const QByteArray path = QFile::encodeName(lockFile);
    // Read-only is enough for flock, so users who share a folder can all lock the same file.
    const int fd =
        ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = errno;
            break;
        }
        // Checked after the attempt, so a timeout of 0 still tries once.
        if (waited.elapsed() >= timeoutMs) {
            error_ = EWOULDBLOCK;
            break;
        }
        QThread::msleep(20);
    }
    ::close(fd);
    return false;
}

void FileLock::unlock() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace velmora::platform

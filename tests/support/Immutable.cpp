/*
 * Sets the protection in the constructor and lifts it in the destructor, with one set() for
 * Windows and one for Linux.
 */
#include "Immutable.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace velmora::test {

Immutable::Immutable(const QString& path)
    : path_(path) {
    active_ = set(true);
}

Immutable::~Immutable() {
    // Only a mark that was really set is taken back.
    if (active_)
        set(false);
}

#ifdef Q_OS_WIN

bool Immutable::set(bool on) {
    if (!on) {
        CloseHandle(handle_);
        handle_ = nullptr;
        return true;
    }
    // Leaving out FILE_SHARE_DELETE is what blocks deleting and renaming. Backup semantics are
    // needed to open a folder, and the reparse flag opens a link itself, not its target.
    const HANDLE h =
        CreateFileW(reinterpret_cast<const wchar_t*>(path_.utf16()), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    handle_ = h;
    return true;
}

#else

bool Immutable::set(bool on) {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first so that only the immutable bit changes and the file's other
    // attributes survive.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

#endif

} // namespace velmora::test

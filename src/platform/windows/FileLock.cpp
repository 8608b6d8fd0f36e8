#include "platform/FileLock.h"

#include "platform/windows/Win32Files.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>

namespace velmora::platform {

namespace {

HANDLE handleOf(NativeHandle fd) {
    return reinterpret_cast<HANDLE>(fd);
}

// The lock covers every byte a file can have, so any program that locks the file meets it.
bool lockWhole(HANDLE file, DWORD flags) {
    OVERLAPPED from{};
    return ::LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &from) != 0;
}

} // namespace

FileLock::~FileLock() {
    unlock();
}

bool FileLock::lock(const QString& lockFile, int timeoutMs) {
    unlock();
    error_ = 0;
    // Read access is enough for a lock, so users who share a folder can all lock the same file;
    // every sharing is allowed, so the lock, not the open, keeps the others out. With the reparse
    // point flag a link in the file's place is opened itself and refused below.
    win::Handle file(::CreateFileW(win::widePath(lockFile).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) {
        error_ = win::lastErrno();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info)) {
        error_ = win::lastErrno();
        return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        error_ = ELOOP;
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (lockWhole(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY)) {
            fd_ = reinterpret_cast<NativeHandle>(file.release());
            return true;
        }
        if (::GetLastError() != ERROR_LOCK_VIOLATION) {
            error_ = win::lastErrno();
            return false;
        }
        if (waited.elapsed() >= timeoutMs) {
            error_ = EWOULDBLOCK;
            return false;
        }
        QThread::msleep(20);
    }
}

void FileLock::unlock() {
    if (fd_ < 0)
        return;
    OVERLAPPED from{};
    ::UnlockFileEx(handleOf(fd_), 0, MAXDWORD, MAXDWORD, &from);
    ::CloseHandle(handleOf(fd_));
    fd_ = -1;
}

} // namespace velmora::platform

#pragma once

#include "platform/NativeHandle.h"

#include <QString>

namespace velmora::platform {

// An exclusive lock on a small lock file (advisory on Linux, a byte-range lock on Windows), held
// for the lifetime of the object. Programs that read, change and write back a shared file take it
// around the whole change, so two of them never lose each other's update. The lock file itself is
// never removed (removing it would let a third program lock a new file while the first still holds
// the old one).
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the lock file when missing (a symbolic link in its place is refused) and waits up
    // to timeoutMs for the lock. False with the system's error code in errorCode() when the file
    // cannot be opened or another program held the lock all that time (EWOULDBLOCK).
    bool lock(const QString& lockFile, int timeoutMs);
    void unlock();
    bool locked() const { return fd_ >= 0; }
    int errorCode() const { return error_; }

private:
    NativeHandle fd_ = -1;
    int error_ = 0;
};

} // namespace velmora::platform

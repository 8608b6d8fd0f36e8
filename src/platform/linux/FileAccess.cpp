#include "platform/FileAccess.h"
#include "platform/ErrnoText.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// Closes a descriptor on every path out of a scope.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the close succeeded (a deferred write error shows here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

RawFile failed(int code) {
    RawFile r;
    r.state = FileState::Failed;
    r.errorCode = code;
    return r;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Writes every byte, flushes it to disk and closes the descriptor; false with errno set by the
// step that failed (a deferred write error shows at the close).
bool writeFlushClose(Descriptor& fd, const QByteArray& bytes) {
    return writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && fd.close();
}

} // namespace

RawFile readRegularFile(const QString& fileName, qint64 maxBytes) {
    if (fileName.isEmpty())
        return {};
    const QByteArray path = QFile::encodeName(fileName);
    // O_NONBLOCK: opening a named pipe without a writer must not wait for one.
    const int raw = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (raw < 0) {
        const int code = errno;
        if (code == ENOENT)
            return {};
        return failed(code);
    }
    Descriptor fd(raw);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return failed(errno);
    RawFile result;
    if (S_ISDIR(st.st_mode)) {
        result.state = FileState::Folder;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.state = FileState::NotRegular;
        return result;
    }
    const qint64 limit = std::max<qint64>(maxBytes, 0);
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(st.st_size + 1, 4096))));
    qint64 got = 0;
    while (got <= limit) {
        if (got == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, bytes.size() * 2)));
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        if (n == 0)
            break;
        got += n;
    }
    result.truncated = got > limit;
    bytes.resize(qsizetype(std::min(got, limit)));
    result.bytes = std::move(bytes);
    result.state = FileState::Read;
    return result;
}

bool createNewFile(const QString& fileName, const QByteArray& bytes, int* errorCode) {
    const auto fail = [errorCode](int code) {
        if (errorCode)
            *errorCode = code;
        return false;
    };
    if (fileName.isEmpty())
        return fail(ENOENT);
    const QByteArray target = QFile::encodeName(fileName);
    // O_EXCL with O_CREAT refuses whatever is there already, a symbolic link included.
    const int raw = ::open(target.constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (raw < 0)
        return fail(errno);
    Descriptor fd(raw);
    const auto abandon = [&](int code) {
        ::unlink(target.constData()); // the file is the one made above
        return fail(code);
    };
    if (!writeFlushClose(fd, bytes))
        return abandon(errno);
    return true;
}

QString systemErrorText(int code) {
    const QString known = errnoText(code);
    if (!known.isNull())
        return known;
    return QStringLiteral("системная ошибка %1 (%2)")
        .arg(code)
        .arg(QString::fromLocal8Bit(std::strerror(code)));
}

} // namespace velmora::platform

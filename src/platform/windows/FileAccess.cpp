#include "platform/FileAccess.h"
#include "platform/ErrnoText.h"
#include "platform/windows/Win32Files.h"

#include <algorithm>

namespace velmora::platform {

namespace {

RawFile failed(int code) {
    RawFile r;
    r.state = FileState::Failed;
    r.errorCode = code;
    return r;
}

bool writeAll(HANDLE file, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const DWORD piece = DWORD(std::min<qint64>(left, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data, piece, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Reasons of the Win32 errors that have no errno value of the same meaning.
QString win32Text(DWORD error) {
    switch (error) {
    case ERROR_PIPE_BUSY:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_BAD_PIPE:
        return QStringLiteral("на этом месте находится канал");
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_BAD_NET_RESP:
        return QStringLiteral("сетевой ресурс недоступен");
    case ERROR_CANT_ACCESS_FILE:
        return QStringLiteral("файл недоступен");
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return QStringLiteral("действие не поддерживается");
    default:
        break;
    }
    wchar_t* message = nullptr;
    const DWORD size = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    const QString text = size ? QString::fromWCharArray(message, int(size)).trimmed() : QString();
    if (message)
        ::LocalFree(message);
    return text.isEmpty() ? QStringLiteral("системная ошибка Windows %1").arg(error)
                          : QStringLiteral("системная ошибка Windows %1 (%2)").arg(error).arg(text);
}

} // namespace

RawFile readRegularFile(const QString& fileName, qint64 maxBytes) {
    if (fileName.isEmpty())
        return {};
    // Backup semantics let a folder be opened too, so it is told apart from a missing file. A
    // named pipe is opened without waiting for its server; its type is checked before reading.
    win::Handle file(::CreateFileW(win::widePath(fileName).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const int code = win::lastErrno();
        if (code == ENOENT)
            return {};
        return failed(code);
    }
    RawFile result;
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        result.state = FileState::NotRegular;
        return result;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info))
        return failed(win::lastErrno());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        result.state = FileState::Folder;
        return result;
    }
    const qint64 size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    const qint64 limit = std::max<qint64>(maxBytes, 0);
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(size + 1, 4096))));
    qint64 got = 0;
    while (got <= limit) {
        if (got == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, bytes.size() * 2)));
        const DWORD piece = DWORD(std::min<qint64>(bytes.size() - got, 1 << 30));
        DWORD n = 0;
        if (!::ReadFile(file.get(), bytes.data() + got, piece, &n, nullptr))
            return failed(win::lastErrno());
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
    const std::wstring path = win::widePath(fileName);
    // CREATE_NEW refuses whatever is there already; with the reparse point flag a link in the
    // place counts as there even when what it names is missing.
    win::Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE | FILE_WRITE_ATTRIBUTES,
                                   FILE_SHARE_READ, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) {
        int code = win::lastErrno();
        // A folder in the place is refused with "access denied": it is an existing entry too.
        if (code == EACCES && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            code = EEXIST;
        return fail(code);
    }
    if (writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get())) {
        if (::CloseHandle(file.release()))
            return true;
        const int code = win::lastErrno();
        ::DeleteFileW(path.c_str()); // the file is the one made above
        return fail(code);
    }
    const int code = win::lastErrno();
    // The file is removed through its own handle, so nothing that took its name meanwhile goes.
    win::deleteOnClose(file.get());
    return fail(code);
}

QString systemErrorText(int code) {
    if (code >= win::kWin32Error)
        return win32Text(DWORD(code - win::kWin32Error));
    const QString known = errnoText(code);
    if (!known.isNull())
        return known;
    // The errno values Windows errors are mapped to beyond those the shared texts cover.
    switch (code) {
    case ENOTEMPTY:
        return QStringLiteral("каталог не пуст");
    case EXDEV:
        return QStringLiteral("файл нельзя перенести на другой диск");
    case ENOMEM:
        return QStringLiteral("недостаточно памяти");
    case EBADF:
        return QStringLiteral("файл не открыт");
    case EINVAL:
        return QStringLiteral("недопустимое имя или параметр");
    case EWOULDBLOCK:
        return QStringLiteral("файл заблокирован другой программой");
    default:
        return QStringLiteral("системная ошибка %1").arg(code);
    }
}

} // namespace velmora::platform

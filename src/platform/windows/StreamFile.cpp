#include "platform/StreamFile.h"

#include "platform/FileTree.h"
#include "platform/PendingNames.h"
#include "platform/windows/Win32Files.h"

#include <QFileInfo>
#include <QVector>

#include <aclapi.h>

#include <algorithm>
#include <cerrno>

namespace velmora::platform {

namespace {

HANDLE handleOf(NativeHandle fd) {
    return reinterpret_cast<HANDLE>(fd);
}

NativeHandle keep(HANDLE h) {
    return reinterpret_cast<NativeHandle>(h);
}

// FILETIME counts 100-nanosecond ticks since 1601; these are the ticks up to 1970.
constexpr qint64 kEpochTicks = 116444736000000000LL;

qint64 ticksOf(const FILETIME& time) {
    return ((qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) - kEpochTicks;
}

qint64 sizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// A PendingFile keeps its paths in UTF-8, which spells every name the system can hold.
std::wstring widePath(const QByteArray& utf8) {
    return win::widePath(QString::fromUtf8(utf8));
}

bool exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Gives a new file the access list of the regular file it is to replace, as the old file's mode
// is kept on Linux; a list that cannot be copied leaves the one the folder handed down.
void copyAccessList(const std::wstring& from, HANDLE to) {
    const DWORD attributes = ::GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    const bool isProtected = ::GetSecurityDescriptorControl(descriptor, &control, &revision) &&
                             (control & SE_DACL_PROTECTED);
    ::SetSecurityInfo(to, SE_FILE_OBJECT,
                      DACL_SECURITY_INFORMATION |
                          (isProtected ? PROTECTED_DACL_SECURITY_INFORMATION
                                       : UNPROTECTED_DACL_SECURITY_INFORMATION),
                      nullptr, nullptr, dacl, nullptr);
    ::LocalFree(descriptor);
}

// Renames without replacing: EEXIST when any entry (a link included) has the new name.
bool moveNoReplace(const std::wstring& from, const std::wstring& target, int* error) {
    if (::MoveFileExW(from.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    *error = win::lastErrno();
    // A folder in the place is refused as "access denied"; it is a taken name all the same.
    if (*error != EEXIST && exists(target))
        *error = EEXIST;
    return false;
}

} // namespace

InputFile::~InputFile() {
    if (fd_ >= 0)
        ::CloseHandle(handleOf(fd_));
}

FileState InputFile::open(const QString& fileName) {
    error_ = 0;
    if (fileName.isEmpty())
        return FileState::Missing;
    // Backup semantics let a folder be opened, to be told apart; a named pipe is opened without
    // waiting for its server and refused by its type before anything is read.
    win::Handle file(::CreateFileW(
        win::widePath(fileName).c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        error_ = win::lastErrno();
        return error_ == ENOENT ? FileState::Missing : FileState::Failed;
    }
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return FileState::NotRegular;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info)) {
        error_ = win::lastErrno();
        return FileState::Failed;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileState::Folder;
    if (fd_ >= 0)
        ::CloseHandle(handleOf(fd_));
    fd_ = keep(file.release());
    size_ = sizeOf(info);
    const qint64 ticks = ticksOf(info.ftLastWriteTime);
    modified_ = ticks >= 0 ? ticks / 10000000 : -((-ticks + 9999999) / 10000000);
    modifiedNs_ = (ticks - modified_ * 10000000) * 100;
    return FileState::Read;
}

bool InputFile::changedSinceOpen() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (fd_ < 0 || !::GetFileInformationByHandle(handleOf(fd_), &info))
        return true;
    return sizeOf(info) != size_ ||
           ticksOf(info.ftLastWriteTime) != modified_ * 10000000 + modifiedNs_ / 100;
}

qint64 InputFile::read(char* data, qint64 maxBytes) {
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    qint64 got = 0;
    while (got < maxBytes) {
        const DWORD piece = DWORD(std::min<qint64>(maxBytes - got, 1 << 30));
        DWORD n = 0;
        if (!::ReadFile(handleOf(fd_), data + got, piece, &n, nullptr)) {
            error_ = win::lastErrno();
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

bool PendingFile::fail(int code) {
    if (error_ == 0)
        error_ = code ? code : EIO;
    return false;
}

bool PendingFile::create(const QString& target, bool ownerOnly) {
    discard();
    error_ = 0;
    position_ = size_ = 0;
    if (target.isEmpty())
        return fail(ENOENT);
    // The folder and name as given: a link in the name's place is not resolved, so the rename at
    // commit replaces the link and never the file it points to.
    const QFileInfo info(target);
    folder_ = info.absolutePath().toUtf8();
    target_ = info.absoluteFilePath().toUtf8();
    win::OwnerOnlySecurity ownerOnlyList(false);
    if (ownerOnly && !ownerOnlyList.attributes())
        return fail(ownerOnlyList.error());
    const std::wstring oldFile = widePath(target_);
    const QByteArray base = info.fileName().toUtf8();
    // No delete sharing: while it is written, the file counts as in use for everyone else.
    const DWORD access = GENERIC_READ | GENERIC_WRITE | (ownerOnly ? 0 : WRITE_DAC);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder_ + '/' + pendingFileName(base);
        const HANDLE file = ::CreateFileW(widePath(temporary_).c_str(), access, FILE_SHARE_READ,
                                          ownerOnly ? ownerOnlyList.attributes() : nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            fd_ = keep(file);
            if (!ownerOnly)
                copyAccessList(oldFile, file);
            return true;
        }
        const int code = win::lastErrno();
        if (code != EEXIST) {
            temporary_.clear();
            return fail(code);
        }
    }
    temporary_.clear();
    return fail(EEXIST);
}

bool PendingFile::write(const char* data, qint64 size) {
    if (error_ != 0)
        return false;
    if (fd_ < 0)
        return fail(EBADF);
    qint64 left = size;
    while (left > 0) {
        const DWORD piece = DWORD(std::min<qint64>(left, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(handleOf(fd_), data, piece, &written, nullptr))
            return fail(win::lastErrno());
        if (written == 0)
            return fail(EIO);
        data += written;
        left -= written;
        position_ += written;
    }
    size_ = std::max(size_, position_);
    return true;
}

bool PendingFile::seek(qint64 position) {
    if (error_ != 0)
        return false;
    if (fd_ < 0)
        return fail(EBADF);
    LARGE_INTEGER to;
    to.QuadPart = position;
    if (!::SetFilePointerEx(handleOf(fd_), to, nullptr, FILE_BEGIN))
        return fail(win::lastErrno());
    position_ = position;
    return true;
}

bool PendingFile::finishWriting() {
    if (closed_ && error_ == 0 && !temporary_.isEmpty())
        return true;
    if (error_ != 0 || fd_ < 0)
        return fail(EBADF);
    const HANDLE file = handleOf(fd_);
    fd_ = -1;
    const bool flushed = ::FlushFileBuffers(file) != 0;
    const int flushError = flushed ? 0 : win::lastErrno();
    if (!::CloseHandle(file) || !flushed)
        return fail(flushed ? win::lastErrno() : flushError);
    closed_ = true;
    return true;
}

bool PendingFile::commit() {
    if (!finishWriting()) {
        discard();
        return false;
    }
    // The rename goes to disk before it returns; a link at the target is replaced itself.
    if (!::MoveFileExW(widePath(temporary_).c_str(), widePath(target_).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail(win::lastErrno());
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

PendingFile::Claim PendingFile::commitNew(const QString& target) {
    if (!finishWriting()) {
        discard();
        return Claim::Failed;
    }
    const QByteArray name = QFileInfo(target).absoluteFilePath().toUtf8();
    int error = 0;
    if (!moveNoReplace(widePath(temporary_), widePath(name), &error)) {
        if (error == EEXIST)
            return Claim::Taken;
        fail(error);
        discard();
        return Claim::Failed;
    }
    temporary_.clear();
    target_ = name;
    return Claim::Done;
}

void PendingFile::discard() {
    closed_ = false;
    if (fd_ >= 0) {
        ::CloseHandle(handleOf(fd_));
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::DeleteFileW(widePath(temporary_).c_str());
        temporary_.clear();
    }
}

QString PendingFile::temporaryName() const {
    return QString::fromUtf8(temporary_);
}

int removePendingLeftovers(const QString& folder, const QRegularExpression& targetName) {
    const PendingLeftoverNames leftovers(targetName);
    const std::wstring where = win::widePath(folder);
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileExW(win::joinPath(where, L"*").c_str(), FindExInfoBasic,
                                           &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    QVector<std::wstring> names;
    do {
        // Regular files only: no folders, no links.
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (leftovers.matches(QString::fromWCharArray(data.cFileName)))
            names << std::wstring(data.cFileName);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    int removed = 0;
    for (const std::wstring& name : names) {
        const std::wstring path = win::joinPath(where, name);
        if (!win::isOwnedByCurrentUser(path))
            continue;
        if (isFileInUse(QString::fromStdWString(path)))
            continue;
        if (::DeleteFileW(path.c_str()))
            ++removed;
    }
    return removed;
}

bool renameNoReplace(const QString& from, const QString& to, int* error) {
    int code = 0;
    const bool ok = moveNoReplace(win::widePath(from), win::widePath(to), &code);
    if (error)
        *error = code;
    return ok;
}

QString makePrivateFolder(const QString& folder, const QString& namePrefix, int* error) {
    const auto fail = [error](int code) {
        if (error)
            *error = code;
        return QString();
    };
    // A folder the user makes under their own profile is theirs alone already; the folder asked
    // for may lie in a shared place though, so the new one gets an access list naming the user
    // alone, handed down to what is made inside.
    win::OwnerOnlySecurity ownerOnly(true);
    if (!ownerOnly.attributes())
        return fail(ownerOnly.error());
    QString prefix = folder;
    if (!prefix.endsWith('/') && !prefix.endsWith('\\'))
        prefix += '/';
    prefix += namePrefix;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = prefix + QString::fromLatin1(randomNameCharacters(6));
        if (::CreateDirectoryW(win::widePath(path).c_str(), ownerOnly.attributes())) {
            if (error)
                *error = 0;
            return path;
        }
        const int code = win::lastErrno();
        if (code != EEXIST)
            return fail(code);
    }
    return fail(EEXIST);
}

} // namespace velmora::platform

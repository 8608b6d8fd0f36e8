/*
 * Gives file code its common ground on the wide Win32 API: path spelling, errno numbers, folder
 * listing, owner-only access lists and deletion by handle. The access list and the ownership check
 * both start from the user's identifier read from the process token. The listing and the security
 * object each hold a system resource until destroyed, and report a failed call through failed() or
 * error(), which the caller has to check.
 */
#include "platform/windows/Win32Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <aclapi.h>
#include <sddl.h>

#include <cerrno>
#include <memory>

namespace velmora::platform::win {

namespace {

// Paths this long or longer are given in the "\\?\" form (MAX_PATH less room for a file name
// the system may append, as a folder's "\*" when it is listed).
constexpr qsizetype kLongPath = 240;

// The current user's security identifier, as its token tells; empty when it cannot be read.
std::unique_ptr<char[]> currentUserSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    Handle owned(token);
    // The first call is there only to learn the size. The identifier lies in the same block as the
    // TOKEN_USER that points to it, so a buffer of sizeof(TOKEN_USER) would be too small.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0)
        return {};
    auto buffer = std::make_unique<char[]>(size);
    if (!::GetTokenInformation(token, TokenUser, buffer.get(), size, &size))
        return {};
    return buffer;
}

// The result points into the buffer, which must be non-null and outlive each use of it.
PSID sidOf(const std::unique_ptr<char[]>& tokenUser) {
    return reinterpret_cast<TOKEN_USER*>(tokenUser.get())->User.Sid;
}

} // namespace

std::wstring widePath(const QString& path) {
    QString native = QDir::toNativeSeparators(path);
    if (native.size() >= kLongPath && !native.startsWith(QLatin1String("\\\\?\\"))) {
        // The "\\?\" form is taken literally: it must be absolute and clean.
        const QString absolute =
            QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        // A share \\srv\data\x becomes \\?\UNC\srv\data\x, mid(2) dropping its two leading
        // backslashes; C:\data\x becomes \\?\C:\data\x. A path of another shape keeps its native
        // spelling.
        if (absolute.startsWith(QLatin1String("\\\\")))
            native = QStringLiteral("\\\\?\\UNC\\") + absolute.mid(2);
        else if (absolute.size() > 2 && absolute.at(1) == QLatin1Char(':'))
            native = QStringLiteral("\\\\?\\") + absolute;
    }
    return native.toStdWString();
}

std::wstring widePath(const QByteArray& nativePath) {
    return widePath(QFile::decodeName(nativePath));
}

std::wstring joinPath(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty())
        return name;
    if (folder.back() == L'\\' || folder.back() == L'/')
        return folder + name;
    return folder + L'\\' + name;
}

int errnoFromWin32(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NETWORK_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_UNRECOGNIZED_VOLUME:
        return ENODEV;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return EIO;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    default:
        // The mask keeps the low 28 bits, so the sum cannot overflow an int: code 1234 (0x4D2)
        // gives 0x100004D2.
        return kWin32Error + int(error & 0xFFFFFFF);
    }
}

// Call it straight after the failed call, before another API call replaces the error. A failure
// that left no code becomes EIO, because 0 would read as success.
int lastErrno() {
    const DWORD error = ::GetLastError();
    return errnoFromWin32(error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error);
}

bool isLink(DWORD attributes, DWORD reparseTag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(reparseTag);
}

DWORD reparseTagOf(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    const HANDLE find =
        ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    ::FindClose(find);
    // dwReserved0 holds a tag only when the reparse attribute is set; otherwise its value means
    // nothing.
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? data.dwReserved0 : 0;
}

bool isRealFolder(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !isLink(entry.dwFileAttributes, entry.dwReserved0);
}

namespace {

// Names such as ".git" or "..." are real entries. The comparison stops at the first mismatch, so
// it does not read past the closing zero of a short name.
bool isDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

} // namespace

// Opening the search already fetches the first entry, which pending_ marks as not yet handed out.
// data_ must stay declared before find_: members are initialised in that order, and zeroing data_
// later would wipe that entry.
FolderListing::FolderListing(const std::wstring& folder, bool foldersOnly)
    : find_(::FindFirstFileExW(joinPath(folder, L"*").c_str(), FindExInfoBasic, &data_,
                               foldersOnly ? FindExSearchLimitToDirectories : FindExSearchNameMatch,
                               nullptr, FIND_FIRST_EX_LARGE_FETCH)) {
    // A drive's root with nothing in it has no entry at all, not even ".".
    if (find_ == INVALID_HANDLE_VALUE)
        failed_ = ::GetLastError() != ERROR_FILE_NOT_FOUND;
    else
        pending_ = true;
}

FolderListing::~FolderListing() {
    if (find_ != INVALID_HANDLE_VALUE)
        ::FindClose(find_);
}

// The returned entry lies in data_ and holds only until the next call. After the end or a failure
// find_ is invalid, so further calls return null and leave failed_ as it was.
const WIN32_FIND_DATAW* FolderListing::next() {
    for (;;) {
        if (!pending_) {
            if (find_ == INVALID_HANDLE_VALUE)
                return nullptr;
            if (!::FindNextFileW(find_, &data_)) {
                // The error is read before FindClose, which may replace it. Running out of entries
                // is the normal end, not a failure.
                failed_ = ::GetLastError() != ERROR_NO_MORE_FILES;
                ::FindClose(find_);
                find_ = INVALID_HANDLE_VALUE;
                return nullptr;
            }
        }
        pending_ = false;
        if (!isDotEntry(data_.cFileName))
            return &data_;
    }
}

// For a folder the text reads D:P(A;OICI;FA;;;S-1-...), for a file the flags between the
// semicolons are empty. If a step fails, descriptor_ stays null, so attributes() returns null and
// the destructor has nothing to free.
OwnerOnlySecurity::OwnerOnlySecurity(bool forFolder) {
    const std::unique_ptr<char[]> user = currentUserSid();
    LPWSTR sidText = nullptr;
    if (!user || !::ConvertSidToStringSidW(sidOf(user), &sidText)) {
        error_ = lastErrno();
        return;
    }
    // A protected list (nothing inherited from above) with one entry: full access for the user,
    // handed down to files and folders made inside a folder.
    const std::wstring sddl =
        std::wstring(L"D:P(A;") + (forFolder ? L"OICI" : L"") + L";FA;;;" + sidText + L")";
    ::LocalFree(sidText);
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                &descriptor_, nullptr)) {
        descriptor_ = nullptr;
        error_ = lastErrno();
        return;
    }
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
    attributes_.bInheritHandle = FALSE;
}

OwnerOnlySecurity::~OwnerOnlySecurity() {
    if (descriptor_)
        ::LocalFree(descriptor_);
}

// An identifier or owner that cannot be read counts as not the user's.
bool isOwnedByCurrentUser(const std::wstring& path) {
    const std::unique_ptr<char[]> user = currentUserSid();
    if (!user)
        return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // owner points into descriptor, so the comparison comes before the block is freed.
    const bool mine = owner && ::EqualSid(owner, sidOf(user));
    ::LocalFree(descriptor);
    return mine;
}

bool deleteOnClose(HANDLE handle) {
    FILE_BASIC_INFO basic{};
    const bool readOnly =
        ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY);
    // Windows refuses to mark a read-only file for deletion, so that attribute goes first. The
    // time fields stay zero, which leaves the file's times unchanged.
    if (readOnly) {
        FILE_BASIC_INFO writable{};
        writable.FileAttributes = basic.FileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
        // Zero would mean "leave the attributes alone": a file with only the read-only bit (0x1)
        // would come out as 0 and stay read-only.
        if (writable.FileAttributes == 0)
            writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(handle, FileBasicInfo, &writable, sizeof writable);
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition))
        return true;
    // Kept because restoring the attribute may replace the error; it is set again below so that
    // the caller can read why the deletion failed.
    const DWORD error = ::GetLastError();
    if (readOnly) {
        FILE_BASIC_INFO restore{};
        restore.FileAttributes = basic.FileAttributes;
        ::SetFileInformationByHandle(handle, FileBasicInfo, &restore, sizeof restore);
    }
    ::SetLastError(error);
    return false;
}

} // namespace velmora::platform::win

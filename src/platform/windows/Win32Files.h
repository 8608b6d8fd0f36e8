#pragma once

#include <QByteArray>
#include <QString>

#include <windows.h>

#include <string>

// What the Windows twins of the file services share: paths for the wide API, error codes, open
// handles and access lists that admit the user alone.
namespace velmora::platform::win {

// A path for the wide file API: native separators, and long absolute paths in the "\\?\" form
// that lifts the old length limit.
std::wstring widePath(const QString& path);
// A path named by bytes as the platform layer passes them (QFile::encodeName's spelling).
std::wstring widePath(const QByteArray& nativePath);
// Joins a folder and an entry name with a backslash.
std::wstring joinPath(const std::wstring& folder, const std::wstring& name);

// Win32 errors become the errno value of the same meaning, which callers compare with (EEXIST,
// ENOENT, ...). An error with no such value is kept as kWin32Error + its code, so that
// systemErrorText can still tell it.
constexpr int kWin32Error = 0x10000000;
int errnoFromWin32(DWORD error);
int lastErrno();

// True for a reparse point that stands for another name: a symbolic link or a junction (also
// a folder a volume is mounted on). Other reparse points (files kept in the cloud,
// deduplicated files) are ordinary files and folders.
bool isLink(DWORD attributes, DWORD reparseTag);

// The reparse tag of what lies at a path, without following it; 0 when none.
DWORD reparseTagOf(const std::wstring& path);

// True for a folder entry that is a real folder; a link or junction to one is not.
bool isRealFolder(const WIN32_FIND_DATAW& entry);

// Lists a folder's entries by its path, in directory order ("." and ".." left out); the sizes
// come with the names, so no file is opened.
class FolderListing {
public:
    // foldersOnly asks the system to prefer folders; files may come all the same.
    FolderListing(const std::wstring& folder, bool foldersOnly);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // The next entry; null at the end or on a failure.
    const WIN32_FIND_DATAW* next();
    // The folder could not be read to its end.
    bool failed() const { return failed_; }

private:
    WIN32_FIND_DATAW data_{};
    HANDLE find_;
    bool pending_ = false;
    bool failed_ = false;
};

// Closes a handle on every path out of a scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h)
        : h_(h) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    HANDLE release() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    void reset(HANDLE h = INVALID_HANDLE_VALUE) {
        if (valid())
            ::CloseHandle(h_);
        h_ = h;
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// Security attributes whose access list admits only the current user (inherited by what is made
// inside when forFolder), for files and folders that hold what others must not read or redirect.
class OwnerOnlySecurity {
public:
    explicit OwnerOnlySecurity(bool forFolder);
    ~OwnerOnlySecurity();
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;
    // Null when the access list could not be made (error() tells why).
    SECURITY_ATTRIBUTES* attributes() { return descriptor_ ? &attributes_ : nullptr; }
    int error() const { return error_; }

private:
    SECURITY_ATTRIBUTES attributes_{};
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    int error_ = 0;
};

// True when the file or folder at path belongs to the current user.
bool isOwnedByCurrentUser(const std::wstring& path);

// Marks an open file or folder for deletion when its last handle closes (a read-only file is
// made writable first); the handle needs DELETE and FILE_WRITE_ATTRIBUTES access.
bool deleteOnClose(HANDLE handle);

} // namespace velmora::platform::win

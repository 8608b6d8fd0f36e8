#include "platform/FolderHandle.h"

#include "platform/windows/Win32Files.h"

#include <QFile>

#include <utility>
#include <vector>

namespace velmora::platform {

// Every entry below an open folder is reached by the folder's own path as the system resolves
// its handle, and every folder on the way down is held open without delete sharing, so none of
// them can be renamed or swapped for a link meanwhile. Each entry is opened without following a
// link (a symbolic link or junction is opened as itself), checked on its handle and deleted
// through that same handle, so what is deleted is always what was checked.

namespace {

// Nesting deeper than this is not walked, so a pathological folder cannot exhaust the handles;
// the folder at that depth is then left in place.
constexpr int kMaxDepth = 256;

HANDLE handleOf(NativeHandle fd) {
    return reinterpret_cast<HANDLE>(fd);
}

// A name that stands for one entry of a folder: no separator, not "." or "..", no NUL.
bool isEntryName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\\') && !name.contains('\0');
}

std::wstring wideName(const QByteArray& name) {
    return QFile::decodeName(name).toStdWString();
}

// The path the system resolves an open folder to ("\\?\C:\..."); empty when it cannot tell.
std::wstring pathOf(HANDLE folder) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD size = ::GetFinalPathNameByHandleW(folder, path.data(), DWORD(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0)
            return {};
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.assign(size + 1, L'\0');
    }
    return {};
}

// What an open entry is, from its handle.
enum class Kind { Failed, File, Folder, Link };

Kind kindOf(HANDLE entry) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &info, sizeof info)) {
        // Without the tag every reparse point counts as a link: never followed.
        BY_HANDLE_FILE_INFORMATION plain{};
        if (!::GetFileInformationByHandle(entry, &plain))
            return Kind::Failed;
        info.FileAttributes = plain.dwFileAttributes;
        info.ReparseTag = IO_REPARSE_TAG_SYMLINK;
    }
    if (win::isLink(info.FileAttributes, info.ReparseTag))
        return Kind::Link;
    return (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
}

// Opens an entry itself, a link as a link, for reading its folder and deleting it. Without
// delete sharing nobody else can rename or delete it while it is held.
HANDLE openEntry(const std::wstring& path) {
    return ::CreateFileW(path.c_str(),
                         DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES |
                             FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// An entry marked for deletion goes when its last handle closes; a folder that is not empty
// after all stays.
bool isGone(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           ::GetLastError() != ERROR_ACCESS_DENIED;
}

struct ListedEntry {
    std::wstring name;
    bool isFolder = false; // a real folder; a link to one is not
};

// Reads the entries of an open folder from its own handle, as the system keeps them; no other
// open of the folder is needed (one would have to share what this handle refuses to share).
// False when the folder could not be read to its end.
bool listEntries(HANDLE folder, std::vector<ListedEntry>* entries) {
    std::vector<LONGLONG> buffer(64 * 1024 / sizeof(LONGLONG));
    const DWORD size = DWORD(buffer.size() * sizeof(LONGLONG));
    FILE_INFO_BY_HANDLE_CLASS kind = FileFullDirectoryRestartInfo;
    for (;;) {
        if (!::GetFileInformationByHandleEx(folder, kind, buffer.data(), size))
            return ::GetLastError() == ERROR_NO_MORE_FILES;
        kind = FileFullDirectoryInfo;
        const char* at = reinterpret_cast<const char*>(buffer.data());
        for (;;) {
            const auto* info = reinterpret_cast<const FILE_FULL_DIR_INFO*>(at);
            const std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") {
                // For a reparse point the size of the extended attributes holds its tag.
                const bool link = win::isLink(info->FileAttributes, info->EaSize);
                entries->push_back(
                    {name, (info->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !link});
            }
            if (info->NextEntryOffset == 0)
                break;
            at += info->NextEntryOffset;
        }
    }
}

MountProbe& mountProbe() {
    static MountProbe probe;
    return probe;
}

MountIdentity probeMount(HANDLE h) {
    const MountProbe& probe = mountProbe();
    const NativeHandle fd = reinterpret_cast<NativeHandle>(h);
    return probe ? probe(fd) : mountOf(fd);
}

// Empties the open folder (its handle stays the caller's); failures are passed over. A
// subfolder on another volume than top is neither entered nor removed.
void removeContents(HANDLE folder, int depth, const MountIdentity& top) {
    const std::wstring path = pathOf(folder);
    if (path.empty())
        return;
    // Names are collected first: deleting while listing may make the listing skip entries.
    std::vector<ListedEntry> names;
    listEntries(folder, &names);
    for (const ListedEntry& listed : names) {
        win::Handle entry(openEntry(win::joinPath(path, listed.name)));
        if (!entry.valid())
            continue;
        switch (kindOf(entry.get())) {
        case Kind::Failed:
            continue;
        case Kind::File:
        case Kind::Link:
            win::deleteOnClose(entry.get());
            continue;
        case Kind::Folder:
            if (depth >= kMaxDepth || !(probeMount(entry.get()) == top))
                continue;
            removeContents(entry.get(), depth + 1, top);
            win::deleteOnClose(entry.get());
            continue;
        }
    }
}

} // namespace

MountIdentity mountOf(NativeHandle fd) {
    MountIdentity id;
    DWORD serial = 0;
    if (::GetVolumeInformationByHandleW(handleOf(fd), nullptr, 0, &serial, nullptr, nullptr,
                                        nullptr, 0))
        id.device = serial;
    return id;
}

void setMountProbe(MountProbe probe) {
    mountProbe() = std::move(probe);
}

PathKind pathKind(const QByteArray& path) {
    if (path.isEmpty())
        return PathKind::Missing;
    const std::wstring wide = win::widePath(path);
    // The attributes of the entry itself: a link is not followed.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        win::isLink(attributes, win::reparseTagOf(wide)))
        return PathKind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Other;
}

FolderHandle::FolderHandle(const QByteArray& path, LastComponent last) {
    if (path.isEmpty() || path.contains('\0'))
        return;
    // No delete sharing: the folder cannot be renamed or removed while it is held, so the path
    // its entries are reached by keeps naming it.
    win::Handle folder(::CreateFileW(
        win::widePath(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (last == NoFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
        nullptr));
    if (folder.valid() && kindOf(folder.get()) == Kind::Folder)
        fd_ = reinterpret_cast<NativeHandle>(folder.release());
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0)
        ::CloseHandle(handleOf(fd_));
}

bool FolderHandle::isMountRoot() const {
    if (fd_ < 0)
        return false;
    std::wstring path = pathOf(handleOf(fd_));
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return true; // what cannot be compared is not taken for the same volume
    std::wstring parent = path.substr(0, slash);
    if (!parent.empty() && parent.back() == L':')
        parent += L'\\'; // the root of a drive
    else if (parent == L"\\\\?" || parent == L"\\\\?\\UNC")
        return false; // the folder is a drive's root itself: nothing lies above it
    const win::Handle above(::CreateFileW(parent.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                          nullptr));
    if (!above.valid())
        return true;
    return !(probeMount(above.get()) == probeMount(handleOf(fd_)));
}

bool FolderHandle::entries(QVector<FolderEntry>* list) const {
    list->clear();
    if (fd_ < 0)
        return false;
    std::vector<ListedEntry> found;
    const bool complete = listEntries(handleOf(fd_), &found);
    for (const ListedEntry& entry : found)
        list->push_back({QFile::encodeName(QString::fromStdWString(entry.name)), entry.isFolder});
    return complete;
}

bool FolderHandle::contains(const QByteArray& name) const {
    if (fd_ < 0 || !isEntryName(name))
        return false;
    const std::wstring path = pathOf(handleOf(fd_));
    return !path.empty() && ::GetFileAttributesW(win::joinPath(path, wideName(name)).c_str()) !=
                                INVALID_FILE_ATTRIBUTES;
}

bool FolderHandle::removeFile(const QByteArray& name) const {
    if (fd_ < 0 || !isEntryName(name))
        return false;
    const std::wstring path = pathOf(handleOf(fd_));
    if (path.empty())
        return false;
    const std::wstring entryPath = win::joinPath(path, wideName(name));
    win::Handle entry(openEntry(entryPath));
    if (!entry.valid())
        return false;
    // A folder is refused; a link (to a folder too) goes as a link, never what it names.
    const Kind kind = kindOf(entry.get());
    if ((kind != Kind::File && kind != Kind::Link) || !win::deleteOnClose(entry.get()))
        return false;
    entry.reset();
    return isGone(entryPath);
}

bool FolderHandle::removeTree(const QByteArray& name) const {
    if (fd_ < 0 || !isEntryName(name))
        return false;
    const std::wstring path = pathOf(handleOf(fd_));
    if (path.empty())
        return false;
    const std::wstring entryPath = win::joinPath(path, wideName(name));
    win::Handle entry(openEntry(entryPath));
    if (!entry.valid())
        return false;
    switch (kindOf(entry.get())) {
    case Kind::Failed:
        return false;
    case Kind::File:
    case Kind::Link:
        break; // just that entry
    case Kind::Folder: {
        const MountIdentity here = probeMount(handleOf(fd_));
        if (!(probeMount(entry.get()) == here))
            return false; // another volume: its contents are not this folder's
        removeContents(entry.get(), 1, here);
        break;
    }
    }
    if (!win::deleteOnClose(entry.get()))
        return false;
    entry.reset();
    return isGone(entryPath);
}

bool removeFolderTree(const QByteArray& path) {
    QByteArray trimmed = path;
    while (trimmed.size() > 1 && (trimmed.endsWith('/') || trimmed.endsWith('\\')))
        trimmed.chop(1);
    const qsizetype slash = std::max(trimmed.lastIndexOf('/'), trimmed.lastIndexOf('\\'));
    QByteArray parent = slash < 0 ? QByteArray(".") : trimmed.left(slash + 1);
    // "C:" alone names the drive's current folder; the root is "C:\".
    if (parent.size() > 1 && (parent.endsWith('/') || parent.endsWith('\\')) &&
        !parent.endsWith(":/") && !parent.endsWith(":\\"))
        parent.chop(1);
    const QByteArray name = slash < 0 ? trimmed : trimmed.mid(slash + 1);
    // The parent may be reached through links (a data folder moved elsewhere); the folder
    // itself is not.
    const FolderHandle folder(parent, FolderHandle::FollowLink);
    return folder.removeTree(name);
}

} // namespace velmora::platform

#include "platform/FileTree.h"
#include "platform/FolderTreeSteps.h"
#include "platform/windows/Win32Files.h"

#include <QFile>

namespace velmora::platform {

namespace {

// Nesting deeper than this is not walked (and the result marked incomplete), so a pathological
// folder cannot exhaust the handles.
constexpr int kMaxDepth = 256;

void walk(const std::wstring& folder, int depth, FolderTreeSize& total,
          treewalk::Handoff* handoff = nullptr) {
    win::FolderListing listing(folder, false);
    while (const WIN32_FIND_DATAW* entry = listing.next()) {
        // Links and junctions have no content of their own and lead elsewhere.
        if (win::isLink(entry->dwFileAttributes, entry->dwReserved0))
            continue;
        if (!(entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            total.bytes += (qint64(entry->nFileSizeHigh) << 32) | entry->nFileSizeLow;
            continue;
        }
        if (depth >= kMaxDepth) {
            total.complete = false;
            continue;
        }
        const std::wstring child = win::joinPath(folder, entry->cFileName);
        if (handoff) {
            treewalk::OpenFolder opened{-1, QString::fromStdWString(child)};
            if (handoff->offer(opened, depth + 1))
                continue;
        }
        walk(child, depth + 1, total, handoff);
    }
    if (listing.failed())
        total.complete = false;
}

// True when the folder exists (reached through links too); a folder that refuses to be listed
// still counts as existing, then unreadable.
bool openTop(const QString& folderName, FolderTreeSize& total, std::wstring* path) {
    if (folderName.isEmpty())
        return false;
    *path = win::widePath(folderName);
    win::Handle folder(::CreateFileW(path->c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!folder.valid() || !::GetFileInformationByHandle(folder.get(), &info)) {
        const DWORD attributes = ::GetFileAttributesW(path->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            total.exists = true;
            total.complete = false;
        }
        return false;
    }
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    total.exists = true;
    return true;
}

} // namespace

FolderTreeSize measureFolderTree(const QString& folder) {
    FolderTreeSize total;
    std::wstring path;
    if (openTop(folder, total, &path))
        walk(path, 0, total);
    return total;
}

FolderTreeSize measureFolderTree(const QByteArray& nativeFolder) {
    return measureFolderTree(QFile::decodeName(nativeFolder));
}

namespace treewalk {

bool openRoot(const QByteArray& nativeFolder, FolderTreeSize& total, OpenFolder* folder) {
    std::wstring path;
    if (!openTop(QFile::decodeName(nativeFolder), total, &path))
        return false;
    folder->path = QString::fromStdWString(path);
    return true;
}

void walkOpened(OpenFolder& folder, int depth, FolderTreeSize& total, Handoff* handoff) {
    walk(folder.path.toStdWString(), depth, total, handoff);
    folder.path.clear();
}

void walkThreadDone() {}

} // namespace treewalk

QStringList listSubfolders(const QString& folder) {
    QStringList names;
    if (folder.isEmpty())
        return names;
    win::FolderListing listing(win::widePath(folder), true);
    // The search only prefers folders; it may return files as well.
    while (const WIN32_FIND_DATAW* entry = listing.next())
        if (win::isRealFolder(*entry))
            names << QString::fromWCharArray(entry->cFileName);
    return names;
}

bool isFileInUse(const QString& fileName) {
    if (fileName.isEmpty())
        return false;
    const std::wstring path = win::widePath(fileName);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // An open that shares nothing fails while any other program has the file open for its
    // content (a running program keeps its lock marker so). A lock needs such an open as well,
    // so a file locked by another program is found the same way.
    const win::Handle file(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

bool isFileInUse(const QByteArray& nativeFileName) {
    return isFileInUse(QFile::decodeName(nativeFileName));
}

} // namespace velmora::platform

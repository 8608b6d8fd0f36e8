#include "platform/RuntimeFolder.h"

#include "platform/windows/Win32Files.h"

#include <QDir>

// On Windows the local sockets of this session are named pipes: their names only look like paths
// in the folder (Qt puts them in the system's pipe space), so nothing of them lies in the folder
// and nothing is left behind when a program ends. The folder still keeps the names per user: it
// is the user's own temporary folder (%LOCALAPPDATA%\Temp, or what TEMP names).

namespace velmora::platform {

namespace {

QString temporaryFolder() {
    QString folder = QDir::cleanPath(QDir::tempPath());
    while (folder.size() > 1 && folder.endsWith('/') && !folder.endsWith(QLatin1String(":/")))
        folder.chop(1);
    return folder;
}

// A real folder (not a link or junction someone planted) that belongs to the user.
bool isOwnFolder(const QString& folder) {
    const std::wstring path = win::widePath(folder);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !win::isLink(attributes, win::reparseTagOf(path)) && win::isOwnedByCurrentUser(path);
}

} // namespace

QString runtimeFolder() {
    const QString folder = temporaryFolder();
    const DWORD attributes = ::GetFileAttributesW(win::widePath(folder).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return folder;
    return privateRuntimeFolder();
}

QString privateRuntimeFolder() {
    const QString folder = temporaryFolder() + QStringLiteral("/velmora");
    // Made for the user alone; one found there is taken only when it is the user's own.
    win::OwnerOnlySecurity ownerOnly(true);
    ::CreateDirectoryW(win::widePath(folder).c_str(), ownerOnly.attributes());
    return isOwnFolder(folder) ? folder : QString();
}

SocketPlace socketPlace(const QString& path) {
    return ::GetFileAttributesW(win::widePath(path).c_str()) == INVALID_FILE_ATTRIBUTES
               ? SocketPlace::Free
               : SocketPlace::Other;
}

bool removeSocketFile(const QString& /*path*/) {
    return false; // a named pipe is no file: there is never one to remove
}

} // namespace velmora::platform

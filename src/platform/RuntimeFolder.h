#pragma once

#include <QString>

namespace velmora::platform {

// The user's private folder for sockets of this session, without a trailing "/":
// $XDG_RUNTIME_DIR when it names a folder that belongs to the user and that nobody else may
// enter, else privateRuntimeFolder(). Empty when no safe folder can be had.
// On Windows local sockets are named pipes outside the file system, and this is the user's own
// temporary folder; a path in it names a pipe of this user.
QString runtimeFolder();

// /tmp/velmora-<uid>, created with mode 0700 and accepted only when it belongs to the user and
// nobody else may enter it. Empty when it cannot be had safely. On Windows: "velmora" in the user's
// temporary folder, made for the user alone and accepted only when it is the user's own.
QString privateRuntimeFolder();

// What lies at the path where a local socket should be.
enum class SocketPlace {
    Free,   // nothing
    Socket, // a socket (live or left behind)
    Other,  // a file, a folder, a link, a pipe: somebody else's
};
SocketPlace socketPlace(const QString& path);

// Removes the socket at path; anything that is not a socket is left alone (false).
bool removeSocketFile(const QString& path);

} // namespace velmora::platform

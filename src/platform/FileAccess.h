#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace velmora::platform {

// What became of reading a file.
enum class FileState {
    Read,       // the bytes are in `bytes`
    Missing,    // no file of that name (a dangling symbolic link counts as missing)
    Folder,     // a folder stands in its place
    NotRegular, // a named pipe, socket or device stands in its place
    Failed,     // opening or reading failed; `errorCode` holds the reason
};

struct RawFile {
    FileState state = FileState::Missing;
    QByteArray bytes;
    int errorCode = 0;      // the system's error code when Failed
    bool truncated = false; // the file holds more than the bytes returned
};

// Reads a regular file (a symbolic link to one is followed) from its start, at most maxBytes.
// The file is opened without blocking and its type checked on the open descriptor, so a named
// pipe or device in its place is refused at once and never waited on.
RawFile readRegularFile(const QString& fileName, qint64 maxBytes);

// Replaces a file's content atomically: the bytes go into a new file in the same folder, every
// write, the flush to disk and the close are checked, and only then is it renamed over the name.
// A symbolic link in that place is replaced itself; its target is never written. An existing
// file keeps its permissions. On any failure the old file stays as it was, the temporary file is
// removed and false is returned with the system's error code in errorCode.
// With ownerOnly the new file is readable and writable by its owner alone (0600) from the moment
// it is made, whatever the old file's permissions were, so a secret in it is never exposed.
bool replaceFileContent(const QString& fileName, const QByteArray& bytes, int* errorCode,
                        bool ownerOnly = false);

// Creates a new file with the given content and never touches an existing one: a file, link or
// anything else already in that place makes it fail with EEXIST. Every write, the flush to disk
// and the close are checked; on failure the partly written new file is removed and false is
// returned with the system's error code in errorCode.
bool createNewFile(const QString& fileName, const QByteArray& bytes, int* errorCode);

// The reason of a system error code in plain Russian.
QString systemErrorText(int errorCode);

} // namespace velmora::platform

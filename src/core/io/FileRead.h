#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "platform/FileAccess.h"

namespace velmora::io {

// Settings and similar files are small; a runaway file is refused rather than loaded whole.
inline constexpr qint64 kMaxSettingsFileSize = 64LL * 1024 * 1024;

// Whether a file could be read. A missing file is no failure (its reader takes the defaults);
// an unreadable one is, and whatever was stored in it must not be overwritten.
enum class ReadStatus {
    Read,
    Missing,
    Unreadable, // no permission, an I/O error, a folder or a named pipe in its place, too large,
                // or (for text) bytes that are no text in any encoding we read
};

struct FileBytes {
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes;
    QString error; // one readable Russian sentence naming the file, when Unreadable
    bool truncated = false;
};

struct FileText {
    ReadStatus status = ReadStatus::Missing;
    QString text;
    QString error; // as FileBytes::error
};

// One readable Russian sentence naming the file, for a file that could not be read.
QString readFailureText(const QString& fileName, platform::FileState state, int errorCode);

// Reads a regular file whole; more than maxBytes makes it unreadable. A named pipe, a device or a
// folder in its place is refused at once, never waited on.
FileBytes readFile(const QString& fileName, qint64 maxBytes = kMaxSettingsFileSize);
// Reads at most the first maxBytes of a regular file; the rest is not an error (truncated).
FileBytes readFileHead(const QString& fileName, qint64 maxBytes);
// Reads a text file whole and decodes it by its byte-order mark (UTF-8, UTF-16 LE or BE; UTF-8
// without a mark). Bytes that are not valid text in that encoding make the file unreadable.
FileText readTextFile(const QString& fileName, qint64 maxBytes = kMaxSettingsFileSize);

} // namespace velmora::io

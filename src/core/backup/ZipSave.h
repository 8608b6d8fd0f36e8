#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace velmora::backup {

struct ZipSaveOptions {
    // The one entry at the archive root.
    QString entryName = QStringLiteral("1Cv8.1CD");
    // Deflate's compression level (6 as zlib's default; up to 12).
    int level = 6;
    // Source bytes per independently compressed block; 0 means the compressor's default.
    qint64 blockSize = 0;
    // Compressing threads; 0 means one per core.
    int threads = 0;
    // Whether a finished archive may take the place of an existing file of the target's name.
    // When not, it takes the first free name of NumberedName(target, 2, 3, ...) instead.
    bool replace = true;
};

struct ZipSaveResult {
    enum Status { Saved, Cancelled, ReadFailed, WriteFailed };
    Status status = WriteFailed;
    // Why it failed, in Russian, for the user and the event log; empty when saved or cancelled.
    QString error;
    qint64 bytesIn = 0;  // bytes of the source read
    qint64 bytesOut = 0; // size of the finished archive
    QString target;      // the name the finished archive took
    quint32 crc = 0;     // CRC-32 of the source as saved
    bool ok() const { return status == Saved; }
};

// done and total in bytes of the source; called from the saving thread.
using ZipProgress = std::function<void(qint64 done, qint64 total)>;

// Saves sourceFile into a new ZIP archive targetZip holding one Deflate entry (Zip64 where sizes
// or offsets need it). The archive is written to a temporary file in the target's folder and
// renamed over targetZip only when complete: a failure or a cancel leaves any earlier archive of
// that name untouched and no partial file behind.
//
// Blocks until done; run it in a worker thread. cancel is polled between blocks.
ZipSaveResult saveZip(const QString& sourceFile, const QString& targetZip,
                      const std::atomic<bool>& cancel, const ZipProgress& progress = {},
                      const ZipSaveOptions& options = {});

// Whether the entry for a source of sourceSize bytes gets Zip64 fields. The choice is made before
// the data is written, so it allows for data that does not compress. Below the limit the entry
// is written without them: the Zip64 fields of an entry whose sizes turn out smaller confuse
// some readers (7-Zip reports a header error).
bool needsZip64(qint64 sourceSize);

} // namespace velmora::backup

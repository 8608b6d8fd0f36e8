#pragma once

#include "platform/FileAccess.h"
#include "platform/NativeHandle.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

namespace velmora::platform {

// A regular file read once from its start to its end, in pieces, for files too big to hold in
// memory. A symbolic link to a file is followed; a folder, named pipe or device in its place is
// refused at once and never waited on.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Read when open; Missing, Folder, NotRegular or Failed (with errorCode()) otherwise.
    FileState open(const QString& fileName);
    // The size when opened and the last modification, in seconds since the epoch.
    qint64 size() const { return size_; }
    qint64 modified() const { return modified_; }
    // Fills data with up to maxBytes: fewer only at the end of the file. 0 at the end, -1 on an
    // error (errorCode() tells which).
    qint64 read(char* data, qint64 maxBytes);
    int errorCode() const { return error_; }
    // True when the file's size or modification time (to the nanosecond) now differs from the
    // moment it was opened: another program wrote to it or cut it while it was read. A file
    // that cannot be looked at any more counts as changed.
    bool changedSinceOpen() const;

private:
    NativeHandle fd_ = -1;
    qint64 size_ = 0;
    qint64 modified_ = 0;
    qint64 modifiedNs_ = 0;
    int error_ = 0;
};

// A new file that takes the place of a target only when committed. It is made beside the target
// (so the final rename stays within one file system) under a hidden temporary name; until
// commit() succeeds the target is never touched, and a file that is not committed is removed.
// The first failing system call is remembered: every later write fails with it too, so a caller
// that misses one error still cannot commit a damaged file.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Makes the temporary file for target. An existing regular file at target lends its mode;
    // with ownerOnly the file is readable and writable by its owner alone (0600) from the moment
    // it is made, whatever the old file's mode, so a secret in it is never exposed.
    bool create(const QString& target, bool ownerOnly = false);
    bool write(const char* data, qint64 size);
    // Moves the write position (for headers filled in after the data).
    bool seek(qint64 position);
    qint64 position() const { return position_; }
    // The size of the file written so far.
    qint64 size() const { return size_; }
    // Flushes to disk, closes and renames over the target; a symbolic link at target is replaced
    // itself, never written through. Afterwards the rename is made durable too.
    bool commit();
    // Like commit(), but never replaces anything: Taken when an entry of that name exists (the
    // file then stays, flushed and closed, for another name); Failed discards it.
    enum class Claim { Done, Taken, Failed };
    Claim commitNew(const QString& target);
    // Removes the temporary file; the target stays as it was.
    void discard();
    // The first system error met, 0 when none.
    int errorCode() const { return error_; }
    QString temporaryName() const;

private:
    bool fail(int code);
    bool finishWriting();

    NativeHandle fd_ = -1;
    QByteArray folder_; // paths in the file system's spelling (UTF-8 on Windows)
    QByteArray target_;
    QByteArray temporary_;
    qint64 position_ = 0;
    qint64 size_ = 0;
    int error_ = 0;
    bool closed_ = false;
};

// Removes what killed writers left in folder (not below it): regular files of this user named
// exactly as a PendingFile names its temporary file for a target whose file name matches
// targetName (anchored), unless a running process holds one open (a save under way). Returns
// how many went.
int removePendingLeftovers(const QString& folder, const QRegularExpression& targetName);

// Renames from to to within one file system, never replacing: false with *error EEXIST when an
// entry named to exists (a link at to is not written through either).
bool renameNoReplace(const QString& from, const QString& to, int* error = nullptr);

// Makes a fresh folder inside folder, named namePrefix + six random characters, that only this
// user can enter (0700; on Windows an access list naming the user alone): what is written in it
// cannot be redirected by another user. Empty on failure (*error tells why).
QString makePrivateFolder(const QString& folder, const QString& namePrefix, int* error = nullptr);

} // namespace velmora::platform

#include "ZipSave.h"

#include "ParallelDeflate.h"
#include "RunFiles.h"
#include "core/io/FileRead.h"
#include "platform/StreamFile.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>

#include <minizip/zip.h>

namespace velmora::backup {

namespace {

using platform::InputFile;
using platform::PendingFile;

constexpr qint64 kZip32Limit = 0xFFFFFFFFLL;

// The container library writes through these into the pending file, so every write error is
// seen, the archive is synced before it takes its name, and nothing but the temporary file is
// ever opened.
voidpf openPending(voidpf opaque, const void*, int) {
    return opaque;
}

uLong readPending(voidpf, voidpf, void*, uLong) {
    return 0;
}

uLong writePending(voidpf, voidpf stream, const void* data, uLong size) {
    auto* file = static_cast<PendingFile*>(stream);
    return file->write(static_cast<const char*>(data), qint64(size)) ? size : 0;
}

ZPOS64_T tellPending(voidpf, voidpf stream) {
    return ZPOS64_T(static_cast<PendingFile*>(stream)->position());
}

long seekPending(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<PendingFile*>(stream);
    qint64 position = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        position += file->position();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        position += file->size();
    return file->seek(position) ? 0 : -1;
}

// Closing is the commit, done by the caller after the library is through.
int closePending(voidpf, voidpf) {
    return 0;
}

int errorPending(voidpf, voidpf stream) {
    return static_cast<PendingFile*>(stream)->errorCode();
}

zip_fileinfo entryInfo(qint64 modified) {
    zip_fileinfo info{};
    const QDateTime time = QDateTime::fromSecsSinceEpoch(modified).toLocalTime();
    const QDate date = time.date();
    // A ZIP entry holds local time from 1980 on.
    if (date.year() >= 1980) {
        info.tmz_date.tm_year = uInt(date.year());
        info.tmz_date.tm_mon = uInt(date.month() - 1);
        info.tmz_date.tm_mday = uInt(date.day());
        info.tmz_date.tm_hour = uInt(time.time().hour());
        info.tmz_date.tm_min = uInt(time.time().minute());
        info.tmz_date.tm_sec = uInt(time.time().second());
    } else {
        info.tmz_date.tm_year = 1980;
        info.tmz_date.tm_mday = 1;
    }
    return info;
}

ZipSaveResult failure(ZipSaveResult::Status status, const QString& error, qint64 bytesIn) {
    ZipSaveResult result;
    result.status = status;
    result.error = error;
    result.bytesIn = bytesIn;
    return result;
}

QString writeFailureText(const QString& targetZip, int errorCode) {
    return QStringLiteral("Не удалось записать архив %1: %2.")
        .arg(targetZip, platform::systemErrorText(errorCode));
}

} // namespace

bool needsZip64(qint64 sourceSize) {
    // Deflate enlarges data that does not compress by at most about 0.03 % plus a few bytes per
    // block; the margin covers that with room to spare.
    return sourceSize + sourceSize / 2048 + (1 << 20) >= kZip32Limit;
}

ZipSaveResult saveZip(const QString& sourceFile, const QString& targetZip,
                      const std::atomic<bool>& cancel, const ZipProgress& progress,
                      const ZipSaveOptions& options) {
    using Status = ZipSaveResult::Status;
    InputFile source;
    const platform::FileState state = source.open(sourceFile);
    if (state != platform::FileState::Read)
        return failure(Status::ReadFailed,
                       io::readFailureText(sourceFile, state, source.errorCode()), 0);
    const qint64 total = source.size();

    PendingFile archive;
    if (!archive.create(targetZip))
        return failure(Status::WriteFailed, writeFailureText(targetZip, archive.errorCode()), 0);

    zlib_filefunc64_def io{};
    io.zopen64_file = openPending;
    io.zread_file = readPending;
    io.zwrite_file = writePending;
    io.ztell64_file = tellPending;
    io.zseek64_file = seekPending;
    io.zclose_file = closePending;
    io.zerror_file = errorPending;
    io.opaque = &archive;
    const QByteArray nativeTarget = targetZip.toUtf8();
    zipFile zip = zipOpen2_64(nativeTarget.constData(), APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip)
        return failure(Status::WriteFailed, writeFailureText(targetZip, archive.errorCode()), 0);

    const QByteArray entryName = options.entryName.toUtf8();
    const bool plainName =
        std::all_of(entryName.begin(), entryName.end(), [](char c) { return uchar(c) < 0x80; });
    const bool zip64 = needsZip64(total);
    const zip_fileinfo info = entryInfo(source.modified());
    // Bit 11: the entry's name is UTF-8.
    const uLong flags = plainName ? 0 : 0x800;
    int rc =
        zipOpenNewFileInZip4_64(zip, entryName.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, options.level, 1, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags, zip64 ? 1 : 0);

    ParallelDeflate::Settings settings;
    settings.level = options.level;
    settings.threads = options.threads;
    if (options.blockSize > 0)
        settings.blockSize = options.blockSize;
    ParallelDeflate deflate(settings);
    ParallelDeflate::Outcome outcome = ParallelDeflate::Outcome::WriteFailed;
    if (rc == ZIP_OK) {
        if (progress)
            progress(0, total);
        // Progress at most about a thousand times, however big the file.
        const qint64 step = std::max<qint64>(total / 1000, 1);
        qint64 reported = 0;
        outcome =
            deflate.run([&](char* data, qint64 maxBytes) { return source.read(data, maxBytes); },
                        [&](const char* data, qint64 size) {
                            return zipWriteInFileInZip(zip, data, unsigned(size)) == ZIP_OK;
                        },
                        cancel,
                        [&](qint64 done) {
                            if (progress && (done - reported >= step || done >= total)) {
                                reported = done;
                                progress(done, std::max(total, done));
                            }
                        });
    }
    const qint64 bytesIn = deflate.bytesIn();
    if (outcome == ParallelDeflate::Outcome::Finished)
        rc = zipCloseFileInZipRaw64(zip, ZPOS64_T(bytesIn), uLong(deflate.crc()));
    const int closed = zipClose(zip, nullptr);

    switch (outcome) {
    case ParallelDeflate::Outcome::Finished:
        break;
    case ParallelDeflate::Outcome::Stopped:
        archive.discard();
        return failure(Status::Cancelled, {}, bytesIn);
    case ParallelDeflate::Outcome::ReadFailed:
        archive.discard();
        return failure(
            Status::ReadFailed,
            io::readFailureText(sourceFile, platform::FileState::Failed, source.errorCode()),
            bytesIn);
    case ParallelDeflate::Outcome::OutOfMemory:
        archive.discard();
        return failure(
            Status::WriteFailed,
            QStringLiteral("Не удалось сжать файл %1: недостаточно памяти.").arg(sourceFile),
            bytesIn);
    case ParallelDeflate::Outcome::WriteFailed:
        break;
    }
    // A database that another program wrote to or cut while it was read would be archived
    // half old, half new: such an archive is no copy of it. The file is compared after its last
    // read with the state it had when opened.
    const bool changed = outcome == ParallelDeflate::Outcome::Finished &&
                         (bytesIn != total || source.changedSinceOpen());
    if (changed || (!zip64 && (bytesIn >= kZip32Limit || deflate.bytesOut() >= kZip32Limit))) {
        archive.discard();
        return failure(Status::ReadFailed,
                       QStringLiteral("Файл %1 изменился во время сохранения.").arg(sourceFile),
                       bytesIn);
    }
    const auto writeFailed = [&] {
        const int code = archive.errorCode();
        archive.discard();
        return failure(Status::WriteFailed, writeFailureText(targetZip, code ? code : EIO),
                       bytesIn);
    };
    if (outcome != ParallelDeflate::Outcome::Finished || rc != ZIP_OK || closed != ZIP_OK)
        return writeFailed();
    QString taken = targetZip;
    if (options.replace) {
        if (!archive.commit())
            return writeFailed();
    } else {
        // An existing file of the name, whoever made it, stays: the archive takes the first free
        // numbered name, claimed in one step so that nothing made meanwhile is replaced either.
        PendingFile::Claim claim = PendingFile::Claim::Taken;
        for (int n = 1; n <= kMaxNumber && claim == PendingFile::Claim::Taken; ++n) {
            taken = NumberedName(targetZip, n);
            claim = archive.commitNew(taken);
        }
        if (claim != PendingFile::Claim::Done) {
            if (claim == PendingFile::Claim::Taken)
                return failure(Status::WriteFailed, writeFailureText(targetZip, EEXIST), bytesIn);
            return writeFailed();
        }
    }
    ZipSaveResult result;
    result.status = Status::Saved;
    result.bytesIn = bytesIn;
    result.bytesOut = archive.size();
    result.target = taken;
    result.crc = quint32(deflate.crc());
    return result;
}

} // namespace velmora::backup

/*
 * Tests a ZIP archive by unpacking each entry through minizip into a scratch buffer and throwing
 * the data away. verifyZip walks the archive's directory once; the first fault ends the walk
 * through damaged(), with the number of entries that passed before it. After the walk come the
 * checks on the archive as a whole: the directory ended properly, it held an entry, and the first
 * entry's CRC-32 is the one the caller expects.
 */
#include "core/backup/ZipVerify.h"

#include <QFile>

#include <minizip/unzip.h>

#include <memory>
#include <vector>

namespace velmora::backup {

namespace {

ZipCheck damaged(const QString& error, int entries) {
    ZipCheck c;
    c.status = ZipCheck::Damaged;
    c.error = error;
    c.entries = entries;
    return c;
}

} // namespace

ZipCheck verifyZip(const QString& archive, const std::atomic<bool>& cancel,
                   const quint32* expectedCrc) {
    const QByteArray path = QFile::encodeName(archive);
    unzFile zip = unzOpen64(path.constData());
    if (!zip)
        return damaged(QStringLiteral("архив не открывается как ZIP"), 0);
    // Closes the archive on each return below, so the error paths need not do it.
    const auto closer = std::unique_ptr<void, int (*)(unzFile)>(zip, unzClose);
    std::vector<char> buffer(1 << 20);
    int entries = 0;
    quint32 firstCrc = 0;
    int rc = unzGoToFirstFile(zip);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        // minizip is told of 511 of the 512 zeroed bytes, so a longer name is cut short but still
        // ends in NUL for the messages.
        char name[512] = {};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            return damaged(QStringLiteral("оглавление архива повреждено"), entries);
        if (entries == 0)
            firstCrc = quint32(info.crc);
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            return damaged(QStringLiteral("запись %1 не открывается").arg(QString::fromUtf8(name)),
                           entries);
        qint64 read = 0;
        // One pass reads at most 1 << 20 = 1048576 bytes, so a cancel request waits for one block,
        // not for a whole large entry.
        for (;;) {
            if (cancel) {
                unzCloseCurrentFile(zip);
                ZipCheck c;
                c.status = ZipCheck::Cancelled;
                return c;
            }
            const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
            if (n < 0) {
                unzCloseCurrentFile(zip);
                return damaged(QStringLiteral("данные записи %1 повреждены (ошибка %2)")
                                   .arg(QString::fromUtf8(name))
                                   .arg(n),
                               entries);
            }
            if (n == 0)
                break;
            read += n;
        }
        // minizip reports a CRC-32 mismatch only here, on closing an entry that was read to its
        // end, so this result must not be dropped.
        const int closed = unzCloseCurrentFile(zip);
        if (closed == UNZ_CRCERROR)
            return damaged(QStringLiteral("контрольная сумма записи %1 не совпадает")
                               .arg(QString::fromUtf8(name)),
                           entries);
        if (closed != UNZ_OK || quint64(read) != info.uncompressed_size)
            return damaged(
                QStringLiteral("запись %1 прочитана не полностью").arg(QString::fromUtf8(name)),
                entries);
        ++entries;
        rc = unzGoToNextFile(zip);
    }
    // The loop stops on any code but UNZ_OK; only the end-of-list code means that the directory
    // was walked completely.
    if (rc != UNZ_END_OF_LIST_OF_FILE)
        return damaged(QStringLiteral("оглавление архива повреждено"), entries);
    if (entries == 0)
        return damaged(QStringLiteral("в архиве нет файлов"), 0);
    if (expectedCrc && *expectedCrc != firstCrc)
        return damaged(QStringLiteral("контрольная сумма архива не совпадает с записанной при "
                                      "сохранении"),
                       entries);
    ZipCheck c;
    c.status = ZipCheck::Good;
    c.entries = entries;
    c.crc = firstCrc;
    return c;
}

} // namespace velmora::backup

#pragma once

#include <QString>

#include <atomic>

namespace velmora::backup {

// What reading an archive back found.
struct ZipCheck {
    enum Status { Good, Damaged, Cancelled };
    Status status = Damaged;
    QString error;   // why it is damaged, in Russian
    int entries = 0; // entries read
    quint32 crc = 0; // CRC-32 of the first entry as stored
    bool ok() const { return status == Good; }
};

// Reads every entry of a ZIP archive to its end and checks its CRC-32 against the one stored
// (as "unzip -t" does). An archive without entries is damaged. With expectedCrc given, the first
// entry must also carry that CRC-32 (the one the save computed), so another file put in the
// archive's place does not pass. Blocks; run it in a worker thread. cancel is polled between
// blocks.
ZipCheck verifyZip(const QString& archive, const std::atomic<bool>& cancel,
                   const quint32* expectedCrc = nullptr);

} // namespace velmora::backup

#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

namespace velmora::backup {

// Makes a whole raw Deflate stream (data, size bytes) continuable: clears the final-block bit of
// its last block and ends it with an empty stored block on a byte border. data must have room for
// size + 5 bytes. Returns the new size, or -1 when data is no complete raw Deflate stream.
qint64 continueDeflateStream(unsigned char* data, qint64 size);

// Compresses a stream into one raw Deflate stream (no zlib or gzip wrapper) on several threads.
// The input is cut into blocks that libdeflate compresses independently, each a whole Deflate
// stream of its own. libdeflate ends every stream with a final block, so every piece but the last
// is then made to continue: the final-block bit of its last block is cleared and an empty stored
// block ends it on a byte border, as a sync flush would. Joined in order the pieces form one valid
// stream. The CRC-32 of the input is computed on the way, block by block, and combined.
//
// A block is compressed without the data before it, so large blocks keep the loss small.
// Memory stays bounded: a fixed number of blocks is in flight whatever the input's size.
class ParallelDeflate {
public:
    struct Settings {
        int level = 6;   // compression level, 0 to 12 (6 is zlib's default)
        int threads = 0; // compressing threads; 0 means one per core
        // Input bytes per block; at least 32 KiB. Blocks this large make a stream no larger than
        // zlib's one stream at the same level, though each starts without the data before it.
        qint64 blockSize = 8 * 1024 * 1024;
        int blocksInFlight = 0; // 0 means one per thread and two more
    };
    enum class Outcome { Finished, Stopped, ReadFailed, WriteFailed, OutOfMemory };

    // Fills data with up to maxBytes, fewer only at the end; 0 at the end, -1 on an error.
    using Reader = std::function<qint64(char* data, qint64 maxBytes)>;
    // Takes the next piece of the compressed stream; false stops the run.
    using Writer = std::function<bool(const char* data, qint64 size)>;
    // The count of input bytes read so far, after each block.
    using Progress = std::function<void(qint64 bytesRead)>;

    explicit ParallelDeflate(const Settings& settings);
    ParallelDeflate()
        : ParallelDeflate(Settings{}) {}

    // Runs until the reader's end, a failure or stop (polled between blocks). Calls reader,
    // writer and progress on the calling thread only.
    Outcome run(const Reader& reader, const Writer& writer, const std::atomic<bool>& stop,
                const Progress& progress = {});

    quint32 crc() const { return crc_; }
    qint64 bytesIn() const { return bytesIn_; }
    qint64 bytesOut() const { return bytesOut_; }
    // The threads the run used.
    int threads() const;

private:
    Settings settings_;
    quint32 crc_ = 0;
    qint64 bytesIn_ = 0;
    qint64 bytesOut_ = 0;
};

} // namespace velmora::backup

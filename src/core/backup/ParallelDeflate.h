#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

namespace velmora::backup {

// Compresses a stream into one raw Deflate stream (no zlib or gzip wrapper) on several threads.
// The input is cut into blocks that are compressed independently, each primed with the 32 KiB
// before it as its dictionary, so matches reach across block borders as in a one-threaded run.
// Every block but the last ends on a byte border (a sync flush), the last one ends the stream;
// joined in order the pieces form one valid stream. The CRC-32 of the input is computed on the
// way, block by block, and combined.
//
// Memory stays bounded: a fixed number of blocks is in flight whatever the input's size.
class ParallelDeflate {
public:
    struct Settings {
        int level = 6;                 // zlib's compression level
        int threads = 0;               // compressing threads; 0 means one per core
        qint64 blockSize = 256 * 1024; // input bytes per block; at least 32 KiB
        int blocksInFlight = 0;        // 0 means two per thread and two more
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

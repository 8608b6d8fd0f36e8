#include "ParallelDeflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::backup {

namespace {

// The smallest block: below it the blocks' independence costs too much of the size.
constexpr qint64 kMinBlock = 32 * 1024;
// What continuing a stream adds at most: a byte for a stored block's header that does not fit
// into the last byte's padding, then the empty stored block's lengths.
constexpr qint64 kContinueBytes = 5;
// The output zlib decodes into while looking for the block borders; what it holds is not used.
constexpr qint64 kScratch = 64 * 1024;

// Walks a whole raw Deflate stream block by block with zlib (inflate stops after every block
// with Z_BLOCK) to find the bit where the final block's header starts and the bit where the
// stream ends. False when the data is no complete stream.
bool findFinalBlock(z_stream& zs, unsigned char* scratch, const unsigned char* data, qint64 size,
                    qint64* headerBit, qint64* endBit) {
    if (inflateReset(&zs) != Z_OK)
        return false;
    zs.next_in = const_cast<unsigned char*>(data);
    zs.avail_in = uInt(size);
    qint64 blockStart = 0; // the raw stream's first block starts at its first bit
    for (;;) {
        zs.next_out = scratch;
        zs.avail_out = uInt(kScratch);
        const int rc = inflate(&zs, Z_BLOCK);
        if (rc != Z_OK && rc != Z_STREAM_END)
            return false;
        // data_type: the unused bits of the last byte taken in (bits 0-2), "the block being
        // decoded is the final one" (64) and "stopped at a block border" (128).
        const qint64 bit = qint64(zs.next_in - data) * 8 - (zs.data_type & 7);
        if (zs.data_type & 128) {
            if (zs.data_type & 64) {
                *headerBit = blockStart;
                *endBit = bit;
                // libdeflate pads the last byte and adds nothing after it.
                return zs.avail_in == 0;
            }
            blockStart = bit;
        } else if (rc == Z_STREAM_END || (zs.avail_in == 0 && zs.avail_out > 0)) {
            return false; // the data ends inside a block
        }
    }
}

qint64 continueStream(z_stream& zs, unsigned char* scratch, unsigned char* data, qint64 size) {
    qint64 headerBit = 0;
    qint64 endBit = 0;
    if (!findFinalBlock(zs, scratch, data, size, &headerBit, &endBit))
        return -1;
    data[headerBit / 8] &= uchar(~(1u << (headerBit % 8)));
    const int usedBits = int(endBit % 8);
    if (usedBits != 0)
        data[size - 1] &= uchar((1u << usedBits) - 1); // padding bits of ours: zeros
    // The empty stored block's header is three zero bits; it fits into the last byte when that
    // has three bits of padding left, or else takes one byte more. Its lengths start at the next
    // byte border: LEN 0, NLEN its complement.
    const int freeBits = usedBits == 0 ? 0 : 8 - usedBits;
    if (freeBits < 3)
        data[size++] = 0;
    static constexpr unsigned char kEmptyStored[] = {0x00, 0x00, 0xff, 0xff};
    std::memcpy(data + size, kEmptyStored, sizeof kEmptyStored);
    return size + qint64(sizeof kEmptyStored);
}

struct ZStream {
    z_stream zs{};
    bool ready = false;
    ZStream() { ready = inflateInit2(&zs, -MAX_WBITS) == Z_OK; }
    ~ZStream() {
        if (ready)
            inflateEnd(&zs);
    }
    ZStream(const ZStream&) = delete;
    ZStream& operator=(const ZStream&) = delete;
};

struct Block {
    enum State { Free, Queued, Done, Failed };
    State state = Free;
    std::unique_ptr<unsigned char[]> input;
    qint64 length = 0;
    bool last = false;
    std::unique_ptr<unsigned char[]> output;
    qint64 outputCapacity = 0;
    qint64 outputLength = 0;
    quint32 crc = 0;
};

// The work shared by the reading thread and the compressing threads.
struct Pipeline {
    std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable blockDone;
    std::deque<Block*> queue;
    bool quit = false;
};

struct Worker {
    libdeflate_compressor* compressor = nullptr;
    ZStream inflater;
    std::unique_ptr<unsigned char[]> scratch;

    explicit Worker(int level)
        : compressor(libdeflate_alloc_compressor(level))
        , scratch(new (std::nothrow) unsigned char[size_t(kScratch)]) {}
    ~Worker() { libdeflate_free_compressor(compressor); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    bool ready() const { return compressor && inflater.ready && scratch; }
};

bool compressBlock(Worker& worker, Block& block) {
    const qint64 bound =
        qint64(libdeflate_deflate_compress_bound(worker.compressor, size_t(block.length))) +
        kContinueBytes;
    if (block.outputCapacity < bound) {
        block.output.reset(new (std::nothrow) unsigned char[size_t(bound)]);
        block.outputCapacity = block.output ? bound : 0;
        if (!block.output)
            return false;
    }
    const size_t written =
        libdeflate_deflate_compress(worker.compressor, block.input.get(), size_t(block.length),
                                    block.output.get(), size_t(bound - kContinueBytes));
    if (written == 0)
        return false;
    block.outputLength = qint64(written);
    if (!block.last) {
        block.outputLength = continueStream(worker.inflater.zs, worker.scratch.get(),
                                            block.output.get(), block.outputLength);
        if (block.outputLength < 0)
            return false;
    }
    block.crc = quint32(libdeflate_crc32(0, block.input.get(), size_t(block.length)));
    return true;
}

void compressLoop(Pipeline& pipeline, int level) {
    Worker worker(level);
    const bool ready = worker.ready();
    for (;;) {
        Block* block = nullptr;
        {
            std::unique_lock lock(pipeline.mutex);
            pipeline.workReady.wait(lock, [&] { return pipeline.quit || !pipeline.queue.empty(); });
            if (pipeline.quit)
                break;
            block = pipeline.queue.front();
            pipeline.queue.pop_front();
        }
        const bool ok = ready && compressBlock(worker, *block);
        {
            std::lock_guard lock(pipeline.mutex);
            block->state = ok ? Block::Done : Block::Failed;
        }
        pipeline.blockDone.notify_all();
    }
}

} // namespace

qint64 continueDeflateStream(unsigned char* data, qint64 size) {
    ZStream inflater;
    std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[size_t(kScratch)]);
    if (!inflater.ready || !scratch)
        return -1;
    return continueStream(inflater.zs, scratch.get(), data, size);
}

ParallelDeflate::ParallelDeflate(const Settings& settings)
    : settings_(settings) {
    settings_.blockSize = std::max(settings_.blockSize, kMinBlock);
    settings_.level = std::clamp(settings_.level, 0, 12);
}

int ParallelDeflate::threads() const {
    if (settings_.threads > 0)
        return settings_.threads;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

ParallelDeflate::Outcome ParallelDeflate::run(const Reader& reader, const Writer& writer,
                                              const std::atomic<bool>& stop,
                                              const Progress& progress) {
    crc_ = 0;
    bytesIn_ = bytesOut_ = 0;
    const int threadCount = threads();
    const int slots =
        std::max(1, settings_.blocksInFlight > 0 ? settings_.blocksInFlight : threadCount + 2);
    const qint64 blockSize = settings_.blockSize;

    std::vector<Block> blocks(static_cast<size_t>(slots));
    for (Block& block : blocks) {
        block.input.reset(new (std::nothrow) unsigned char[size_t(blockSize)]);
        if (!block.input)
            return Outcome::OutOfMemory;
    }

    Pipeline pipeline;
    std::vector<std::thread> workers;
    workers.reserve(size_t(threadCount));
    for (int i = 0; i < threadCount; ++i)
        workers.emplace_back(compressLoop, std::ref(pipeline), settings_.level);

    const auto slot = [&](qint64 n) -> Block& { return blocks[size_t(n % slots)]; };
    qint64 nextRead = 0;  // blocks handed to the compressors
    qint64 nextWrite = 0; // blocks passed on to the writer
    bool end = false;
    Outcome outcome = Outcome::Finished;

    for (;;) {
        // Pass on, in order, whatever is compressed.
        Block::State state = Block::Free;
        while (nextWrite < nextRead) {
            Block& block = slot(nextWrite);
            {
                std::lock_guard lock(pipeline.mutex);
                state = block.state;
            }
            if (state != Block::Done)
                break;
            if (!writer(reinterpret_cast<const char*>(block.output.get()), block.outputLength)) {
                outcome = Outcome::WriteFailed;
                break;
            }
            crc_ = quint32(crc32_combine(crc_, block.crc, z_off_t(block.length)));
            bytesOut_ += block.outputLength;
            block.state = Block::Free;
            ++nextWrite;
        }
        if (state == Block::Failed)
            outcome = Outcome::OutOfMemory;
        if (outcome != Outcome::Finished || (end && nextWrite == nextRead))
            break;

        if (!end && nextRead - nextWrite < slots) {
            if (stop.load()) {
                outcome = Outcome::Stopped;
                break;
            }
            Block& block = slot(nextRead);
            const qint64 got = reader(reinterpret_cast<char*>(block.input.get()), blockSize);
            if (got < 0) {
                outcome = Outcome::ReadFailed;
                break;
            }
            block.length = got;
            block.last = got < blockSize;
            end = block.last;
            bytesIn_ += got;
            {
                std::lock_guard lock(pipeline.mutex);
                block.state = Block::Queued;
                pipeline.queue.push_back(&block);
            }
            pipeline.workReady.notify_one();
            ++nextRead;
            if (progress)
                progress(bytesIn_);
            continue;
        }

        std::unique_lock lock(pipeline.mutex);
        pipeline.blockDone.wait(lock, [&] { return slot(nextWrite).state != Block::Queued; });
    }

    {
        std::lock_guard lock(pipeline.mutex);
        pipeline.queue.clear();
        pipeline.quit = true;
    }
    pipeline.workReady.notify_all();
    for (std::thread& worker : workers)
        worker.join();
    return outcome;
}

} // namespace velmora::backup

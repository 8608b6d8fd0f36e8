#include "ParallelDeflate.h"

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

// Deflate looks back at most this far: the whole dictionary a block needs.
constexpr qint64 kWindow = 32 * 1024;

struct Block {
    enum State { Free, Queued, Done, Failed };
    State state = Free;
    // The previous block's last kWindow bytes (dictionaryBytes of them), then this block's data.
    std::unique_ptr<unsigned char[]> input;
    qint64 dictionaryBytes = 0;
    qint64 length = 0;
    bool last = false;
    std::unique_ptr<unsigned char[]> output;
    qint64 outputCapacity = 0;
    qint64 outputLength = 0;
    quint32 crc = 0;

    const unsigned char* data() const { return input.get() + dictionaryBytes; }
};

// The work shared by the reading thread and the compressing threads.
struct Pipeline {
    std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable blockDone;
    std::deque<Block*> queue;
    bool quit = false;
};

bool growOutput(Block& block, qint64 capacity) {
    std::unique_ptr<unsigned char[]> bigger(new (std::nothrow) unsigned char[size_t(capacity)]);
    if (!bigger)
        return false;
    if (block.outputLength > 0)
        std::memcpy(bigger.get(), block.output.get(), size_t(block.outputLength));
    block.output = std::move(bigger);
    block.outputCapacity = capacity;
    return true;
}

// Compresses one block with a stream that was set up by deflateInit2 for raw Deflate.
bool compressBlock(z_stream& zs, Block& block) {
    if (deflateReset(&zs) != Z_OK)
        return false;
    if (block.dictionaryBytes > 0 &&
        deflateSetDictionary(&zs, block.input.get(), uInt(block.dictionaryBytes)) != Z_OK)
        return false;
    // A sync flush adds an empty stored block (5 bytes) to what deflateBound allows for.
    const qint64 bound = qint64(deflateBound(&zs, uLong(block.length))) + 16;
    if (block.outputCapacity < bound && !growOutput(block, bound))
        return false;
    block.outputLength = 0;
    zs.next_in = const_cast<unsigned char*>(block.data());
    zs.avail_in = uInt(block.length);
    const int flush = block.last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        zs.next_out = block.output.get() + block.outputLength;
        zs.avail_out = uInt(block.outputCapacity - block.outputLength);
        const int rc = deflate(&zs, flush);
        block.outputLength = block.outputCapacity - zs.avail_out;
        if (rc == Z_STREAM_ERROR)
            return false;
        if (block.last ? rc == Z_STREAM_END : zs.avail_out > 0)
            break;
        if (zs.avail_out == 0 && !growOutput(block, block.outputCapacity * 2))
            return false;
    }
    block.crc = quint32(crc32_z(0, block.data(), size_t(block.length)));
    return true;
}

void compressLoop(Pipeline& pipeline, int level) {
    z_stream zs{};
    const bool ready =
        deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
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
        const bool ok = ready && compressBlock(zs, *block);
        {
            std::lock_guard lock(pipeline.mutex);
            block->state = ok ? Block::Done : Block::Failed;
        }
        pipeline.blockDone.notify_all();
    }
    if (ready)
        deflateEnd(&zs);
}

} // namespace

ParallelDeflate::ParallelDeflate(const Settings& settings)
    : settings_(settings) {
    settings_.blockSize = std::max(settings_.blockSize, kWindow);
    settings_.level = std::clamp(settings_.level, 0, 9);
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
    // At least two slots: a block's dictionary is read from the slot before it.
    const int slots =
        std::max(2, settings_.blocksInFlight > 0 ? settings_.blocksInFlight : 2 * threadCount + 2);
    const qint64 blockSize = settings_.blockSize;

    std::vector<Block> blocks(static_cast<size_t>(slots));
    for (Block& block : blocks) {
        block.input.reset(new (std::nothrow) unsigned char[size_t(kWindow + blockSize)]);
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
            block.dictionaryBytes = 0;
            if (nextRead > 0) {
                // Every block before the last is full, so the one before holds a whole window.
                const Block& previous = slot(nextRead - 1);
                std::memcpy(block.input.get(), previous.data() + previous.length - kWindow,
                            size_t(kWindow));
                block.dictionaryBytes = kWindow;
            }
            const qint64 got = reader(
                reinterpret_cast<char*>(block.input.get()) + block.dictionaryBytes, blockSize);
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

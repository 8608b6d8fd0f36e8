// The block compressor: its pieces must join into one stream that inflates to the input.
#include "core/backup/ParallelDeflate.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstring>

using velmora::backup::ParallelDeflate;

namespace {

constexpr qint64 kKiB = 1024;

// Database-like bytes: repeated records with changing numbers, runs of zeros and some noise,
// so that matches cross block borders.
QByteArray sampleData(qint64 size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray data;
    data.reserve(size);
    int record = 0;
    while (data.size() < size) {
        switch (random.bounded(4)) {
        case 0:
            data += QByteArray("Контрагент ООО \"Ромашка\" ИНН 7701")
                        .append(QByteArray::number(++record));
            break;
        case 1:
            data += QByteArray(int(random.bounded(300)), '\0');
            break;
        case 2:
            for (int i = random.bounded(40); i > 0; --i)
                data += char(random.bounded(256));
            break;
        default:
            data += "00000000-0000-0000-0000-" + QByteArray::number(record * 7919, 16);
        }
    }
    data.truncate(size);
    return data;
}

QByteArray inflateRaw(const QByteArray& compressed, qint64 expectedSize, bool* ended) {
    z_stream zs{};
    EXPECT_EQ(inflateInit2(&zs, -MAX_WBITS), Z_OK);
    QByteArray out(expectedSize + 1, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = inflate(&zs, Z_FINISH);
    *ended = rc == Z_STREAM_END && zs.avail_in == 0;
    out.truncate(qsizetype(zs.total_out));
    inflateEnd(&zs);
    return out;
}

struct Compressed {
    ParallelDeflate::Outcome outcome;
    QByteArray compressed;
};

Compressed compress(ParallelDeflate& deflate, const QByteArray& input,
                    const std::atomic<bool>& stop = std::atomic<bool>(false)) {
    qint64 offset = 0;
    Compressed run;
    run.outcome = deflate.run(
        [&](char* data, qint64 maxBytes) {
            const qint64 n = std::min<qint64>(maxBytes, input.size() - offset);
            std::memcpy(data, input.constData() + offset, size_t(n));
            offset += n;
            return n;
        },
        [&](const char* data, qint64 size) {
            run.compressed.append(data, size);
            return true;
        },
        stop);
    return run;
}

struct Case {
    const char* name;
    qint64 size;
    qint64 blockSize;
    int threads;
    int blocksInFlight;
};

// Sizes around block borders and the dictionary's window, one to many threads, few and many
// blocks in flight.
const Case kCases[] = {
    {"empty", 0, 64 * kKiB, 2, 0},
    {"one byte", 1, 64 * kKiB, 2, 0},
    {"just under the window", 32 * kKiB - 1, 32 * kKiB, 3, 0},
    {"exactly one block", 64 * kKiB, 64 * kKiB, 2, 0},
    {"one block and a byte", 64 * kKiB + 1, 64 * kKiB, 2, 0},
    {"many blocks, one thread", 20 * 64 * kKiB + 777, 64 * kKiB, 1, 0},
    {"many blocks, four threads, two in flight", 20 * 32 * kKiB + 5, 32 * kKiB, 4, 2},
    {"default blocks", 3 * 256 * kKiB + 12345, 256 * kKiB, 0, 0},
};

TEST(ParallelDeflate, PiecesJoinIntoOneStreamThatInflatesToTheInput) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QByteArray input = sampleData(c.size, quint32(c.size));
        ParallelDeflate::Settings settings;
        settings.blockSize = c.blockSize;
        settings.threads = c.threads;
        settings.blocksInFlight = c.blocksInFlight;
        ParallelDeflate deflate(settings);
        const Compressed run = compress(deflate, input);
        ASSERT_EQ(run.outcome, ParallelDeflate::Outcome::Finished);
        bool ended = false;
        EXPECT_EQ(inflateRaw(run.compressed, c.size, &ended), input);
        EXPECT_TRUE(ended) << "the stream does not end where its data ends";
        const uLong crc =
            crc32_z(0, reinterpret_cast<const Bytef*>(input.constData()), size_t(input.size()));
        EXPECT_EQ(deflate.crc(), quint32(crc));
        EXPECT_EQ(deflate.bytesIn(), c.size);
        EXPECT_EQ(deflate.bytesOut(), run.compressed.size());
    }
}

// Priming each block with the window before it keeps the result close to one-threaded zlib.
TEST(ParallelDeflate, CompressesAlmostAsTightlyAsOneStream) {
    const QByteArray input = sampleData(4 * 1024 * kKiB, 7);
    uLongf oneStreamSize = compressBound(uLong(input.size()));
    QByteArray oneStream(qsizetype(oneStreamSize), '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(oneStream.data()), &oneStreamSize,
                        reinterpret_cast<const Bytef*>(input.constData()), uLong(input.size()), 6),
              Z_OK);
    ParallelDeflate deflate;
    const Compressed run = compress(deflate, input);
    ASSERT_EQ(run.outcome, ParallelDeflate::Outcome::Finished);
    EXPECT_LE(double(run.compressed.size()), double(oneStreamSize) * 1.01)
        << run.compressed.size() << " against " << oneStreamSize;
}

// Noise repeated: only the window before a block lets the block refer back to it instead of
// storing the noise again.
TEST(ParallelDeflate, MatchesReachAcrossBlockBorders) {
    QByteArray noise(16 * kKiB, '\0');
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32*>(noise.data()),
                                  noise.size() / sizeof(quint32));
    const QByteArray input = noise.repeated(64); // 1 MiB in 32 blocks
    ParallelDeflate::Settings settings;
    settings.blockSize = 32 * kKiB;
    ParallelDeflate deflate(settings);
    const Compressed run = compress(deflate, input);
    ASSERT_EQ(run.outcome, ParallelDeflate::Outcome::Finished);
    // The noise once, then references; without the window every block would hold it again.
    EXPECT_LT(run.compressed.size(), 24 * kKiB);
    bool ended = false;
    EXPECT_EQ(inflateRaw(run.compressed, input.size(), &ended), input);
}

TEST(ParallelDeflate, FailuresAndStopEndTheRun) {
    const QByteArray input = sampleData(40 * 32 * kKiB, 3);
    ParallelDeflate::Settings settings;
    settings.blockSize = 32 * kKiB;
    ParallelDeflate deflate(settings);
    const std::atomic<bool> noStop(false);

    // The writer refuses the third piece.
    int pieces = 0;
    qint64 offset = 0;
    const auto reader = [&](char* data, qint64 maxBytes) {
        const qint64 n = std::min<qint64>(maxBytes, input.size() - offset);
        std::memcpy(data, input.constData() + offset, size_t(n));
        offset += n;
        return n;
    };
    EXPECT_EQ(deflate.run(
                  reader, [&](const char*, qint64) { return ++pieces < 3; }, noStop),
              ParallelDeflate::Outcome::WriteFailed);
    EXPECT_EQ(pieces, 3);

    // The reader fails in the middle.
    int reads = 0;
    EXPECT_EQ(deflate.run([&](char*, qint64 maxBytes) { return ++reads < 5 ? maxBytes : -1; },
                          [](const char*, qint64) { return true; }, noStop),
              ParallelDeflate::Outcome::ReadFailed);
    EXPECT_EQ(reads, 5);

    // A stop raised after the second block: nothing more is read.
    std::atomic<bool> stop(false);
    offset = 0;
    qint64 lastRead = 0;
    EXPECT_EQ(deflate.run(
                  reader, [](const char*, qint64) { return true; }, stop,
                  [&](qint64 done) {
                      lastRead = done;
                      if (done >= 2 * 32 * kKiB)
                          stop = true;
                  }),
              ParallelDeflate::Outcome::Stopped);
    EXPECT_EQ(lastRead, 2 * 32 * kKiB);
    EXPECT_EQ(offset, 2 * 32 * kKiB);
}

} // namespace

// The block compressor: its pieces must join into one stream that inflates to the input.
#include "core/backup/ParallelDeflate.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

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
    {"just under the smallest block", 32 * kKiB - 1, 32 * kKiB, 3, 0},
    {"exactly one block", 64 * kKiB, 64 * kKiB, 2, 0},
    {"one block and a byte", 64 * kKiB + 1, 64 * kKiB, 2, 0},
    {"many blocks, one thread", 20 * 64 * kKiB + 777, 64 * kKiB, 1, 0},
    {"many blocks, four threads, two in flight", 20 * 32 * kKiB + 5, 32 * kKiB, 4, 2},
    {"default blocks", 3 * 1024 * kKiB + 12345, 1024 * kKiB, 0, 0},
    {"one block in flight", 5 * 32 * kKiB + 3, 32 * kKiB, 2, 1},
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

// Blocks of the default size, though compressed without the data before them, come out no
// larger than one zlib stream at the same level.
TEST(ParallelDeflate, CompressesAsTightlyAsOneZlibStream) {
    const QByteArray input = sampleData(2 * ParallelDeflate::Settings{}.blockSize + 99 * kKiB, 7);
    uLongf oneStreamSize = compressBound(uLong(input.size()));
    QByteArray oneStream(qsizetype(oneStreamSize), '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(oneStream.data()), &oneStreamSize,
                        reinterpret_cast<const Bytef*>(input.constData()), uLong(input.size()), 6),
              Z_OK);
    ParallelDeflate deflate;
    const Compressed run = compress(deflate, input);
    ASSERT_EQ(run.outcome, ParallelDeflate::Outcome::Finished);
    EXPECT_LE(double(run.compressed.size()), double(oneStreamSize))
        << run.compressed.size() << " against " << oneStreamSize;
}

// A whole stream as libdeflate makes it, with room for what continuing it adds.
QByteArray wholeStream(const QByteArray& input, int level = 6) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    EXPECT_NE(compressor, nullptr);
    const size_t bound = libdeflate_deflate_compress_bound(compressor, size_t(input.size()));
    QByteArray out(qsizetype(bound + 5), '\0');
    const size_t size = libdeflate_deflate_compress(compressor, input.constData(),
                                                    size_t(input.size()), out.data(), bound);
    libdeflate_free_compressor(compressor);
    EXPECT_GT(size, 0u);
    out.truncate(qsizetype(size));
    return out;
}

QByteArray continued(const QByteArray& input) {
    QByteArray stream = wholeStream(input);
    const qint64 size = stream.size();
    stream.resize(size + 5);
    const qint64 newSize =
        velmora::backup::continueDeflateStream(reinterpret_cast<uchar*>(stream.data()), size);
    EXPECT_GE(newSize, size) << "the stream was not recognised";
    stream.truncate(qsizetype(std::max<qint64>(newSize, 0)));
    return stream;
}

QByteArray noise(qint64 size, quint32 seed) {
    QByteArray data(size, '\0');
    QRandomGenerator random(seed);
    for (char& c : data)
        c = char(random.bounded(256));
    return data;
}

struct PieceKind {
    const char* name;
    QByteArray data;
};

// Pieces whose last block is of every kind libdeflate makes (stored, fixed and dynamic Huffman
// codes) and whose data ends at every bit of a byte: the tiny pieces end at different bits.
std::vector<PieceKind> pieceKinds() {
    std::vector<PieceKind> kinds = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("x")},
        {"noise: the final block is stored", noise(100 * kKiB, 1)},
        {"zeros", QByteArray(1024 * kKiB, '\0')},
        {"records", sampleData(700 * kKiB, 2)},
        {"records, then noise: several blocks", sampleData(300 * kKiB, 3) + noise(80 * kKiB, 4)},
        {"noise, then zeros", noise(40 * kKiB, 5) + QByteArray(200 * kKiB, '\0')},
    };
    for (int n = 2; n <= 12; ++n)
        kinds.push_back({"tiny", sampleData(n, quint32(n))});
    return kinds;
}

// Every kind of piece, continued, followed by every other and by a final whole stream, inflates
// to the data in order: the final-block bit is cleared and the next piece starts on a byte
// border whatever bit the piece ended at.
TEST(ParallelDeflate, ContinuedPiecesJoinIntoOneStream) {
    const std::vector<PieceKind> kinds = pieceKinds();
    std::vector<QByteArray> pieces;
    for (const PieceKind& kind : kinds)
        pieces.push_back(continued(kind.data));
    const QByteArray tail = sampleData(333, 9);
    const QByteArray finalPiece = wholeStream(tail);
    for (size_t i = 0; i < kinds.size(); ++i) {
        for (size_t j = 0; j < kinds.size(); ++j) {
            SCOPED_TRACE(std::string(kinds[i].name) + " + " + kinds[j].name + " (" +
                         std::to_string(kinds[i].data.size()) + " + " +
                         std::to_string(kinds[j].data.size()) + " bytes)");
            const QByteArray joined = pieces[i] + pieces[j] + finalPiece;
            const QByteArray expected = kinds[i].data + kinds[j].data + tail;
            bool ended = false;
            ASSERT_EQ(inflateRaw(joined, expected.size(), &ended), expected);
            ASSERT_TRUE(ended) << "the stream does not end where its data ends";
        }
    }
}

// Incompressible data is stored: the final block is a stored block, which ends on a byte border.
TEST(ParallelDeflate, NoiseIsStored) {
    const QByteArray data = noise(100 * kKiB, 1);
    EXPECT_GT(wholeStream(data).size(), data.size());
}

// What is not a complete stream is refused rather than patched at a guessed bit.
TEST(ParallelDeflate, IncompleteStreamsAreRefused) {
    const QByteArray whole = wholeStream(sampleData(200 * kKiB, 6));
    const std::vector<QByteArray> broken = {
        QByteArray(),
        whole.left(whole.size() / 2),
        whole.left(whole.size() - 1),
        whole + QByteArray("more"),
        QByteArray(64, '\xff'),
    };
    for (const QByteArray& data : broken) {
        QByteArray copy = data;
        copy.resize(data.size() + 5);
        EXPECT_EQ(velmora::backup::continueDeflateStream(reinterpret_cast<uchar*>(copy.data()),
                                                         data.size()),
                  -1)
            << data.size() << " bytes";
    }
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

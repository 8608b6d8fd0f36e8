/*
 * Writes a file of 4096-byte pages that imitates a database's mix of content: records, text,
 * sorted keys, noise and empty pages. The writer fills a chunk of pages in memory, draws a kind
 * for each page and hands it to the matching filler, then writes the chunk out. One random
 * generator and two running counters, for rows and keys, pass through all the pages, so the order
 * of the draws shapes the content and the same seed and size give the same file.
 */
#include "SyntheticDatabase.h"

#include <QFile>

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace velmora::bench {

namespace {

constexpr int kPage = 4096;

// splitmix64: fast and good enough for test data.
class Random {
public:
    explicit Random(quint64 seed)
        : state_(seed) {}
    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The result lies in 0 to n - 1; n must be positive.
    int below(int n) { return int(next() % quint64(n)); }

private:
    quint64 state_;
};

constexpr std::array<std::u16string_view, 40> kWords = {u"Контрагент",  u"Номенклатура",
                                                        u"ООО",         u"Ромашка",
                                                        u"Поставщик",   u"Покупатель",
                                                        u"Договор",     u"поставки",
                                                        u"Склад",       u"основной",
                                                        u"Товар",       u"Услуга",
                                                        u"Счет",        u"на",
                                                        u"оплату",      u"Реализация",
                                                        u"товаров",     u"и",
                                                        u"услуг",       u"Поступление",
                                                        u"Москва",      u"Санкт-Петербург",
                                                        u"Иванов",      u"Петров",
                                                        u"Сидорова",    u"Бухгалтерия",
                                                        u"НДС",         u"20%",
                                                        u"без",         u"руб.",
                                                        u"шт",          u"кг",
                                                        u"Заказ",       u"клиента",
                                                        u"Оплата",      u"от",
                                                        u"по",          u"счету",
                                                        u"Примечание:", u"Организация"};

// Needs 2 * maxChars writable bytes at the target. Text stops at whichever limit comes first, even
// inside a word, and the bytes after it keep their zeros.
void putText(unsigned char* at, int maxChars, Random& random, int words) {
    int used = 0;
    for (int w = 0; w < words && used < maxChars; ++w) {
        const std::u16string_view word = kWords[size_t(random.below(int(kWords.size())))];
        // The extra step at i == word.size() writes the space after the word.
        for (size_t i = 0; i <= word.size() && used < maxChars; ++i, ++used) {
            const char16_t c = i < word.size() ? word[i] : u' ';
            at[2 * used] = uchar(c & 0xFF);
            at[2 * used + 1] = uchar(c >> 8);
        }
    }
}

// Rows of a table: reference, date, amounts, a name, flags.
void tablePage(unsigned char* page, Random& random, quint64& row) {
    // After the 16-byte page header 31 records fit (16 + 31 * 128 = 3984); the last 112 bytes stay
    // zero.
    constexpr int kRecord = 128;
    const quint64 table = random.next() & 0xFF;
    for (int at = 16; at + kRecord <= kPage; at += kRecord, ++row) {
        unsigned char* r = page + at;
        const quint64 salt = random.next();
        std::memcpy(r, &salt, 6);
        r[6] = uchar(table);
        std::memcpy(r + 8, &row, 8);
        // Row 5030 gives 20240518: 5030 / 1000 % 12 * 100 is 500 and 5030 % 28 is 18.
        const quint32 date = 20240000 + quint32(row / 1000 % 12 * 100 + row % 28);
        std::memcpy(r + 16, &date, 4);
        const quint64 amount = random.next() % 10000000;
        std::memcpy(r + 24, &amount, 8);
        const quint64 quantity = random.next() % 100;
        std::memcpy(r + 32, &quantity, 8);
        // 40 characters take 80 bytes, offsets 40 to 119, so the name ends just before the flag at
        // 120.
        putText(r + 40, 40, random, 1 + random.below(3));
        r[120] = uchar(random.below(2));
    }
}

// Free text (comments, descriptions) in UTF-16.
void textPage(unsigned char* page, Random& random) {
    putText(page + 16, (kPage - 16) / 2, random, 1000);
}

// Sorted keys with page numbers.
void indexPage(unsigned char* page, Random& random, quint64& key) {
    // Entries of 24 bytes fill the page exactly: 170 * 24 = 4080. The last 4 bytes of each stay
    // zero.
    for (int at = 16; at + 24 <= kPage; at += 24) {
        // The step is 1 to 64, never 0, and the caller's counter is advanced, so keys keep rising
        // from one index page to the next.
        key += 1 + random.next() % 64;
        const quint64 high = key >> 20;
        std::memcpy(page + at, &high, 8);
        std::memcpy(page + at + 8, &key, 8);
        const quint32 target = quint32(random.next() % 65536);
        std::memcpy(page + at + 16, &target, 4);
    }
}

// Stored pictures and files: already compressed, so noise.
void blobPage(unsigned char* page, Random& random) {
    for (int at = 16; at + 8 <= kPage; at += 8) {
        const quint64 v = random.next();
        std::memcpy(page + at, &v, 8);
    }
}

} // namespace

// A false result can leave a partly written file behind.
bool writeSyntheticDatabase(const QString& fileName, qint64 bytes, quint64 seed) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Random random(seed);
    quint64 row = 1;
    quint64 key = 0;
    std::vector<unsigned char> chunk;
    constexpr int kPagesPerChunk = 256;
    for (qint64 done = 0; done < bytes;) {
        // Zeroing the whole 1 MiB chunk each time matters: the fillers leave gaps and free pages
        // write only their header, so old bytes would otherwise show through.
        chunk.assign(size_t(kPage) * kPagesPerChunk, 0);
        for (int p = 0; p < kPagesPerChunk; ++p) {
            unsigned char* page = chunk.data() + size_t(p) * kPage;
            const quint64 number = quint64(done / kPage + p);
            std::memcpy(page, &number, 8);
            // Out of 100 draws about 52 give table pages, 12 text, 12 index, 8 noise and 16 free
            // pages.
            const int kind = random.below(100);
            page[8] = uchar(kind);
            if (kind < 52)
                tablePage(page, random, row);
            else if (kind < 64)
                textPage(page, random);
            else if (kind < 76)
                indexPage(page, random, key);
            else if (kind < 84)
                blobPage(page, random);
            // the rest: free pages, zeros
        }
        // The last chunk is cut to the size asked for: for 1.5 MiB the second write takes 524,288
        // bytes, though all 256 pages were generated.
        const qint64 n = std::min<qint64>(qint64(chunk.size()), bytes - done);
        if (file.write(reinterpret_cast<const char*>(chunk.data()), n) != n)
            return false;
        done += n;
    }
    // Writes may still sit in QFile's buffer; flushing here lets a late failure reach the caller.
    return file.flush();
}

} // namespace velmora::bench

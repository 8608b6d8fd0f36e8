// Saving a database file into a ZIP archive: what other programs read back, and what is left
// behind when the save cannot finish.
#include "core/backup/ZipSave.h"
#include "support/FileSizeLimit.h"
#include "support/Sandbox.h"
#include "support/UnprivilegedUser.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using velmora::backup::saveZip;
using velmora::backup::ZipSaveResult;
using velmora::test::Sandbox;

namespace {

// Blocks smaller than the default, so that the cases around block borders stay small.
const qint64 kBlock = 256 * 1024;

// Only the block size differs from the defaults. The test over 4 GiB builds its own options
// instead, so that one runs with the default block size.
velmora::backup::ZipSaveOptions smallBlocks() {
    velmora::backup::ZipSaveOptions options;
    options.blockSize = kBlock;
    return options;
}
// This is plain text and no ZIP. The failure tests compare it byte for byte, so a save that
// truncated or partly rewrote the target would show at once.
const QByteArray kOldArchive = "an earlier archive";

// Hidden and system entries are listed too, so a temporary file with a leading dot or a stray pipe
// counts as a leftover. The tests compare the whole list with the one name they expect.
QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// The same size and seed give the same bytes, so a failure can be repeated. About one piece in
// three is a run of 0 to 499 zero bytes and the rest is short text, which gives Deflate both long
// runs and near repeats. Size 0 skips the loop and gives an empty array.
QByteArray sampleData(qint64 size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray data;
    data.reserve(size);
    while (data.size() < size) {
        if (random.bounded(3) == 0)
            data += QByteArray(int(random.bounded(500)), '\0');
        else
            data += "Номенклатура " + QByteArray::number(random.bounded(100)) + ";";
    }
    // The last piece usually overshoots. For size 1 a text piece alone is over 25 bytes long, and
    // the cut leaves exactly one. It may split a UTF-8 letter, which does no harm because the data
    // is only compared as bytes.
    data.truncate(size);
    return data;
}

// The defaults match no real entry (method and size are -1), so a view that was never filled
// cannot pass for a good archive. Check read before the other fields; error holds what Python
// wrote to stderr.
struct ArchiveView {
    bool read = false;
    QString error;
    int entries = 0;
    QString name;
    int method = -1;
    qint64 size = -1;
    QByteArray sha256; // of the entry's data, when asked for
};

// Python's zipfile reads the central directory (Zip64 included) and checks the CRC-32 while
// reading the data.
ArchiveView readWithPython(const QString& archive, bool withData) {
    // The script prints one value per line in the order the code below takes them: entry count,
    // name, method, size and, when asked, the hash. An archive with no entries makes infos[0]
    // raise, which ends Python with a non-zero exit code.
    static const char* script = R"(
import hashlib, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
infos = z.infolist()
print(len(infos)); i = infos[0]
print(i.filename); print(i.compress_type); print(i.file_size)
if sys.argv[2] == '1':
    h = hashlib.sha256()
    with z.open(i) as f:
        while True:
            b = f.read(1 << 20)
            if not b: break
            h.update(b)
    print(h.hexdigest())
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, archive, withData ? "1" : "0"});
    python.waitForFinished(300000);
    ArchiveView view;
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    // Stored before the early return, so that a caller whose read check fails can print Python's
    // traceback.
    view.error = QString::fromUtf8(python.readAllStandardError());
    // The line count also catches a Python that never started or is still running: empty output
    // splits into a single empty string, fewer than the four values needed.
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0 || lines.size() < 4)
        return view;
    view.read = true;
    view.entries = lines[0].toInt();
    view.name = lines[1];
    view.method = lines[2].toInt();
    view.size = lines[3].toLongLong();
    // The final line end adds an empty element, so four printed values already split into five.
    // The flag, not the count, tells whether the fifth one is a hash.
    if (withData && lines.size() > 4)
        view.sha256 = lines[4].toLatin1();
    return view;
}

// Info-ZIP's unzip tests every entry: headers, sizes and CRC-32.
bool unzipTests(const QString& archive, QString* output) {
    QProcess unzip;
    // Errors go into the same stream as normal output, so the caller's failure message shows both.
    unzip.setProcessChannelMode(QProcess::MergedChannels);
    unzip.start("unzip", {"-tq", archive});
    unzip.waitForFinished(300000);
    *output = QString::fromLocal8Bit(unzip.readAll());
    // Any non-zero exit code counts as a failure, and unzip uses one for mere warnings too.
    return unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
}

// toHex writes lower-case digits, as Python's hexdigest does, so the two can be compared directly.
QByteArray sha256Hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The plain way to save, for tests that neither cancel nor watch progress: the flag stays false
// and the progress callback is empty.
ZipSaveResult save(const QString& source, const QString& target) {
    const std::atomic<bool> noCancel(false);
    return saveZip(source, target, noCancel, {}, smallBlocks());
}

TEST(ZipSave, OtherProgramsReadBackTheOneEntryExactly) {
    struct Case {
        const char* name;
        qint64 size;
    };
    // The sizes sit on both sides of a block border: 262144 bytes fill one block exactly, 262145
    // need a second block for a single byte, and 1311719 end in a short sixth block. The empty
    // file has to give a valid entry as well.
    const Case cases[] = {
        {"empty", 0},
        {"one byte", 1},
        {"exactly one block", kBlock},
        {"one block and a byte", kBlock + 1},
        {"several blocks", 5 * kBlock + 999},
    };
    Sandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray data = sampleData(c.size, quint32(c.size));
        const QString source = sandbox.writeFile("base/1Cv8.1CD", data);
        // Each size gets its own folder, such as out/262144, so the leftovers check at the end of
        // a case sees only what that case wrote. The source file is rewritten in place.
        const QString folder = sandbox.makeDir(QStringLiteral("out/%1").arg(c.size));
        const QString target = folder + "/arc83.zip";
        const ZipSaveResult result = save(source, target);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_TRUE(result.error.isEmpty());
        EXPECT_EQ(result.bytesIn, c.size);
        // bytesOut is the size of the whole archive on disk, headers and central directory
        // included, and not just the compressed data.
        EXPECT_EQ(result.bytesOut, QFileInfo(target).size());

        const ArchiveView view = readWithPython(target, true);
        ASSERT_TRUE(view.read) << view.error.toStdString();
        EXPECT_EQ(view.entries, 1);
        // The entry carries the source's file name without its folder, and is independent of the
        // archive's own name, arc83.zip.
        EXPECT_EQ(view.name, "1Cv8.1CD");
        EXPECT_EQ(view.method, 8) << "not Deflate";
        EXPECT_EQ(view.size, c.size);
        EXPECT_EQ(view.sha256, sha256Hex(data));
        QString output;
        EXPECT_TRUE(unzipTests(target, &output)) << output.toStdString();
        EXPECT_EQ(leftovers(folder), QStringList{"arc83.zip"});
    }
}

TEST(ZipSave, ReplacesAnEarlierArchiveAndReportsRealProgress) {
    Sandbox sandbox;
    const QByteArray data = sampleData(3 * kBlock + 10, 5);
    const QString source = sandbox.writeFile("base/1Cv8.1CD", data);
    const QString target = sandbox.writeFile("out/arc.zip", kOldArchive);
    std::vector<std::pair<qint64, qint64>> calls;
    const std::atomic<bool> noCancel(false);
    const ZipSaveResult result = saveZip(
        source, target, noCancel,
        [&](qint64 done, qint64 total) { calls.emplace_back(done, total); }, smallBlocks());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(readWithPython(target, true).sha256, sha256Hex(data));
    // At least three calls mean that something was reported between the start and the end, not
    // just 0 and the total.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), std::make_pair(qint64(0), qint64(data.size())));
    EXPECT_EQ(calls.back(), std::make_pair(qint64(data.size()), qint64(data.size())));
    // The comparison is strict: repeating a value, even the total at the end, fails the test.
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_GT(calls[i].first, calls[i - 1].first);
    EXPECT_EQ(leftovers(sandbox.path("out")), QStringList{"arc.zip"});
}

TEST(ZipSave, CancelLeavesNothingBehindAndKeepsTheEarlierArchive) {
    Sandbox sandbox;
    const QString source = sandbox.writeFile("base/1Cv8.1CD", sampleData(20 * kBlock, 9));
    const QString target = sandbox.writeFile("out/arc.zip", kOldArchive);
    std::atomic<bool> cancel(false);
    qint64 lastDone = 0;
    // The flag is raised from inside the progress callback, so the cancel falls in the middle of
    // the work: after 2 of 20 blocks, 524288 of 5242880 bytes.
    const ZipSaveResult result = saveZip(
        source, target, cancel,
        [&](qint64 done, qint64) {
            lastDone = done;
            if (done >= 2 * kBlock)
                cancel = true;
        },
        smallBlocks());
    EXPECT_EQ(result.status, ZipSaveResult::Cancelled);
    // A cancel is the caller's wish and not an error, so it has a status of its own and no text.
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // The test does not fix the block at which the save stops, only that it never reports the
    // whole file as done.
    EXPECT_LT(lastDone, 20 * kBlock) << "the save read on after the cancel";
    EXPECT_EQ(sandbox.readFile("out/arc.zip"), kOldArchive);
    EXPECT_EQ(leftovers(sandbox.path("out")), QStringList{"arc.zip"});
}

// Another program writes to the database or cuts it while the save reads it.
class ChangedDuringSave : public ::testing::TestWithParam<const char*> {};

TEST_P(ChangedDuringSave, FailsAndKeepsTheEarlierArchive) {
    Sandbox sandbox;
    const QString source = sandbox.writeFile("base/1Cv8.1CD", sampleData(6 * kBlock, 3));
    const QString target = sandbox.writeFile("out/arc.zip", kOldArchive);
    const std::string change = GetParam();
    bool changed = false;
    const std::atomic<bool> noCancel(false);
    const ZipSaveResult result = saveZip(
        source, target, noCancel,
        [&](qint64 done, qint64) {
            // The change is made once, at the first call that reports a full block. Part of the
            // six blocks has been read by then, so the change falls inside the save and not before
            // it.
            if (changed || done < kBlock)
                return;
            changed = true;
            QFile file(source);
            if (change == "grows") {
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write(QByteArray(100, 'n'));
            } else if (change == "shrinks") {
                // Four of the six blocks vanish, so the file ends before the size it had at the
                // start.
                ASSERT_TRUE(file.resize(2 * kBlock));
            } else { // the same size, only the modification time tells
                // ReadWrite keeps the contents, and setFileTime needs an open file. The time lies
                // far in the past, so it differs from that of the file just written however coarse
                // the file system's clock is.
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(978307200),
                                             QFileDevice::FileModificationTime));
            }
        },
        smallBlocks());
    // A failed ASSERT inside the callback leaves only the callback. This check also makes sure
    // that the change was tried at all; otherwise the test would judge an undisturbed save.
    ASSERT_TRUE(changed);
    EXPECT_EQ(result.status, ZipSaveResult::ReadFailed);
    EXPECT_EQ(result.error, QString("Файл %1 изменился во время сохранения.").arg(source));
    EXPECT_EQ(sandbox.readFile("out/arc.zip"), kOldArchive);
    EXPECT_EQ(leftovers(sandbox.path("out")), QStringList{"arc.zip"});
}

// The names choose the branch in the callback, and any name other than the first two takes the
// last branch. A new kind of change needs its own branch there.
INSTANTIATE_TEST_SUITE_P(Changes, ChangedDuringSave,
                         ::testing::Values("grows", "shrinks", "touched"));

#ifndef Q_OS_WIN // mode bits, pipes and another user are Linux's
TEST(ZipSave, AnUnreadableSourceIsReportedAndTheEarlierArchiveKept) {
    Sandbox sandbox;
    const QString base = sandbox.makeDir("base");
    sandbox.writeFile("base/locked.1CD", "secret");
    ::chmod(QFile::encodeName(base + "/locked.1CD").constData(), 0);
    sandbox.makeDir("base/folder.1CD");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. A save
    // that simply opened it would hang instead of reporting an error.
    ASSERT_EQ(::mkfifo(QFile::encodeName(base + "/pipe.1CD").constData(), 0666), 0);
    const QString out = sandbox.makeDir("out");
    sandbox.writeFile("out/arc.zip", kOldArchive);
    velmora::test::UnprivilegedUser::open(sandbox.root(), base);
    // The target folder and the earlier archive are opened to everyone, so a refusal can only come
    // from the source.
    velmora::test::UnprivilegedUser::open(sandbox.root(), out);
    ::chmod(QFile::encodeName(out).constData(), 0777);
    ::chmod(QFile::encodeName(out + "/arc.zip").constData(), 0666);

    const struct {
        const char* file;
        QString error;
    } cases[] = {
        {"missing.1CD", "Файл %1 не найден."},
        {"locked.1CD", "Не удалось прочитать файл %1: нет прав доступа."},
        {"folder.1CD", "Файл %1 не прочитан: на его месте находится каталог."},
        {"pipe.1CD", "Файл %1 не прочитан: это не обычный файл."},
    };
    // Mode bits do not stop root, so the saves run while this object lives. It is created after
    // the files and their modes are in place, and missing.1CD is left out on purpose.
    const velmora::test::UnprivilegedUser nobody;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = base + '/' + c.file;
        const ZipSaveResult result = save(source, out + "/arc.zip");
        EXPECT_EQ(result.status, ZipSaveResult::ReadFailed);
        EXPECT_EQ(result.error, c.error.arg(source));
        EXPECT_EQ(sandbox.readFile("out/arc.zip"), kOldArchive);
        EXPECT_EQ(leftovers(out), QStringList{"arc.zip"});
    }
}
#endif

#ifndef Q_OS_WIN // mode bits, pipes and another user are Linux's
TEST(ZipSave, AnUnwritableTargetIsReportedAndTheEarlierArchiveKept) {
    Sandbox sandbox;
    const QString source = sandbox.writeFile("base/1Cv8.1CD", sampleData(2 * kBlock, 1));
    const QString readOnly = sandbox.makeDir("readonly");
    sandbox.writeFile("readonly/arc.zip", kOldArchive);
    const QString folderInPlace = sandbox.makeDir("out/arc.zip");
    // The folder standing in the archive's place is not empty, so a save that cleared it away to
    // make room would be noticed by the loss of this file.
    sandbox.writeFile("out/arc.zip/inside", "kept");
    for (const QString& folder : {sandbox.path("base"), readOnly, sandbox.path("out")})
        velmora::test::UnprivilegedUser::open(sandbox.root(), folder);
    ::chmod(QFile::encodeName(readOnly).constData(), 0555);
    ::chmod(QFile::encodeName(source).constData(), 0644);
    ::chmod(QFile::encodeName(sandbox.path("out")).constData(), 0777);
    ::chmod(QFile::encodeName(folderInPlace).constData(), 0777);

    const velmora::test::UnprivilegedUser nobody;
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores the folder's mode bits and the switch to nobody failed";

    // Mode 0555 lets the folder be read but allows no file to be created, renamed or removed in
    // it.
    ZipSaveResult result = save(source, readOnly + "/arc.zip");
    EXPECT_EQ(result.status, ZipSaveResult::WriteFailed);
    EXPECT_EQ(result.error, QStringLiteral("Не удалось записать архив %1: нет прав доступа.")
                                .arg(readOnly + "/arc.zip"));
    EXPECT_EQ(sandbox.readFile("readonly/arc.zip"), kOldArchive);
    EXPECT_EQ(leftovers(readOnly), QStringList{"arc.zip"});

    // Here the parent folder is writable, so the directory at the target path is the only
    // obstacle, and the message has to name that reason and not missing rights.
    result = save(source, folderInPlace);
    EXPECT_EQ(result.status, ZipSaveResult::WriteFailed);
    EXPECT_EQ(result.error,
              QStringLiteral("Не удалось записать архив %1: на этом месте находится каталог.")
                  .arg(folderInPlace));
    EXPECT_EQ(sandbox.readFile("out/arc.zip/inside"), "kept");
    EXPECT_EQ(leftovers(sandbox.path("out")), QStringList{"arc.zip"});
}
#endif

#ifndef Q_OS_WIN // a full disk is played by Linux's file size limit
// A full disk, played by a file size limit in a child process. The child's exit code says what
// the save answered.
int saveUnderSizeLimit(const QString& source, const QString& target, long long limit,
                       QString* errorOut) {
    const velmora::test::ChildAnswer answer =
        velmora::test::runWithFileSizeLimit(limit, [&](QString* error) {
            const ZipSaveResult result = save(source, target);
            *error = result.error;
            // The status has to cross the process border as a number: 0 is success, 1 a write
            // failure and 2 anything else, such as a read failure, so a wrong kind of failure does
            // not pass for a full disk.
            return result.ok() ? 0 : result.status == ZipSaveResult::WriteFailed ? 1 : 2;
        });
    *errorOut = answer.text;
    return answer.exitCode;
}

TEST(ZipSave, AFullDiskIsReportedAndTheEarlierArchiveKept) {
    Sandbox sandbox;
    // Noise does not compress, so the archive outgrows the limit.
    QByteArray noise(2 * 1024 * 1024, '\0');
    // The seed is fixed, so the noise is the same in each run. The 2097152 bytes are filled as
    // 524288 four-byte words.
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(noise.data()),
                                   noise.size() / sizeof(quint32));
    const QString source = sandbox.writeFile("base/1Cv8.1CD", noise);
    const QString target = sandbox.writeFile("out/arc.zip", kOldArchive);
    QString error;
    // About 2 MiB of archive meets a limit of 256 KiB, so writing breaks off part of the way
    // through.
    EXPECT_EQ(saveUnderSizeLimit(source, target, 256 * 1024, &error), 1)
        << "the save did not fail as a write failure";
    EXPECT_EQ(error, QStringLiteral("Не удалось записать архив %1: превышен допустимый размер "
                                    "файла.")
                         .arg(target));
    EXPECT_EQ(sandbox.readFile("out/arc.zip"), kOldArchive);
    EXPECT_EQ(leftovers(sandbox.path("out")), QStringList{"arc.zip"});
    // Within a limit the archive fits in, the same save goes through.
    EXPECT_EQ(saveUnderSizeLimit(source, target, 4 * 1024 * 1024, &error), 0)
        << error.toStdString();
    // The limit held only in the child process; the parent reads the archive the child left, which
    // has now replaced the earlier one.
    EXPECT_EQ(readWithPython(target, true).sha256, sha256Hex(noise));
}
#endif

TEST(ZipSave, Zip64OnlyWhereTheSizesCouldOverflow) {
    // The largest value a 32-bit size field can hold, which ZIP also uses as the mark for "see the
    // Zip64 field". A file of exactly this size therefore needs Zip64 already. The cases leave
    // open where between 8 MiB and 1 MiB below it the switch happens.
    const qint64 limit = 0xFFFFFFFFLL;
    const struct {
        qint64 size;
        bool zip64;
    } cases[] = {
        {0, false},
        {1LL << 30, false},
        {limit - (8 << 20), false},
        {limit - (1 << 20), true}, // might not fit once Deflate has enlarged noise
        {limit, true},
        {5LL << 30, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::backup::needsZip64(c.size), c.zip64) << c.size;
}

// Over 4 GiB the sizes only fit in Zip64 fields. A sparse file costs no disk, and compression
// level 1 keeps the test short: the level changes nothing in the container. In memory (tmpfs)
// the file's holes read as fast as memory; on a disk every hole is first zeroed in the page cache.
TEST(ZipSave, AFileOverFourGigabytesIsSavedWithZip64) {
    Sandbox sandbox;
    // This is 4294967296 + 786432 + 17 = 4295753745 bytes. Cut to 32 bits it would read 786449, so
    // a lost high half cannot go unnoticed in the size checks.
    const qint64 size = (4LL << 30) + 3 * kBlock + 17;
    const QByteArray head = "начало", tail = "tail.";
    QTemporaryDir inMemory(QStringLiteral("/dev/shm/velmora-zip64-XXXXXX"));
    const QString source =
        inMemory.isValid() ? inMemory.filePath("1Cv8.1CD") : sandbox.makeDir("base") + "/1Cv8.1CD";
    {
        // The inner block closes the file, and so flushes the tail, before its size is checked and
        // the save reads it. Growing it with resize leaves a hole between head and tail.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head);
        ASSERT_TRUE(file.resize(size));
        ASSERT_TRUE(file.seek(size - tail.size()));
        file.write(tail);
    }
    ASSERT_EQ(QFileInfo(source).size(), size);
    const QString target = sandbox.path("out/arc.zip");
    sandbox.makeDir("out");
    velmora::backup::ZipSaveOptions options;
    options.level = 1;
    const std::atomic<bool> noCancel(false);
    const ZipSaveResult result = saveZip(source, target, noCancel, {}, options);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.bytesIn, size);

    // Python reads the central directory's Zip64 field and checks the CRC-32 over all the data;
    // the local header's Zip64 field is read by hand.
    static const char* script = R"(
import struct, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
i = z.infolist()[0]
print(len(z.infolist())); print(i.filename); print(i.compress_type); print(i.file_size)
first = b''; last = b''; count = 0
with z.open(i) as f:
    while True:
        b = f.read(1 << 24)
        if not b: break
        if not first: first = b[:16]
        last = (last + b)[-16:]; count += len(b)
print(count); print(first.hex()); print(last.hex())
f = open(sys.argv[1], 'rb'); f.seek(i.header_offset)
sig, _, _, _, _, _, _, cs, us, nl, xl = struct.unpack('<IHHHHHIIIHH', f.read(30))
f.read(nl); extra = f.read(xl)
tag, length, us64, cs64 = struct.unpack('<HHQQ', extra[:20])
print(hex(cs), hex(us), tag, us64, cs64 == i.compress_size)
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, target});
    python.waitForFinished(300000);
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The script prints eight lines: entry count, name, method, declared size, bytes really read,
    // the first and the last 16 bytes in hex, and the local header's fields.
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "1Cv8.1CD");
    EXPECT_EQ(lines[2], "8");
    EXPECT_EQ(lines[3].toLongLong(), size);
    EXPECT_EQ(lines[4].toLongLong(), size);
    // The head takes 12 bytes in UTF-8 and the tail 5, so both fit in the 16-byte samples; the
    // rest of each sample is zeros from the hole.
    EXPECT_TRUE(lines[5].toLatin1().startsWith(head.toHex())) << lines[5].toStdString();
    EXPECT_TRUE(lines[6].toLatin1().endsWith(tail.toHex())) << lines[6].toStdString();
    // Both 32-bit sizes hold the Zip64 mark. The extra field with tag 1 gives the real size, and
    // its compressed size agrees with the central directory's.
    EXPECT_EQ(lines[7], QStringLiteral("0xffffffff 0xffffffff 1 %1 True").arg(size));
}

} // namespace

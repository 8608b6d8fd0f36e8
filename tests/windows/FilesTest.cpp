// The file services of the Windows build against the real Windows API (run under Wine).

#include "platform/FileAccess.h"
#include "platform/FileLock.h"
#include "platform/FileTree.h"
#include "platform/FolderHandle.h"
#include "platform/RuntimeFolder.h"
#include "platform/StreamFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

namespace {

using namespace velmora::platform;

// For direct Win32 calls, which take UTF-16 text; Qt's forward slashes are turned into backslashes
// on the way.
std::wstring wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// The byte form of a path, for the calls below that take a QByteArray instead of a QString.
QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison with
// the expected content fails visibly.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Holds a file open as a running program would: for its content, sharing nothing (or reading
// only).
class HeldOpen {
public:
    // share lists what others may still do while the handle is open: FILE_SHARE_READ alone bars
    // them from writing and deleting. OPEN_EXISTING creates nothing, so a wrong path leaves an
    // invalid handle, which the tests check through valid() before they rely on the hold.
    HeldOpen(const QString& path, DWORD share)
        : handle_(::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    // A copy would close the same handle a second time.
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// Gives each test a temporary folder of its own, since GoogleTest builds a new fixture object per
// test. The helpers take names relative to that folder and return full paths, and the same file
// names can be used again in other tests.
class FilesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& relative) const { return dir_.path() + '/' + relative; }

    QString write(const QString& relative, const QByteArray& bytes) const {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile file(p);
        // EXPECT and not ASSERT, because the fatal form returns without a value and compiles only
        // in a void function. The file is closed when the helper returns, so the bytes are written
        // out before the caller uses the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(p);
        file.write(bytes);
        return p;
    }

    QString folder(const QString& relative) const {
        const QString p = path(relative);
        EXPECT_TRUE(QDir().mkpath(p));
        return p;
    }

    // A symbolic link to a folder, as an unprivileged user may make one; false where the
    // system refuses links or reports one made that does not lead to its target (Wine 8
    // reports success and leaves nothing in the place).
    static bool linkFolder(const QString& link, const QString& target) {
        return ::CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(),
                                     SYMBOLIC_LINK_FLAG_DIRECTORY |
                                         SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
               QFileInfo(link).isDir();
    }

    // Names in a folder that look like a pending file's temporary one.
    QStringList temporaries(const QString& relative = {}) const {
        // Hidden is asked for so that a temporary file carrying the hidden attribute is not
        // overlooked, which would let the checks for an empty list pass wrongly.
        return QDir(path(relative))
            .entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir_;
};

// ---- reading ----

TEST_F(FilesTest, ReadsARegularFileAndRefusesWhatIsNone) {
    const QString file = write("data.txt", "0123456789");
    const QString folderPath = folder("sub");
    // The limits sit on both sides of the ten bytes: with 10 nothing is cut and truncated stays
    // false, with 4 the result is "0123" and truncated is true, while the state is Read in both.
    // NUL names a device in whatever folder it is looked up, so it needs no file.
    struct Case {
        const char* what;
        QString name;
        qint64 maxBytes;
        FileState state;
        QByteArray bytes;
        bool truncated;
    } cases[] = {
        {"whole file", file, 100, FileState::Read, "0123456789", false},
        {"exactly its size", file, 10, FileState::Read, "0123456789", false},
        {"cut short", file, 4, FileState::Read, "0123", true},
        {"a folder", folderPath, 100, FileState::Folder, {}, false},
        {"missing", path("nothing.txt"), 100, FileState::Missing, {}, false},
        {"missing folder on the way", path("none/nothing.txt"), 100, FileState::Missing, {}, false},
        {"a device", QStringLiteral("NUL"), 100, FileState::NotRegular, {}, false},
    };
    for (const Case& c : cases) {
        const RawFile r = readRegularFile(c.name, c.maxBytes);
        EXPECT_EQ(r.state, c.state) << c.what;
        EXPECT_EQ(r.bytes, c.bytes) << c.what;
        EXPECT_EQ(r.truncated, c.truncated) << c.what;
    }
}

TEST_F(FilesTest, ANamedPipeIsRefusedWithoutWaitingForIt) {
    // The process ID keeps two runs at the same time from meeting on one pipe name.
    const QString name =
        QStringLiteral("\\\\.\\pipe\\velmora-files-%1").arg(::GetCurrentProcessId());
    // A server that never answers, with an instance for each of the two opens below: reading
    // it would wait for ever.
    HANDLE servers[2];
    for (HANDLE& server : servers) {
        // The 2 is the largest number of instances of this pipe; a further CreateNamedPipeW call
        // with the same name would fail, so it has to match the size of the array.
        server = ::CreateNamedPipeW(name.toStdWString().c_str(), PIPE_ACCESS_DUPLEX,
                                    PIPE_TYPE_BYTE | PIPE_WAIT, 2, 512, 512, 0, nullptr);
        ASSERT_NE(server, INVALID_HANDLE_VALUE);
    }
    EXPECT_EQ(readRegularFile(name, 100).state, FileState::NotRegular);
    InputFile input;
    EXPECT_EQ(input.open(name), FileState::NotRegular);
    for (HANDLE server : servers)
        ::CloseHandle(server);
}

TEST_F(FilesTest, InputFileReadsInPiecesAndSeesAChange) {
    // 10 bytes repeated 1000 times make 10000, more than three times the 3000-byte buffer below,
    // so the content cannot arrive in one read. With full reads the pieces are 3000, 3000, 3000
    // and 1000 bytes, followed by 0 for the end.
    const QByteArray bytes = QByteArray("abcdefghij").repeated(1000);
    const QString file = write("big.bin", bytes);
    InputFile input;
    ASSERT_EQ(input.open(file), FileState::Read);
    EXPECT_EQ(input.size(), bytes.size());
    EXPECT_GT(input.modified(), 1500000000);
    EXPECT_FALSE(input.changedSinceOpen());
    QByteArray got;
    char piece[3000];
    for (;;) {
        const qint64 n = input.read(piece, sizeof piece);
        // A negative count is a failure and must stop the test here, before it is used as a
        // length.
        ASSERT_GE(n, 0);
        if (n == 0)
            break;
        got.append(piece, n);
    }
    EXPECT_EQ(got, bytes);
    {
        // The input still has the file open, so this also shows that it lets others write
        // meanwhile. The inner block closes the appending file, which brings its buffered bytes to
        // the disk before the check: the file grows from 10000 to 10004 bytes.
        QFile append(file);
        ASSERT_TRUE(append.open(QIODevice::Append));
        append.write("more");
    }
    EXPECT_TRUE(input.changedSinceOpen());

    InputFile onFolder;
    EXPECT_EQ(onFolder.open(dir_.path()), FileState::Folder);
    InputFile onMissing;
    EXPECT_EQ(onMissing.open(path("missing")), FileState::Missing);
}

// ---- writing ----

TEST_F(FilesTest, ReplaceWritesTheNewContentAndLeavesNoTemporaryFile) {
    const QString file = write("settings.ini", "old");
    int error = -1;
    ASSERT_TRUE(replaceFileContent(file, "new content", &error));
    EXPECT_EQ(contentOf(file), "new content");
    // There is no file of this name yet, so replacing has to work as creating too.
    ASSERT_TRUE(replaceFileContent(path("fresh.ini"), "made", &error, true));
    EXPECT_EQ(contentOf(path("fresh.ini")), "made");
    EXPECT_TRUE(temporaries().isEmpty()) << qPrintable(temporaries().join(' '));
}

TEST_F(FilesTest, ReplaceKeepsTheOldFileWhenItCannotTakeItsPlace) {
    // Each of the three targets fails for another reason, yet the outcome has to be the same:
    // false, an error code that has a text, the old content in place and no temporary file left
    // over.
    const QString held = write("held.ini", "old");
    const QString folderInPlace = folder("folder.ini");
    // Gives the folder something to lose; the file is read again after the failed attempt.
    write("folder.ini/inside.txt", "x");
    struct Case {
        const char* what;
        QString target;
    } cases[] = {
        {"target open elsewhere without sharing", held},
        {"a folder in the target's place", folderInPlace},
        {"the folder is missing", path("missing/file.ini")},
    };
    // A running program holds the file open and lets nobody delete or replace it.
    HeldOpen open(held, FILE_SHARE_READ);
    // Without a real hold the first case would succeed or fail for some other reason.
    ASSERT_TRUE(open.valid());
    for (const Case& c : cases) {
        // Set back for each case, so that a code left by the case before cannot satisfy the check.
        int error = 0;
        EXPECT_FALSE(replaceFileContent(c.target, "new", &error)) << c.what;
        EXPECT_NE(error, 0) << c.what;
        EXPECT_FALSE(systemErrorText(error).isEmpty()) << c.what;
    }
    EXPECT_EQ(contentOf(path("folder.ini/inside.txt")), "x");
    EXPECT_TRUE(temporaries().isEmpty()) << qPrintable(temporaries().join(' '));
    EXPECT_TRUE(temporaries("folder.ini").isEmpty());
    // The hold is still in force here. It shares reading, but it has write access itself, so this
    // read works only because readRegularFile() allows for a writer in turn.
    EXPECT_EQ(readRegularFile(held, 100).bytes, "old");
}

// A taken name is refused alike for a file and for a folder. The codes are errno values, EEXIST
// for a taken name and ENOENT for a missing parent folder, although the work is done on Windows,
// and systemErrorText() turns these same values into the user's text.
TEST_F(FilesTest, CreateNewFileNeverTouchesWhatIsThere) {
    const QString existing = write("taken.txt", "mine");
    const QString folderPath = folder("taken-folder");
    int error = 0;
    EXPECT_FALSE(createNewFile(existing, "other", &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(contentOf(existing), "mine");
    error = 0;
    EXPECT_FALSE(createNewFile(folderPath, "other", &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(systemErrorText(error), QStringLiteral("файл с таким именем уже есть"));

    error = 0;
    EXPECT_FALSE(createNewFile(path("missing/new.txt"), "x", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(systemErrorText(error), QStringLiteral("файл или каталог не найден"));

    ASSERT_TRUE(createNewFile(path("new.txt"), "fresh", &error));
    EXPECT_EQ(contentOf(path("new.txt")), "fresh");
}

// Follows a pending file through its three possible ends: commit(), discard() and destruction
// without either. The target keeps its old content until the commit, and in the other two cases it
// stays as the first block left it.
TEST_F(FilesTest, PendingFileTakesThePlaceOnlyWhenCommitted) {
    const QString target = write("archive.zip", "old archive");
    {
        PendingFile pending;
        ASSERT_TRUE(pending.create(target));
        const QString temporary = pending.temporaryName();
        EXPECT_TRUE(QFileInfo(temporary).fileName().startsWith(".archive.zip."));
        ASSERT_TRUE(pending.write("HEADxxxxbody", 12));
        // Goes back over the four placeholder bytes, so "HEADxxxxbody" becomes "HEAD1234body".
        // size() then still gives 12, the length of the file, and neither the position 8 nor the
        // 16 bytes handed to write().
        ASSERT_TRUE(pending.seek(4));
        ASSERT_TRUE(pending.write("1234", 4));
        EXPECT_EQ(pending.size(), 12);
        EXPECT_EQ(contentOf(target), "old archive");
        ASSERT_TRUE(pending.commit());
        EXPECT_FALSE(QFile::exists(temporary));
    }
    EXPECT_EQ(contentOf(target), "HEAD1234body");

    QString discarded;
    {
        PendingFile pending;
        ASSERT_TRUE(pending.create(target));
        discarded = pending.temporaryName();
        ASSERT_TRUE(pending.write("never", 5));
        pending.discard();
        EXPECT_FALSE(QFile::exists(discarded));
    }
    {
        // Dropped without a commit: removed as well.
        PendingFile pending;
        ASSERT_TRUE(pending.create(target));
        discarded = pending.temporaryName();
        ASSERT_TRUE(pending.write("never", 5));
    }
    // Checked outside the block, since it is the destructor that removes the file here; discard()
    // above had to do it while the object was still alive.
    EXPECT_FALSE(QFile::exists(discarded));
    EXPECT_EQ(contentOf(target), "HEAD1234body");
}

TEST_F(FilesTest, CommitNewNeverReplaces) {
    // create() accepts a name that is already taken. Whether the name is free is decided by
    // commitNew(), for the name it is given, which may differ from the one given to create().
    const QString taken = write("out.log", "first");
    PendingFile pending;
    ASSERT_TRUE(pending.create(taken));
    ASSERT_TRUE(pending.write("second", 6));
    // Taken is an answer and not the end of the pending file: a caller can go through several
    // names without writing the content again.
    EXPECT_EQ(pending.commitNew(taken), PendingFile::Claim::Taken);
    EXPECT_EQ(contentOf(taken), "first");
    // Still there, for another name.
    EXPECT_EQ(pending.commitNew(path("out-1.log")), PendingFile::Claim::Done);
    EXPECT_EQ(contentOf(path("out-1.log")), "second");
    EXPECT_TRUE(temporaries().isEmpty());
}

TEST_F(FilesTest, RenameNoReplaceRefusesATakenName) {
    const QString from = write("a.txt", "a");
    const QString to = write("b.txt", "b");
    int error = 0;
    // A refused rename must leave the source where it is, because the same a.txt is used for the
    // next two attempts as well.
    EXPECT_FALSE(renameNoReplace(from, to, &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(contentOf(to), "b");
    // An empty folder counts as a taken name too.
    EXPECT_FALSE(renameNoReplace(from, folder("c"), &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_TRUE(renameNoReplace(from, path("d.txt"), &error));
    EXPECT_EQ(contentOf(path("d.txt")), "a");
    EXPECT_FALSE(QFile::exists(from));
}

TEST_F(FilesTest, LeftoversGoUnlessASaveIsUnderWay) {
    // Of the files made here only "left" may go, hence the result 1 below. This one has the right
    // shape but belongs to another target; "badShape" has capitals where "left" has small letters
    // and digits; "plain" is the target itself, and the pending file is still being written.
    const QString kept = write(".other.txt.abcdefgh.tmp", "not ours");
    const QString plain = write("archive.zip", "the archive");
    const QString left = write(".archive.zip.k2j4h5g6.tmp", "left by a killed writer");
    const QString badShape = write(".archive.zip.ABCDEFGH.tmp", "not the shape");
    PendingFile underWay;
    ASSERT_TRUE(underWay.create(plain));
    ASSERT_TRUE(underWay.write("partial", 7));
    const QRegularExpression archives(QStringLiteral("archive\\.zip"));
    EXPECT_EQ(removePendingLeftovers(dir_.path(), archives), 1);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(underWay.temporaryName()));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(badShape));
    EXPECT_TRUE(QFile::exists(plain));
    // The commit proves more than the existence check above: the temporary file was still whole
    // and could take its target's place after the cleaning.
    ASSERT_TRUE(underWay.commit());
    EXPECT_EQ(contentOf(plain), "partial");
}

TEST_F(FilesTest, PrivateFoldersAreFreshEachTime) {
    // Starts at a value other than 0, so the check below shows that success writes the code
    // itself.
    int error = -1;
    const QString first = makePrivateFolder(dir_.path(), QStringLiteral("work-"), &error);
    ASSERT_FALSE(first.isEmpty()) << systemErrorText(error).toStdString();
    EXPECT_EQ(error, 0);
    const QString second = makePrivateFolder(dir_.path(), QStringLiteral("work-"), &error);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("work-"));
    // The 5 characters of "work-" and 6 more that tell the folders apart make 11.
    EXPECT_EQ(QFileInfo(first).fileName().size(), 11);
    // Whatever is made inside stays usable by the user.
    EXPECT_TRUE(createNewFile(first + "/out.txt", "x", &error));
    EXPECT_TRUE(makePrivateFolder(path("missing"), QStringLiteral("w-"), &error).isEmpty());
    EXPECT_EQ(error, ENOENT);
}

// ---- the runtime folder ----

TEST_F(FilesTest, TheRuntimeFolderIsTheUsersOwnTemporaryFolder) {
    // Canonical paths are compared because one folder can be spelled in several ways, for example
    // through a link.
    EXPECT_EQ(QDir(runtimeFolder()).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    const QString own = privateRuntimeFolder();
    ASSERT_FALSE(own.isEmpty());
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_EQ(privateRuntimeFolder(), own); // found again and taken again
    // A name with nothing behind it is free, while an ordinary file in the place is Other.
    // removeSocketFile() must refuse the latter, or clearing a stale socket could delete a user's
    // file.
    EXPECT_EQ(socketPlace(own + "/Proj-none"), SocketPlace::Free);
    const QString taken = write("Proj", "x");
    EXPECT_EQ(socketPlace(taken), SocketPlace::Other);
    EXPECT_FALSE(removeSocketFile(taken));
    EXPECT_EQ(contentOf(taken), "x");
}

// ---- locks ----

TEST_F(FilesTest, ALockShutsOutTheNextUntilReleased) {
    const QString lockFile = path("catalogue.lock");
    FileLock first;
    ASSERT_TRUE(first.lock(lockFile, 0)) << systemErrorText(first.errorCode()).toStdString();
    EXPECT_TRUE(first.locked());
    FileLock second;
    // Both locks live in the same process, so a lock belongs to its FileLock object and not to the
    // process as a whole.
    EXPECT_FALSE(second.lock(lockFile, 60));
    // A lock held by somebody else has its own code, which lets a caller tell it from a file that
    // cannot be opened.
    EXPECT_EQ(second.errorCode(), EWOULDBLOCK);
    EXPECT_FALSE(second.locked());
    first.unlock();
    EXPECT_TRUE(second.lock(lockFile, 0));
    EXPECT_TRUE(QFile::exists(lockFile));
}

TEST_F(FilesTest, AFileHeldOpenIsInUse) {
    const QString marker = write("1Cv8.lck", "");
    EXPECT_FALSE(isFileInUse(marker));
    {
        // This holder shares both reading and writing and keeps back only deletion, and still the
        // file has to count as in use.
        HeldOpen held(marker, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(held.valid());
        EXPECT_TRUE(isFileInUse(marker));
        // The QString and the byte form of the path must agree.
        EXPECT_TRUE(isFileInUse(native(marker)));
    }
    EXPECT_FALSE(isFileInUse(marker));
    {
        // A lock taken through FileLock is seen in the same way as a foreign handle.
        FileLock lock;
        ASSERT_TRUE(lock.lock(marker, 0));
        EXPECT_TRUE(isFileInUse(marker));
    }
    // A missing file and a folder both answer "not in use"; neither is reported as an error.
    EXPECT_FALSE(isFileInUse(path("missing.lck")));
    EXPECT_FALSE(isFileInUse(dir_.path()));
}

// ---- folder trees ----

TEST_F(FilesTest, MeasuresATreeWithoutFollowingALink) {
    // The files below "cache" add up to 100 + 20 + 3 = 123 bytes, and the empty folder adds
    // nothing. The 5000 bytes lie outside, so following the link made later would show at once as
    // 5123.
    write("cache/a.bin", QByteArray(100, 'a'));
    write("cache/sub/b.bin", QByteArray(20, 'b'));
    write("cache/sub/deeper/c.bin", QByteArray(3, 'c'));
    folder("cache/empty");
    write("elsewhere/huge.bin", QByteArray(5000, 'h'));
    const FolderTreeSize plain = measureFolderTree(path("cache"));
    EXPECT_TRUE(plain.exists);
    EXPECT_TRUE(plain.complete);
    EXPECT_EQ(plain.bytes, 123);

    const FolderTreeSize missing = measureFolderTree(path("none"));
    EXPECT_FALSE(missing.exists);
    // A path that leads to a file is no tree and is reported like a missing one.
    EXPECT_EQ(measureFolderTree(path("cache/a.bin")).exists, false);

    const QStringList subfolders = listSubfolders(path("cache"));
    // Compared as sets because the order is left open. "deeper" must be absent, as only the direct
    // subfolders are listed.
    EXPECT_EQ(QSet<QString>(subfolders.begin(), subfolders.end()),
              QSet<QString>({QStringLiteral("sub"), QStringLiteral("empty")}));

    // GTEST_SKIP() leaves the test at this point, so the checks that need no link stand before it.
    if (!linkFolder(path("cache/link"), path("elsewhere")))
        GTEST_SKIP() << "no working symbolic link to a folder can be made here";
    // Shows that the link really leads to the large file; otherwise the 123 below would prove
    // nothing.
    ASSERT_EQ(contentOf(path("cache/link/huge.bin")).size(), 5000);
    const FolderTreeSize linked = measureFolderTree(native(path("cache")));
    EXPECT_EQ(linked.bytes, 123);
    EXPECT_TRUE(linked.complete);
    EXPECT_FALSE(listSubfolders(path("cache")).contains(QStringLiteral("link")));
    // The folder itself may be reached through a link.
    EXPECT_EQ(measureFolderTree(path("cache/link")).bytes, 5000);
}

TEST_F(FilesTest, AWalkOnSeveralThreadsMeasuresEachFolderOnce) {
    QList<QByteArray> folders;
    std::map<qsizetype, qint64> expected;
    // Folder number i gets i + 1 subfolders with files of 1 to i + 1 bytes. For i = 2 that is 1 +
    // 2 + 3 = 6 bytes, for i = 5 it is 21, so a result filed under the wrong index does not match.
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("f%1").arg(i);
        qint64 bytes = 0;
        for (int j = 0; j <= i; ++j) {
            write(QStringLiteral("%1/s%2/x.bin").arg(name).arg(j), QByteArray(j + 1, 'x'));
            bytes += j + 1;
        }
        folders << native(path(name));
        expected[i] = bytes;
    }
    // Takes index 6 and gets its callback as well, with exists false, which is why 7 calls are
    // expected for 6 real folders.
    folders << native(path("missing"));
    // The callback can run on either of the two threads, so the counter and the map are changed
    // under this lock.
    std::mutex mutex;
    std::map<qsizetype, FolderTreeSize> got;
    int calls = 0;
    FolderTreeWalk walk(folders, [&](qsizetype index, const FolderTreeSize& size) {
        const std::lock_guard lock(mutex);
        ++calls;
        got[index] = size;
    });
    // Both threads work on the same walk and share out its folders; a folder measured twice would
    // raise the count of calls above 7. After join() the results can be read without the lock.
    std::thread helper([&walk] { walk.work(); });
    walk.work();
    helper.join();
    EXPECT_EQ(calls, 7);
    for (const auto& [index, bytes] : expected) {
        EXPECT_TRUE(got[index].exists) << index;
        EXPECT_EQ(got[index].bytes, bytes) << index;
    }
    EXPECT_FALSE(got[6].exists);
}

TEST_F(FilesTest, RemovingATreeLeavesALinkedFolderWhole) {
    write("work/a.txt", "a");
    write("work/sub/b.txt", "b");
    const QString readOnly = write("work/sub/deeper/c.txt", "c");
    // Taking the write permission away sets the read-only attribute, with which Windows refuses a
    // plain delete. The removal has to cope with that for the tree to go.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    const QString outside = write("outside/keep.txt", "keep");
    // The answer is kept instead of skipping at once, so the plain part of the tree is tested even
    // where links cannot be made.
    const bool linked = linkFolder(path("work/sub/link"), path("outside"));

    EXPECT_EQ(pathKind(native(path("work"))), PathKind::Folder);
    EXPECT_EQ(pathKind(native(path("work/a.txt"))), PathKind::Other);
    EXPECT_EQ(pathKind(native(path("work/none"))), PathKind::Missing);
    if (linked) {
        EXPECT_EQ(pathKind(native(path("work/sub/link"))), PathKind::Link);
        // A folder handle never opens a link in the last place, unless asked to.
        EXPECT_FALSE(FolderHandle(native(path("work/sub/link"))).isOpen());
        EXPECT_TRUE(FolderHandle(native(path("work/sub/link")), FolderHandle::FollowLink).isOpen());
    }

    // Success includes the link inside the tree: the link itself has to go, while the file in the
    // folder it leads to is read again below.
    EXPECT_TRUE(removeFolderTree(native(path("work"))));
    EXPECT_FALSE(QFileInfo::exists(path("work")));
    EXPECT_EQ(contentOf(outside), "keep");
    // The checks for the plain tree have run by now; the skip makes the report say that the link
    // was not tested.
    if (!linked)
        GTEST_SKIP() << "no working symbolic link to a folder can be made here: only the plain "
                        "tree was removed";
}

TEST_F(FilesTest, AFolderHandleListsAndRemovesEntries) {
    write("cache/1Cv8.lck", "");
    write("cache/data.bin", "d");
    write("cache/tmplts/t.st", "t");
    write("cache/gone/x.bin", "x");
    const FolderHandle handle(native(path("cache")));
    ASSERT_TRUE(handle.isOpen());
    EXPECT_FALSE(handle.isMountRoot());
    QVector<FolderEntry> entries;
    ASSERT_TRUE(handle.entries(&entries));
    // A map, because the entries come in no promised order. Comparing it whole also catches names
    // too many, such as "." or "..".
    std::map<QByteArray, bool> found;
    for (const FolderEntry& entry : entries)
        found[entry.name] = entry.isFolder;
    const std::map<QByteArray, bool> expected = {
        {"1Cv8.lck", false}, {"data.bin", false}, {"tmplts", true}, {"gone", true}};
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(handle.contains("data.bin"));
    EXPECT_FALSE(handle.contains("none"));
    // Seen from the folder this path does exist, as it leads back to the folder itself. It is
    // refused because the handle answers for names directly inside it and not for paths.
    EXPECT_FALSE(handle.contains("../cache"));

    EXPECT_FALSE(handle.removeFile("tmplts")); // a folder is refused
    EXPECT_TRUE(handle.removeFile("data.bin"));
    EXPECT_FALSE(handle.contains("data.bin"));
    EXPECT_TRUE(handle.removeTree("gone"));
    EXPECT_FALSE(QFileInfo::exists(path("cache/gone")));
    {
        // A file a running program holds open cannot go.
        HeldOpen held(path("cache/1Cv8.lck"), FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(held.valid());
        // The hold shares reading and writing but not deletion, and on Windows that is enough to
        // keep the file in place.
        EXPECT_FALSE(handle.removeFile("1Cv8.lck"));
    }
    EXPECT_TRUE(handle.contains("1Cv8.lck"));
    // The same call succeeds once the hold is closed, so the refusal before came from the hold
    // alone.
    EXPECT_TRUE(handle.removeFile("1Cv8.lck"));
    EXPECT_EQ(contentOf(path("cache/tmplts/t.st")), "t");
}

TEST_F(FilesTest, NoTreeIsRemovedAcrossAnotherVolume) {
    write("cache/own.txt", "o");
    write("cache/mounted/theirs.txt", "t");
    // The mount probe stands a folder in for another volume, as a volume mounted on it would be.
    BY_HANDLE_FILE_INFORMATION mountedInfo{};
    {
        // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Reading the attributes
        // is all the access that the query for the file index needs.
        const HANDLE h = ::CreateFileW(wide(path("cache/mounted")).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ::GetFileInformationByHandle(h, &mountedInfo);
        ::CloseHandle(h);
    }
    // Passes on the real identity for every handle but one: the folder "mounted" is recognised by
    // its file index, whose two halves must both match, and gets another mount number. An index is
    // unique only within one volume, which is enough here because the whole tree lies in one
    // temporary folder.
    setMountProbe([mountedInfo](NativeHandle fd) {
        MountIdentity id = mountOf(fd);
        BY_HANDLE_FILE_INFORMATION own{};
        if (::GetFileInformationByHandle(reinterpret_cast<HANDLE>(fd), &own) &&
            own.nFileIndexHigh == mountedInfo.nFileIndexHigh &&
            own.nFileIndexLow == mountedInfo.nFileIndexLow)
            id.mount += 1000003;
        return id;
    });
    // The refusal does not undo the rest: the result is false, yet own.txt on the folder's own
    // volume is gone afterwards, as checked below.
    EXPECT_FALSE(removeFolderTree(native(path("cache"))));
    // The probe is shared by the whole process, so it has to be taken out before other tests run.
    // The check above is an EXPECT, which lets the test reach this line even when it fails.
    setMountProbe({});
    EXPECT_EQ(contentOf(path("cache/mounted/theirs.txt")), "t");
    EXPECT_FALSE(QFileInfo::exists(path("cache/own.txt")));
}

} // namespace

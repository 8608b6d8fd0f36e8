#include "core/cache/FolderSizes.h"
#include "core/cache/Sizes.h"
#include "support/Sandbox.h"
#include "support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace velmora::cache;
using velmora::test::Sandbox;
using velmora::test::UnprivilegedUser;

namespace {

struct Expected {
    const char* folder;
    qint64 bytes;
    bool complete;
};

// Cache folders with what the size walk must make of them: files at every depth, links that are
// never followed, a named pipe, an unreadable subfolder, nesting beyond the depth limit, the
// folder reached through a link, a missing one and an unreadable one.
const Expected kFolders[] = {
    {"nested", 123, true},       {"locked", 10, false}, {"deep", 5, false},
    {"through-link", 123, true}, {"missing", 0, true},  {"shut", 0, false},
};

// The fixture's folders, readable again when the test ends so that the sandbox can go.
struct Fixture {
    Sandbox box;
    QStringList folders;
    Fixture();
    ~Fixture() {
        for (const char* shut : {"c/locked/shut", "c/shut"})
            QFile::setPermissions(box.path(shut),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

Fixture::Fixture() {
    box.writeFile("c/nested/a.bin", QByteArray(100, 'x'));
    box.writeFile("c/nested/sub/b.bin", QByteArray(20, 'x'));
    box.writeFile("c/nested/sub/deeper/c.bin", QByteArray(3, 'x'));
    box.makeDir("c/nested/sub/empty");
    box.writeFile("outside/big.bin", QByteArray(5000, 'x'));
    QFile::link(box.path("c/nested/a.bin"), box.path("c/nested/link.bin"));
    QFile::link(box.path("outside"), box.path("c/nested/sub/link-dir"));
    QFile::link(box.path("c/nested/gone"), box.path("c/nested/dangling"));
    mkfifo(QFile::encodeName(box.path("c/nested/pipe")).constData(), 0644);

    box.writeFile("c/locked/x.bin", QByteArray(10, 'x'));
    box.writeFile("c/locked/shut/y.bin", QByteArray(1000, 'x'));

    box.writeFile("c/deep/top.bin", QByteArray(5, 'x'));
    QString deep = box.path("c/deep");
    for (int i = 0; i < 260; ++i)
        deep += "/d";
    box.writeFile(deep.mid(box.root().size() + 1) + "/bottom.bin", QByteArray(7, 'x'));

    QFile::link(box.path("c/nested"), box.path("c/through-link"));
    box.writeFile("c/shut/z.bin", QByteArray(9, 'x'));

    UnprivilegedUser::open(box.root(), box.path("c"));
    QFile::setPermissions(box.path("c/locked/shut"), {});
    QFile::setPermissions(box.path("c/shut"), {});

    for (const Expected& e : kFolders)
        folders << box.path(QStringLiteral("c/") + e.folder);
}

std::vector<FolderSize> measureAll(const QStringList& folders) {
    std::vector<FolderSize> sizes(folders.size());
    std::vector<int> calls(folders.size(), 0);
    GetFolderSizes(folders, [&](qsizetype index, const FolderSize& size) {
        sizes[index] = size;
        ++calls[index];
        return true;
    });
    for (int c : calls)
        EXPECT_EQ(c, 1);
    return sizes;
}

} // namespace

// The walk on several threads counts exactly what the walk of one folder at a time counts.
TEST(FolderSizes, SameBytesAndMarksAsOneFolderAtATime) {
    const Fixture f;
    const QStringList& folders = f.folders;
    const UnprivilegedUser nobody;
    const std::vector<FolderSize> parallel = measureAll(folders);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const Expected& e = kFolders[i];
        qint64 alone = 0;
        const bool aloneComplete = GetFolderSize(folders[i], alone);
        EXPECT_EQ(alone, e.bytes) << e.folder;
        EXPECT_EQ(aloneComplete, e.complete) << e.folder;
        EXPECT_EQ(parallel[i].bytes, e.bytes) << e.folder;
        EXPECT_EQ(parallel[i].complete, e.complete) << e.folder;
    }
}

TEST(FolderSizes, CallersOnSeveralThreadsEachGetTheirOwnSizes) {
    const Fixture f;
    const QStringList& folders = f.folders;
    const UnprivilegedUser nobody;
    std::vector<std::vector<FolderSize>> results(3);
    std::vector<std::thread> callers;
    for (auto& result : results)
        callers.emplace_back([&folders, &result] { result = measureAll(folders); });
    for (auto& caller : callers)
        caller.join();
    for (const auto& result : results)
        for (qsizetype i = 0; i < folders.size(); ++i) {
            EXPECT_EQ(result[i].bytes, kFolders[i].bytes) << kFolders[i].folder;
            EXPECT_EQ(result[i].complete, kFolders[i].complete) << kFolders[i].folder;
        }
}

// Measuring in the background gives what the blocking call gives, even with a blocking call of
// another caller under way at the same time; the destructor waits for the walks it started.
TEST(FolderSizes, InTheBackgroundTheSameSizesAndTheEndIsWaitedFor) {
    const Fixture f;
    const QStringList& folders = f.folders;
    const UnprivilegedUser nobody;
    std::vector<FolderSize> background(folders.size());
    std::vector<int> calls(folders.size(), 0);
    std::vector<FolderSize> meanwhile;
    {
        BackgroundFolderSizes walks(folders, [&](qsizetype index, const FolderSize& size) {
            background[index] = size;
            ++calls[index];
            return true;
        });
        meanwhile = measureAll(folders);
    }
    for (qsizetype i = 0; i < folders.size(); ++i) {
        EXPECT_EQ(calls[i], 1) << kFolders[i].folder;
        EXPECT_EQ(background[i].bytes, kFolders[i].bytes) << kFolders[i].folder;
        EXPECT_EQ(background[i].complete, kFolders[i].complete) << kFolders[i].folder;
        EXPECT_EQ(meanwhile[i].bytes, kFolders[i].bytes) << kFolders[i].folder;
    }

    int waitedCalls = 0;
    BackgroundFolderSizes again(folders, [&](qsizetype, const FolderSize&) {
        ++waitedCalls;
        return true;
    });
    again.wait();
    EXPECT_EQ(waitedCalls, folders.size());
    again.wait(); // a second wait returns at once
    BackgroundFolderSizes none(QStringList{}, [](qsizetype, const FolderSize&) {
        ADD_FAILURE() << "no folders, no calls";
        return true;
    });
    none.wait();
}

TEST(FolderSizes, ReceiverStopsTheRestAndNothingIsAskedForNothing) {
    Sandbox box;
    QStringList folders;
    for (int i = 0; i < 50; ++i)
        folders << QFileInfo(
                       box.writeFile("c/" + QString::number(i) + "/f.bin", QByteArray(i, 'x')))
                       .path();
    int calls = 0;
    GetFolderSizes(folders, [&](qsizetype, const FolderSize&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);

    GetFolderSizes({}, [&](qsizetype, const FolderSize&) {
        ADD_FAILURE() << "no folders, no calls";
        return true;
    });
}

// One folder far larger than the others, walked by every walking thread together: the parts add
// up to what one thread counts. Hard links count once per name, links to folders are not
// followed, an unreadable subfolder marks the folder incomplete wherever it is met.
TEST(FolderSizes, ALargeFolderSharedOutCountsAsOneWalkDoes) {
    Sandbox box;
    qint64 bigBytes = 0;
    for (int d = 0; d < 40; ++d)
        for (int f = 0; f < 6; ++f) {
            const QString name = QStringLiteral("c/big/%1/%2/f%3.bin").arg(d).arg(f % 2).arg(f);
            box.writeFile(name, QByteArray(d * 7 + f, 'x'));
            bigBytes += d * 7 + f;
        }
    ASSERT_EQ(::link(QFile::encodeName(box.path("c/big/3/1/f3.bin")).constData(),
                     QFile::encodeName(box.path("c/big/39/hard.bin")).constData()),
              0);
    bigBytes += 3 * 7 + 3;
    box.writeFile("outside/big.bin", QByteArray(5000, 'x'));
    QFile::link(box.path("outside"), box.path("c/big/20/link-dir"));
    QStringList folders = {box.path("c/big")};
    for (int i = 0; i < 5; ++i)
        folders << QFileInfo(box.writeFile(QStringLiteral("c/small%1/f.bin").arg(i),
                                           QByteArray(i + 1, 'y')))
                       .path();

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::vector<FolderSize> sizes = measureAll(folders);
        EXPECT_EQ(sizes[0].bytes, bigBytes);
        EXPECT_TRUE(sizes[0].complete);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(sizes[i + 1].bytes, i + 1);
        // The large folder on its own: every thread but one starts idle and takes subfolders.
        const std::vector<FolderSize> alone = measureAll({folders[0]});
        EXPECT_EQ(alone[0].bytes, bigBytes);
        EXPECT_TRUE(alone[0].complete);
    }

    box.writeFile("c/big/17/shut/secret.bin", QByteArray(50, 'z'));
    UnprivilegedUser::open(box.root(), box.path("c"));
    QFile::setPermissions(box.path("c/big/17/shut"), {});
    {
        const UnprivilegedUser nobody;
        const std::vector<FolderSize> sizes = measureAll({folders[0]});
        qint64 alone = 0;
        EXPECT_FALSE(GetFolderSize(folders[0], alone));
        EXPECT_EQ(alone, bigBytes);
        EXPECT_EQ(sizes[0].bytes, bigBytes);
        EXPECT_FALSE(sizes[0].complete);
    }
    QFile::setPermissions(box.path("c/big/17/shut"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Folders whose entries take several reads of the directory, names of every length among them:
// no entry is missed, whether the folder is the one measured or lies below it.
TEST(FolderSizes, FoldersOfManyEntriesAreReadToTheEnd) {
    Sandbox box;
    qint64 expected = 0;
    int n = 0;
    for (const QString& folder : {QStringLiteral("c/many"), QStringLiteral("c/many/sub")})
        for (int i = 0; i < 1500; ++i, ++n) {
            // From one character up to the longest name a file may have.
            const QString name = QString::number(n) + QString(n % 250, QLatin1Char('n'));
            box.writeFile(folder + "/" + name, QByteArray(n % 13, 'x'));
            expected += n % 13;
        }
    qint64 alone = 0;
    EXPECT_TRUE(GetFolderSize(box.path("c/many"), alone));
    EXPECT_EQ(alone, expected);
    const std::vector<FolderSize> sizes = measureAll({box.path("c/many"), box.path("c/many/sub")});
    EXPECT_EQ(sizes[0].bytes, expected);
    EXPECT_TRUE(sizes[0].complete);
    qint64 sub = 0;
    for (int i = 1500; i < 3000; ++i)
        sub += i % 13;
    EXPECT_EQ(sizes[1].bytes, sub);
}

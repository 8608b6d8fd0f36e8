/*
 * Checks that folder sizes are available only after start() has been asked for them, and that a
 * folder is walked once and its first result kept. Names given as raw bytes and as Qt strings lead
 * to the same entries.
 */
#include "core/catalogue/CacheSizeWalks.h"
#include "support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

using velmora::catalogue::CacheSizeWalks;
using velmora::test::Sandbox;

TEST(CacheSizeWalks, SizesOfWhatWasAskedForEachFolderWalkedOnce) {
    Sandbox box;
    box.writeFile("c/a/x.bin", QByteArray(10, 'x'));
    box.writeFile("c/a/sub/y.bin", QByteArray(5, 'x'));
    box.writeFile("c/b/z.bin", QByteArray(7, 'x'));
    const QByteArray a = QFile::encodeName(box.path("c/a"));
    const QByteArray b = QFile::encodeName(box.path("c/b"));
    const QByteArray missing = QFile::encodeName(box.path("c/missing"));

    CacheSizeWalks walks;
    EXPECT_FALSE(walks.sizeOf(a)) << "never asked for";
    walks.start(QList<QByteArray>{a, a, missing});
    walks.start(QStringList{box.path("c/b")}); // by its name as Qt spells it
    EXPECT_TRUE(walks.started(a));
    EXPECT_FALSE(walks.started(QFile::encodeName(box.path("c/other"))));
    ASSERT_TRUE(walks.sizeOf(a));
    // 10 bytes in the folder and 5 in its subfolder.
    EXPECT_EQ(walks.sizeOf(a)->bytes, 15);
    EXPECT_TRUE(walks.sizeOf(a)->complete);
    EXPECT_EQ(walks.sizeOf(b)->bytes, 7);
    // A missing folder has a result, complete and zero, whereas one never asked for has none.
    ASSERT_TRUE(walks.sizeOf(missing));
    EXPECT_EQ(walks.sizeOf(missing)->bytes, 0);
    EXPECT_TRUE(walks.sizeOf(missing)->complete);

    // Asked for again, a folder keeps the size of its one walk; a new one is walked.
    box.writeFile("c/a/later.bin", QByteArray(1000, 'x'));
    box.writeFile("c/c/w.bin", QByteArray(3, 'x'));
    const QByteArray c = QFile::encodeName(box.path("c/c"));
    walks.start(QList<QByteArray>{a, c});
    // Still 15, although the folder now holds 1015 bytes.
    EXPECT_EQ(walks.sizeOf(a)->bytes, 15);
    EXPECT_EQ(walks.sizeOf(c)->bytes, 3);
}

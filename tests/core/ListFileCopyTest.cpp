/*
 * Checks how a copy of an infobase list is named, placed, saved and reported to the user. The
 * name, folder and message functions are compared as plain strings, while SaveListCopy works on
 * real files inside a Sandbox that each of those tests creates for itself. The failure tests look
 * at three things together: the returned flag, the error text and what is left on disk. A refused
 * or broken copy must not leave a target file behind, and must not change one that was there
 * before.
 */
#include "core/catalogue/ListFileCopy.h"
#include "support/Sandbox.h"
#include "support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif
#include <sys/stat.h>

using namespace velmora::catalogue;
using velmora::test::Sandbox;

TEST(ListFileCopy, ProposedNames) {
    // The seconds are cut off, not rounded: 09:05:59 becomes 0905. The expected names carry no
    // extension.
    const QDateTime at(QDate(2014, 3, 15), QTime(9, 5, 59));
    const struct {
        QString source;
        int code;
        QString name;
    } cases[] = {
        {"/home/u/.1C/1cestart/ibases.v8i", 83, "ibases_v83_20140315_0905"},
        {"/home/u/.1C/1cv81/ibases.v8i", 81, "ibases_v81_20140315_0905"},
        {"/x/my.list.v8i", 82, "my_v82_20140315_0905"}, // up to the first dot
        {"/x/ibases", 83, "_v83_20140315_0905"},        // no dot: no base
        {"/x.d/list", 83, "_v83_20140315_0905"},        // a dot in the folder counts not
        {"", 83, "_v83_20140315_0905"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedListCopyName(c.source, c.code, at), c.name) << c.source.toStdString();
}

TEST(ListFileCopy, FolderForTheCopy) {
    // The sandbox has to exist before the calls below, because the fallback folder is compared
    // with its home().
    Sandbox box;
    EXPECT_EQ(ListCopyFolder("/backup"), "/backup/V8I/");
    EXPECT_EQ(ListCopyFolder("/backup/"), "/backup/V8I/");
    // No backup folder: the home folder, never the root of the file system.
    EXPECT_EQ(ListCopyFolder(""), box.home() + "/V8I/");
    // A folder made only of spaces counts as not set, just like the empty string.
    EXPECT_EQ(ListCopyFolder("   "), box.home() + "/V8I/");
}

TEST(ListFileCopy, CopiesAndNeverReplacesAnything) {
    Sandbox box;
    // The CRLF line ends and the Cyrillic section name would show any newline or encoding
    // conversion: the copy must match byte for byte.
    const QByteArray list = "[База]\r\nConnect=File=\"/b\";\r\nID=1\r\n";
    const QString source = box.writeFile("~/.1C/1cestart/ibases.v8i", list);
    const QString target = box.makeDir("save") + "/copy.v8i";

    QString error;
    // ASSERT, because the loop further down relies on copy.v8i being there as an occupied target.
    ASSERT_TRUE(SaveListCopy(source, target, &error)) << error.toStdString();
    EXPECT_EQ(box.readFile("save/copy.v8i"), list);

    // What stands in the chosen place stays exactly as it was.
    box.writeFile("save/old.v8i", "old");
    box.makeDir("save/folder.v8i");
    // A symbolic link can be made before its target exists: victim is written on the next line,
    // nowhere never is. Writing through link.v8i would overwrite victim, and writing through
    // dangling.v8i would create nowhere, so both are checked after the loop.
    ASSERT_TRUE(QFile::link(box.path("save/victim"), box.path("save/link.v8i")));
    box.writeFile("save/victim", "victim");
    ASSERT_TRUE(QFile::link(box.path("save/nowhere"), box.path("save/dangling.v8i")));
    for (const char* name : {"old.v8i", "folder.v8i", "link.v8i", "dangling.v8i", "copy.v8i"}) {
        // Cleared in each round, so that the text of the previous refusal cannot satisfy the
        // check.
        error.clear();
        EXPECT_FALSE(SaveListCopy(source, box.path("save/") + name, &error)) << name;
        EXPECT_TRUE(error.contains("уже есть")) << name << ": " << error.toStdString();
    }
    EXPECT_EQ(box.readFile("save/old.v8i"), "old");
    EXPECT_EQ(box.readFile("save/victim"), "victim");
    EXPECT_EQ(box.readFile("save/copy.v8i"), list);
    EXPECT_FALSE(QFileInfo::exists(box.path("save/nowhere")));
    EXPECT_TRUE(QFileInfo(box.path("save/folder.v8i")).isDir());
}

#ifndef Q_OS_WIN // named pipes in the file system are Linux's
TEST(ListFileCopy, AnUnreadableSourceIsNotCopied) {
    Sandbox box;
    const QString target = box.makeDir("save") + "/copy.v8i";
    const QString pipe = box.path("pipe.v8i");
    // Nobody opens this pipe for writing, so a plain blocking open for reading would hang the
    // test. The source has to be recognised as something other than a regular file first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = box.makeDir("folder.v8i");
    for (const QString& source : {box.path("missing.v8i"), pipe, folder}) {
        QString error;
        EXPECT_FALSE(SaveListCopy(source, target, &error)) << source.toStdString();
        EXPECT_TRUE(error.contains(source)) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target)) << source.toStdString();
    }
}
#endif

#ifndef Q_OS_WIN // file size limits and mode bits are Linux's
// The source is 64 KiB and the limit 4096 bytes, so the beginning of the copy can be written
// before the error comes. The target must be gone afterwards, not cut short.
TEST(ListFileCopy, AFailedWriteLeavesNothingBehind) {
    Sandbox box;
    const QString source = box.writeFile("list.v8i", QByteArray(64 * 1024, 'x'));
    const QString target = box.makeDir("save") + "/copy.v8i";
    // A file size limit of 4 KiB: the write fails part-way.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, the write returns an error that
    // SaveListCopy can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // The result is kept in a variable and checked only after the limit and the handler are
    // restored, since both apply to the whole process, including the test's own output.
    const bool saved = SaveListCopy(source, target, &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains("превышен допустимый размер файла")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}
#endif

#ifndef Q_OS_WIN // file size limits and mode bits are Linux's
TEST(ListFileCopy, AFolderWithoutWriteAccessIsReported) {
    Sandbox box;
    const QString source = box.writeFile("list.v8i", "x");
    const QString folder = box.makeDir("locked");
    // 0555 lets everyone list and enter the folder but gives nobody write permission. Root is not
    // held back by mode bits, hence the UnprivilegedUser below.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    velmora::test::UnprivilegedUser::open(box.root(), folder);
    QString error;
    // Starts as true, so the check below passes only if SaveListCopy itself returned false.
    bool saved = true;
    {
        // The inner scope ends this object right after the save, before the checks run and the
        // sandbox is destroyed.
        velmora::test::UnprivilegedUser nobody;
        saved = SaveListCopy(source, folder + "/copy.v8i", &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains("нет прав доступа")) << error.toStdString();
}
#endif

TEST(ListFileCopy, Messages) {
    EXPECT_EQ(ListCopyMessage(true, "/s/a.v8i"),
              "Файл списка информационных баз сохранен!\r\n/s/a.v8i");
    EXPECT_EQ(ListCopyMessage(false, "/s/a.v8i"),
              "Ошибка сохранения списка информационных баз!\r\n/s/a.v8i");
}

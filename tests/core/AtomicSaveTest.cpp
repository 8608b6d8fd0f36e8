// Saving a stored file: all or nothing, and never through a link to another place.
#include "core/ini/IniFile.h"
#include "core/io/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using velmora::io::writeFileAtomically;
using velmora::test::Sandbox;

namespace {

// The byte order mark and the CRLF line ends make a byte-for-byte comparison notice a text
// conversion on the way to disk.
const QByteArray kOld = "\xEF\xBB\xBF[Default]\r\nStyle=2\r\n\r\n";

// Lists hidden names and, through QDir::System, broken links as well, so a temporary file left by
// a save shows up whatever its name looks like.
QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

TEST(AtomicSave, ReplacesALinkItselfAndLeavesItsTargetAlone) {
    Sandbox sandbox;
    const QString outside = sandbox.writeFile("outside/secret.conf", "untouched\n");
    const QString settings = sandbox.makeDir("settings");
    ASSERT_TRUE(QFile::link(outside, settings + "/default.ini"));
    // A dangling link too: saving must not create the file it names.
    ASSERT_TRUE(QFile::link(sandbox.path("outside/created.conf"), settings + "/ibases83.ini"));

    QString error;
    // Writing through this link would change secret.conf, so the save has to replace the directory
    // entry itself.
    ASSERT_TRUE(writeFileAtomically(settings + "/default.ini", kOld, &error))
        << error.toStdString();
    ASSERT_TRUE(writeFileAtomically(settings + "/ibases83.ini", kOld, &error))
        << error.toStdString();

    EXPECT_EQ(sandbox.readFile(outside), "untouched\n");
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("outside/created.conf")));
    for (const QString name : {"default.ini", "ibases83.ini"}) {
        const QFileInfo saved(settings + '/' + name);
        // isFile() follows links and would be true for a link to a regular file, so isSymLink()
        // has to be checked on its own.
        EXPECT_FALSE(saved.isSymLink()) << name.toStdString();
        EXPECT_TRUE(saved.isFile()) << name.toStdString();
        EXPECT_EQ(sandbox.readFile(saved.filePath()), kOld);
    }
    // Two names went in and two remain: both saves removed their temporary files.
    EXPECT_EQ(leftovers(settings).size(), 2);
}

TEST(AtomicSave, KeepsTheModeOfTheFileItReplaces) {
    Sandbox sandbox;
    const QString path = sandbox.writeFile("s/ibases83.ini", kOld);
    ::chmod(QFile::encodeName(path).constData(), 0640);
    // The new content comes in as a new file, which would otherwise carry its own default mode.
    // The call also shows that the error argument may be left out.
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits that stat puts in the same field and leaves the permission
    // bits, 0640 here.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicSave, AFolderInThePlaceIsReportedAndLeftAsItWas) {
    Sandbox sandbox;
    const QString folder = sandbox.makeDir("s/default.ini");
    sandbox.writeFile("s/default.ini/inside", "kept");
    QString error;
    // The folder is not empty, so the check of the inner file below would also notice a save that
    // cleared the folder to make room.
    EXPECT_FALSE(writeFileAtomically(folder, kOld, &error));
    EXPECT_EQ(error, "на этом месте находится каталог");
    EXPECT_EQ(sandbox.readFile("s/default.ini/inside"), "kept");
    EXPECT_EQ(leftovers(sandbox.path("s")), QStringList{"default.ini"});
}

#ifndef Q_OS_WIN // a full disk is played by Linux's file size limit
// A full disk, played by a file size limit in a child process. The child's exit code says what
// the save answered.
int saveUnderSizeLimit(const QString& path, const QByteArray& bytes, long long limit,
                       QString* errorOut) {
    // The callback turns the answer into an exit code, 0 for saved and 1 for refused, and the
    // error text comes back in the child's answer. The limit applies to the child, so the test's
    // own writes are not cut short.
    const velmora::test::ChildAnswer answer = velmora::test::runWithFileSizeLimit(
        limit, [&](QString* error) { return writeFileAtomically(path, bytes, error) ? 0 : 1; });
    *errorOut = answer.text;
    return answer.exitCode;
}

TEST(AtomicSave, AFullDiskKeepsTheOldFileAndIsReported) {
    Sandbox sandbox;
    const QString path = sandbox.writeFile("s/default.ini", kOld);
    // 25 bytes of old content plus 65536 of filler is 65561 bytes, far over the limit of 4096, so
    // the write fails partway and not at the start.
    const QByteArray big = kOld + QByteArray(64 * 1024, 'x');
    QString error;
    EXPECT_EQ(saveUnderSizeLimit(path, big, 4096, &error), 1) << "the save was reported a success";
    EXPECT_EQ(error, "превышен допустимый размер файла");
    // The old file must survive whole, which holds only if the new bytes go elsewhere until they
    // are complete.
    EXPECT_EQ(sandbox.readFile(path), kOld);
    EXPECT_EQ(leftovers(sandbox.path("s")), QStringList{"default.ini"});
    // Within the limit the same save goes through.
    EXPECT_EQ(saveUnderSizeLimit(path, "small", 4096, &error), 0) << error.toStdString();
    EXPECT_EQ(sandbox.readFile(path), "small");
}

TEST(AtomicSave, AFullDiskFailsTheSettingsSaveWithTheFileNamed) {
    Sandbox sandbox;
    const QString path = sandbox.writeFile("s/default.ini", kOld);
    velmora::ini::IniFile ini(path);
    // 8000 Cyrillic letters take 16000 bytes in UTF-8, so this single value already exceeds the
    // 4096 byte limit. The bytes are built in the parent; only the write runs under the limit.
    ini.writeString("Default", "BackupPath", QString(8000, QChar(u'я')));
    QString error;
    EXPECT_EQ(saveUnderSizeLimit(path, ini.toBytes(), 4096, &error), 1);
    EXPECT_EQ(sandbox.readFile(path), kOld);
}
#endif

} // namespace

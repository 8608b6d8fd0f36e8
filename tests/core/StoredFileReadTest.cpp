// Reading stored files: missing is no failure, unreadable is, and nothing unreadable is written.
#include "core/catalogue/CatalogueSettings.h"
#include "core/ini/IniFile.h"
#include "core/io/FileRead.h"
#include "core/launch/LaunchSession.h"
#include "core/params/InfobaseParams.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsLocation.h"
#include "support/PipeWatchdog.h"
#include "support/Sandbox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using velmora::ini::IniFile;
using velmora::io::ReadStatus;
using velmora::test::PipeWatchdog;
using velmora::test::Sandbox;

namespace {

// The UTF-8 byte order mark, which saved INI files are expected to begin with.
const QByteArray kBom = "\xEF\xBB\xBF";
// Serves as the section name in the infobase files of these tests.
const QString kId = "4b3bd3d6-9b6e-4b6f-8b8c-0123456789ab";

// Puts the byte order mark in front, which is how the reader can tell the two byte orders apart:
// "[" is stored as FF FE 5B 00 in little-endian form and as FE FF 00 5B in big-endian form.
QByteArray utf16(const QString& text, bool littleEndian) {
    QStringEncoder encoder(littleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

// What stands at the file's place, made by the case.
struct ReadCase {
    const char* name;
    // Receives a path at which nothing stands yet; the "missing" case simply leaves it so.
    std::function<void(Sandbox&, const QString& path)> make;
    ReadStatus status;
    QString text;          // when Read
    // When null, the test demands an empty error, so a missing file must not bring a reason with
    // it.
    const char* errorPart; // when Unreadable
};

void bytesAt(Sandbox& s, const QString& path, const QByteArray& bytes) {
    s.writeFile(path, bytes);
}

// The Cyrillic value makes a wrong decoding visible; plain ASCII would look the same in UTF-8 and
// windows-1251.
const QString kSettingsText = QString::fromUtf8("[Default]\r\nBackupPath=/архив\r\n");

// One list feeds two tables: the first runs every case through readTextFile, the second takes the
// Unreadable ones and tries to write over them. In "utf16CutShort" a single byte follows complete
// two-byte units, so the odd length leaves half a character and the whole text is refused instead
// of being shortened.
std::vector<ReadCase> readCases() {
    return {
        {"missing", [](Sandbox&, const QString&) {}, ReadStatus::Missing, {}, nullptr},
        {"utf8WithoutMark",
         [](Sandbox& s, const QString& p) { bytesAt(s, p, kSettingsText.toUtf8()); },
         ReadStatus::Read, kSettingsText, nullptr},
        {"utf8WithMark",
         [](Sandbox& s, const QString& p) { bytesAt(s, p, kBom + kSettingsText.toUtf8()); },
         ReadStatus::Read, kSettingsText, nullptr},
        {"utf16LittleEndian",
         [](Sandbox& s, const QString& p) { bytesAt(s, p, utf16(kSettingsText, true)); },
         ReadStatus::Read, kSettingsText, nullptr},
        {"utf16BigEndian",
         [](Sandbox& s, const QString& p) { bytesAt(s, p, utf16(kSettingsText, false)); },
         ReadStatus::Read, kSettingsText, nullptr},
        {"legacyCodePage",
         [](Sandbox& s, const QString& p) {
             // "BackupPath=/архив" in windows-1251: no UTF-8 at all.
             bytesAt(s, p, "[Default]\r\nBackupPath=/\xE0\xF0\xF5\xE8\xE2\r\n");
         },
         ReadStatus::Unreadable,
         {},
         "кодировка не распознана"},
        {"utf16CutShort",
         [](Sandbox& s, const QString& p) { bytesAt(s, p, utf16(kSettingsText, true) + 'x'); },
         ReadStatus::Unreadable,
         {},
         "кодировка не распознана"},
        {"folderInItsPlace",
         [](Sandbox& s, const QString& p) { s.makeDir(p); },
         ReadStatus::Unreadable,
         {},
         "каталог"},
        {"danglingLink",
         [](Sandbox& s, const QString& p) {
             // QFile::link does not create parent folders, so the folder has to exist first.
             s.makeDir(QFileInfo(p).path());
             // The target comes first and the link second. The target does not exist, so the link
             // leads nowhere and counts as a missing file, not as an unreadable one.
             QFile::link(s.path("nowhere.ini"), p);
         },
         ReadStatus::Missing,
         {},
         nullptr},
        {"linkToARegularFile",
         [](Sandbox& s, const QString& p) {
             s.makeDir(QFileInfo(p).path());
             QFile::link(s.writeFile("elsewhere.ini", kSettingsText.toUtf8()), p);
         },
         ReadStatus::Read, kSettingsText, nullptr},
    };
}

class ReadTextFileTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTextFileTable, TellsMissingFromUnreadable) {
    Sandbox sandbox;
    const QString path = sandbox.path("settings/default.ini");
    sandbox.makeDir("settings");
    // Runs once the parent folder exists, because the cases differ only in what stands at the path
    // itself.
    GetParam().make(sandbox, path);
    const velmora::io::FileText read = velmora::io::readTextFile(path);
    EXPECT_EQ(read.status, GetParam().status);
    if (GetParam().status == ReadStatus::Read) {
        EXPECT_EQ(read.text, GetParam().text);
    }
    if (GetParam().errorPart) {
        // The reason must name the file as well as the cause, or a user could not tell which of
        // the settings files to look at.
        EXPECT_TRUE(read.error.contains(path)) << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(GetParam().errorPart)))
            << read.error.toStdString();
    } else {
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadTextFileTable, ::testing::ValuesIn(readCases()),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef Q_OS_WIN // named pipes in the file system are Linux's
// Opening a named pipe for reading normally blocks until someone opens it for writing, so a plain
// open would hang the program. The reader has to recognise the pipe and refuse it; the watchdog
// keeps a reader that does wait from hanging the test run and reports it through rescued().
TEST(ReadTextFile, NamedPipeIsRefusedAtOnce) {
    Sandbox sandbox;
    const QString path = sandbox.path("default.ini");
    PipeWatchdog pipe(path);
    ASSERT_TRUE(pipe.made());
    const velmora::io::FileText read = velmora::io::readTextFile(path);
    pipe.finish();
    EXPECT_FALSE(pipe.rescued()) << "the reader waited for a writer";
    EXPECT_EQ(read.status, ReadStatus::Unreadable);
    EXPECT_TRUE(read.error.contains("не обычный файл")) << read.error.toStdString();
}
#endif

// The limit is inclusive: 5000 bytes pass a limit of 5000 and fail one of 4999, with no partial
// result passed off as the file. readFileHead is the way to ask for a part, and it marks the
// result as truncated.
TEST(ReadFile, AFileAboveTheLimitIsUnreadableButItsHeadCanBeRead) {
    Sandbox sandbox;
    const QString path = sandbox.writeFile("big", QByteArray(5000, 'x'));
    EXPECT_EQ(velmora::io::readFile(path, 4999).status, ReadStatus::Unreadable);
    EXPECT_EQ(velmora::io::readFile(path, 5000).bytes.size(), 5000);
    const velmora::io::FileBytes head = velmora::io::readFileHead(path, 100);
    EXPECT_EQ(head.status, ReadStatus::Read);
    EXPECT_EQ(head.bytes, QByteArray(100, 'x'));
    EXPECT_TRUE(head.truncated);
}

// An INI file that stands in the way of reading keeps everything it holds: every writer refuses.
class UnreadableIniTable : public ::testing::TestWithParam<ReadCase> {};

// Tries each way of writing in turn: IniFile directly, then WriteInfobaseRecord and StampLastRun,
// which work on the same file through its version number. Saving after a failed read would replace
// everything stored with the little held in memory.
TEST_P(UnreadableIniTable, IsNeverWrittenBack) {
    Sandbox sandbox;
    const QString path = sandbox.settingsFolder() + "ibases83.ini";
    sandbox.makeDir(sandbox.settingsFolder());
    GetParam().make(sandbox, path);
    // In the case of a folder there are no bytes to compare, so the check at the end is that the
    // folder still stands.
    const QByteArray before = QFileInfo(path).isFile() ? sandbox.readFile(path) : QByteArray();

    IniFile ini(path);
    EXPECT_TRUE(ini.readFailed());
    // Gives save() a change to write, so its refusal cannot be mistaken for having nothing to do.
    ini.writeString(kId, "UserName", "Иванов");
    QString error;
    EXPECT_FALSE(ini.save(&error));
    EXPECT_TRUE(error.contains("не перезаписан")) << error.toStdString();

    QString paramsError;
    velmora::params::ReadInfobaseParams(kId, 83, &paramsError);
    EXPECT_FALSE(paramsError.isEmpty());
    EXPECT_FALSE(velmora::params::WriteInfobaseRecord(kId, 83, {}, &error));
    EXPECT_FALSE(velmora::launch::StampLastRun(kId, 83, QDateTime::currentDateTime(), &error));

    if (QFileInfo(path).isFile()) {
        EXPECT_EQ(sandbox.readFile(path), before);
    } else {
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
}

// Filtering by status keeps the tables in step: a new Unreadable case in readCases() is tested
// against the writers without further work.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableIniTable, ::testing::ValuesIn([] {
                             std::vector<ReadCase> unreadable;
                             for (const ReadCase& c : readCases())
                                 if (c.status == ReadStatus::Unreadable)
                                     unreadable.push_back(c);
                             return unreadable;
                         }()),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef Q_OS_WIN // named pipes in the file system are Linux's
TEST(UnreadableIni, NamedPipeInPlaceOfTheProgramSettingsGivesDefaultsAndAReason) {
    Sandbox sandbox;
    sandbox.makeDir(sandbox.settingsFolder());
    PipeWatchdog pipe(sandbox.settingsFolder() + "default.ini");
    ASSERT_TRUE(pipe.made());
    QString error;
    const velmora::settings::ProgramSettings s =
        velmora::settings::loadProgramSettings(sandbox.settingsFolder() + "default.ini", &error);
    pipe.finish();
    EXPECT_FALSE(pipe.rescued()) << "the reader waited for a writer";
    EXPECT_FALSE(error.isEmpty());
    // The style that loadProgramSettings gives when nothing could be read; the caller gets usable
    // settings and the reason side by side.
    EXPECT_EQ(s.style, 4);
}
#endif

TEST(Utf16Settings, AreReadAndSavedWithoutLosingAValue) {
    Sandbox sandbox;
    const QString text =
        "[" + kId + "]\r\nUserName=Петров\r\nCommandLine=/DisableStartupMessages\r\n";
    // Stored as UTF-16, a form the program reads but does not write, so the save below has to
    // convert the whole file.
    const QString path =
        sandbox.writeFile(sandbox.settingsFolder() + "ibases82.ini", utf16(text, true));
    const velmora::params::InfobaseParams p = velmora::params::ReadInfobaseParams(kId, 82);
    EXPECT_EQ(p[velmora::params::PUserName], "Петров");
    EXPECT_EQ(p[velmora::params::PCommandLine], "/DisableStartupMessages");

    QString error;
    // Only the run date changes, yet the whole file is rewritten, so every other value must
    // survive being decoded and encoded again.
    ASSERT_TRUE(
        velmora::launch::StampLastRun(kId, 82, QDateTime(QDate(2024, 5, 1), QTime(9, 0)), &error))
        << error.toStdString();
    // Written back in the program's own form, every value kept.
    const IniFile after(path);
    EXPECT_TRUE(sandbox.readFile(path).startsWith(kBom));
    EXPECT_EQ(after.readString(kId, "UserName"), "Петров");
    EXPECT_EQ(after.readString(kId, "CommandLine"), "/DisableStartupMessages");
    EXPECT_FALSE(after.readString(kId, "LastRunDate").isEmpty());
}

#ifndef Q_OS_WIN // mode bits and another user are Linux's
// --- A file the user may not read, with a real denial (never as root, who may read anything).

const char kChildEnv[] = "VELMORA_TEST_DENIED_CONFIG_HOME";

// The checks made as the user who cannot read the settings files.
void expectDeniedFilesRefused() {
    // Finds the files through GetSettingsFile, so XDG_CONFIG_HOME must already point to the denied
    // settings. It checks only the refusals; whether the bytes are unchanged is for the caller to
    // compare, as this user cannot read them.
    QString error;
    const IniFile ini(velmora::settings::GetSettingsFile(83));
    EXPECT_TRUE(ini.readFailed());
    EXPECT_TRUE(ini.readError().contains("нет прав доступа")) << ini.readError().toStdString();
    QString paramsError;
    velmora::params::ReadInfobaseParams(kId, 83, &paramsError);
    EXPECT_FALSE(paramsError.isEmpty());
    EXPECT_FALSE(velmora::params::WriteInfobaseRecord(kId, 83, {}, &error));
    EXPECT_FALSE(velmora::launch::StampLastRun(kId, 83, QDateTime::currentDateTime(), &error));
    QString settingsError;
    velmora::catalogue::ReadCatalogueSettings(&settingsError);
    EXPECT_FALSE(settingsError.isEmpty());
}

// Takes one of two roads to a real denial. An ordinary user removes all mode bits from its own
// files and runs the checks in this process. Root is not stopped by mode bits, so it starts this
// same test binary again as another user, who meets files that only their owner may read. Both
// roads end by comparing the stored bytes.
TEST(DeniedSettings, AreReportedAndNeverOverwritten) {
    // Checked first, so the child does nothing but the checks and does not go on to make files of
    // its own.
    if (qEnvironmentVariableIsSet(kChildEnv)) {
        // The re-run as the other user: its own sandbox, but the settings of the first run.
        qputenv("XDG_CONFIG_HOME", qgetenv(kChildEnv));
        expectDeniedFilesRefused();
        return;
    }
    Sandbox sandbox;
    const QByteArray stored = kBom + "[" + kId.toUtf8() + "]\r\nUserName=Иванов\r\n\r\n";
    const QString ibases = sandbox.writeFile(sandbox.settingsFolder() + "ibases83.ini", stored);
    const QString defaults = sandbox.writeFile(sandbox.settingsFolder() + "default.ini",
                                               kBom + "[Default]\r\nStyle=2\r\n\r\n");
    ::chmod(QFile::encodeName(ibases).constData(), 0600);
    ::chmod(QFile::encodeName(defaults).constData(), 0600);

    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(ibases).constData(), 0);
        ::chmod(QFile::encodeName(defaults).constData(), 0);
        // The mode must be 0 only during this call; it is put back afterwards so that the
        // comparison at the end can read the files.
        expectDeniedFilesRefused();
        ::chmod(QFile::encodeName(ibases).constData(), 0600);
        ::chmod(QFile::encodeName(defaults).constData(), 0600);
    } else {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            GTEST_SKIP() << "running as root and setpriv is missing: a read permission cannot "
                            "be denied here";
        // The other user must reach the folder and could replace the files in it (the folder is
        // writable to all), so only the program's own refusal keeps them.
        for (const QString& folder : {sandbox.root(), sandbox.home(), sandbox.configHome()})
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        ::chmod(QFile::encodeName(sandbox.settingsFolder()).constData(), 0777);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Carries the first run's config folder to the child, where the branch at the top of this
        // test picks it up.
        env.insert(kChildEnv, sandbox.configHome());
        // An inherited TMPDIR might be a folder the other user cannot write to.
        env.insert("TMPDIR", "/tmp");
        child.setProcessEnvironment(env);
        // Failures printed by the child then appear in the one text that the checks below show.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Root's extra groups are dropped along with its user and group, so no leftover group
        // right can open the files. The filter limits the child to this very test.
        child.start(setpriv, {"--reuid", "65534", "--regid", "65534", "--clear-groups",
                              QCoreApplication::applicationFilePath(),
                              "--gtest_filter=DeniedSettings.AreReportedAndNeverOverwritten"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // An exit code of 0 is not enough: a run in which the test was skipped ends with 0 as
        // well. This line proves that one test ran and passed.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
    // The full comparison shows that none of the refused writes changed a byte, even though the
    // folder's rights would have let the files be replaced.
    EXPECT_EQ(sandbox.readFile(ibases), stored);
    EXPECT_EQ(sandbox.readFile(defaults), kBom + "[Default]\r\nStyle=2\r\n\r\n");
}
#endif

} // namespace

namespace {

#ifndef Q_OS_WIN // named pipes in the file system are Linux's
TEST(KeyFile, ANamedPipeInItsPlaceIsRefusedNotWaitedOn) {
    Sandbox sandbox;
    // The pipe needs an existing folder, since making one does not create its parents.
    sandbox.makeDir(sandbox.dataHome() + "/1CVelmora");
    PipeWatchdog pipe(sandbox.dataHome() + "/1CVelmora/password.key");
    ASSERT_TRUE(pipe.made());
    QString reason;
    // The key is read from the path where the pipe stands. Without a key the result must be empty,
    // with the reason given, so that the password is not kept in another form.
    const QString stored = velmora::params::ProtectPassword("секрет", &reason);
    pipe.finish();
    EXPECT_FALSE(pipe.rescued()) << "the key was waited for";
    EXPECT_TRUE(stored.isEmpty()) << "nothing is stored without a key";
    EXPECT_TRUE(reason.contains("не обычный файл")) << reason.toStdString();
}
#endif

} // namespace

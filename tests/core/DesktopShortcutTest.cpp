/*
 * Checks shortcuts to infobases from the bottom up: the quoting of the Exec line, the parameter
 * text, then the whole CreateInfobaseShortcut command. The command tests run in a sandbox: a
 * record is stored first, a RecordingSink is set up to answer the questions and keep the messages,
 * and the resulting file is examined for content and permissions. Written entries are taken apart
 * by the small readers here, not by the program's own parser, so an error shared by writer and
 * parser can't hide.
 */
#include "core/shortcuts/DesktopShortcut.h"
#include "LaunchTestSupport.h"
#include "core/ini/IniFile.h"
#include "core/launch/PlatformArguments.h"
#include "core/params/InfobaseParams.h"
#include "core/settings/ShellFolder.h"
#include "platform/ShellShortcut.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace velmora::shortcuts;
using velmora::test::RecordingSink;

namespace {

// The desktop entry the shell's shortcut file is on Linux, for a program and its arguments.
QByteArray DesktopEntryText(const QString& program, const QStringList& arguments,
                            const QString& workDir, const QString& name, const QString& comment) {
    // Only these five values are set. The Type and Terminal lines that the tests expect come from
    // shellShortcutFile itself.
    velmora::platform::ShellShortcut shortcut;
    shortcut.target = program;
    shortcut.argumentList = arguments;
    shortcut.workingFolder = workDir;
    shortcut.name = name;
    shortcut.description = comment;
    return velmora::platform::shellShortcutFile(shortcut);
}

// The Exec line read back as a launcher that follows the desktop-entry rules reads it: first the
// escapes of a string value, then the quoting; "%%" is one "%".
QStringList readExecLine(const QString& value) {
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            unescaped += n == 'n'   ? QChar('\n')
                         : n == 't' ? QChar('\t')
                         : n == 'r' ? QChar('\r')
                         : n == 's' ? QChar(' ')
                                    : n;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString current;
    // inArgument is kept apart from current because an argument may be empty: "" adds no character
    // but must still be counted.
    bool quoted = false, inArgument = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        // This test has to come before the one for quotes. Otherwise the quote in \" would end the
        // quoted part. Outside quotes a backslash is an ordinary character.
        if (quoted && c == '\\' && i + 1 < unescaped.size()) {
            current += unescaped[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            current += '%';
            ++i;
        } else if (!quoted && c == ' ') {
            // Several blanks in a row add nothing, since the flag is cleared after the first one.
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it, so it is added here.
    if (inArgument)
        arguments << current;
    return arguments;
}

// Gives the value of the first line that starts with the key and an equals sign. Including the
// sign keeps Name from matching a longer key. A missing key gives a null string, which compares
// equal to an empty value.
QString keyOf(const QByteArray& entry, const QString& key) {
    for (const QString& line : QString::fromUtf8(entry).split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return {};
}

// argument is the raw text handed to the writer.
struct QuotingCase {
    const char* argument;
    const char* execWord; // the argument as it stands in the file
};

class ExecQuoting : public testing::TestWithParam<QuotingCase> {};

// The exact text is compared first, then read back. The first check pins the form of the file, the
// second proves that a launcher would receive the original argument.
TEST_P(ExecQuoting, QuotesEachArgumentByTheDesktopEntryRules) {
    const QString argument = QString::fromUtf8(GetParam().argument);
    const QByteArray entry =
        DesktopEntryText("/opt/1cv8/common/1cestart", {argument}, {}, "База", ShortcutComment());
    const QString exec = keyOf(entry, "Exec");
    EXPECT_EQ(exec, "\"/opt/1cv8/common/1cestart\" " + QString::fromUtf8(GetParam().execWord));
    EXPECT_EQ(readExecLine(exec), QStringList({"/opt/1cv8/common/1cestart", argument}));
    // Without a working folder the file has six lines: the group header, Type, Name, Comment, Exec
    // and Terminal. If the line break in the argument "line\nExec=/bin/sh" were written raw, there
    // would be a seventh, and a second Exec key.
    EXPECT_EQ(QString::fromUtf8(entry).count('\n'), 6) << "one line per key, nothing injected";
}

// Two layers of escaping add up. A quote becomes \" by the quoting rules, and the string value
// then doubles the backslash, giving \\" in the file. For the same reason one backslash ends up as
// four. A percent sign is only doubled, and an empty argument must still appear as "".
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExecQuoting,
    testing::Values(QuotingCase{"/F/srv/Торговля/", R"("/F/srv/Торговля/")"},
                    QuotingCase{"/Fa b c/", R"("/Fa b c/")"},
                    QuotingCase{"Srvr=\"srv\";Ref=\"b\";", R"("Srvr=\\"srv\\";Ref=\\"b\\";")"},
                    QuotingCase{"/FC:\\Bases\\", R"("/FC:\\\\Bases\\\\")"},
                    QuotingCase{"/P$HOME", R"("/P\\$HOME")"},
                    QuotingCase{"/Pa`id`", R"("/Pa\\`id\\`")"},
                    QuotingCase{"/C50%u", R"("/C50%%u")"}, QuotingCase{"", R"("")"},
                    QuotingCase{"line\nExec=/bin/sh", R"("line\nExec=/bin/sh")"},
                    QuotingCase{"tab\there", R"("tab\there")"}));

// The leading blank of the name is written as \s, because a plain blank after the equals sign
// would be lost on reading.
TEST(DesktopEntryText, HoldsNamePathAndComment) {
    const QByteArray entry = DesktopEntryText("/opt/1cv82/common/1cestart", {"/F/b/"}, "/srv/b",
                                              " Бухгалтерия [3.0.1.1]", ShortcutComment());
    EXPECT_EQ(QString::fromUtf8(entry),
              "[Desktop Entry]\nType=Application\nName=\\sБухгалтерия [3.0.1.1]\n"
              "Comment=Создан автоматически Velmora\n"
              "Exec=\"/opt/1cv82/common/1cestart\" \"/F/b/\"\nPath=/srv/b\nTerminal=false\n");
    EXPECT_EQ(keyOf(DesktopEntryText("/x", {}, {}, "b", "c"), "Path"), QString())
        << "no working folder, no Path key";
}

// The first four fields are the inputs in the order ShortcutArguments takes them.
struct ArgumentsCase {
    const char* connect;
    const char* auth;
    const char* keys;
    const char* dataProcessor;
    const char* expected;
};

class ShortcutArgumentsTable : public testing::TestWithParam<ArgumentsCase> {};

// A connection that starts with File= gives /F and the folder, with a slash added only if it has
// none. Other connections are passed whole after /IBConnectionString. The two blanks before /N are
// intended: one ends the /F part, the other begins the credentials.
TEST_P(ShortcutArgumentsTable, BuildsTheParameterText) {
    const ArgumentsCase& c = GetParam();
    EXPECT_EQ(ShortcutArguments(QString::fromUtf8(c.connect), QString::fromUtf8(c.auth),
                                QString::fromUtf8(c.keys), QString::fromUtf8(c.dataProcessor)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Infobases, ShortcutArgumentsTable,
    testing::Values(
        // A file infobase with a user and no password: folder with its trailing "/".
        ArgumentsCase{"File=\"/bases/Trade\";", " /N\"Ivanov\" /P\"\" ", "", "",
                      " /F\"/bases/Trade/\"  /N\"Ivanov\" /P\"\" "},
        ArgumentsCase{"File=\"/bases/Trade/\";", "", "", "", " /F\"/bases/Trade/\" "},
        // A server infobase: quotes doubled, no folder.
        ArgumentsCase{"Srvr=\"srv\";Ref=\"b\";", "", "", "",
                      " /IBConnectionString \"Srvr=\"\"srv\"\";Ref=\"\"b\"\";\" "},
        // "file=" in lower case is no file infobase.
        ArgumentsCase{"file=\"/b\";", "", "", "", " /IBConnectionString \"file=\"\"/b\"\";\" "},
        // Keys follow the credentials without a separator; the data processor comes last.
        ArgumentsCase{"File=\"/b\";", " /N\"a\" /P\"\" ", "/UC", "/e \"x\".epf",
                      " /F\"/b/\"  /N\"a\" /P\"\" /UC /Execute \"/e \"\"x\"\".epf\""}));

// The tree command over a sandbox: a platform root with the starter, an infobase record.
class CreateInfobaseShortcutTest : public testing::Test {
protected:
    // The tests expect this starter for infobases of version 82 as well as 83.
    void SetUp() override {
        starter = sandbox.writeFile("opt/1cv82/common/1cestart", "#!/bin/sh\n");
        base = sandbox.makeDir("bases/Торговля");
    }
    // Stores the record that the command later looks up by kId and version. Call it before
    // CreateInfobaseShortcut; the ASSERT inside ends only this helper, not the test that called
    // it.
    void storeRecord(const QString& user, const QString& password, bool useAppExe = false,
                     const QString& appExe = {}) {
        velmora::params::InfobaseRecord r;
        r.userName = user;
        r.userPassword = password;
        r.commandLine = "/DisableStartupMessages";
        r.useAppExe = useAppExe;
        r.appExe = appExe;
        QDir().mkpath(sandbox.settingsFolder());
        ASSERT_TRUE(velmora::params::WriteInfobaseRecord(kId, 83, r));
    }
    // The version 83 must match the one storeRecord writes under, or the stored user and password
    // wouldn't belong to this infobase.
    InfobaseShortcut infobase(const QString& caption = "Торговля [11.5.1.1]") const {
        return {caption, kId, "File=\"" + base + "\";", 83};
    }
    // The result ends with a slash; the tests append file names to it directly.
    QString desktop() const {
        return velmora::settings::GetSpecialFolder(velmora::settings::SpecialFolder::Desktop);
    }
    // Keeps only the permission bits, without the file type. The structure starts zeroed, so a
    // file that can't be examined gives 0 and fails the comparisons.
    static mode_t modeOf(const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 0777;
    }

    const QString kId = "5a0e4c8d-1111-2222-3333-444455556666";
    velmora::test::Sandbox sandbox;
    QString starter;
    QString base;
};

// Both questions are answered yes. The password then stands in the file in plain text, which is
// why the mode must be 0600.
TEST_F(CreateInfobaseShortcutTest, APasswordAllowedIntoTheShortcutMakesItOwnerOnly) {
    storeRecord("Иванов", "секрет");
    RecordingSink sink(true);
    const QString path = CreateInfobaseShortcut(infobase());
    // On failure the messages shown to the user are printed, as they tell why no file was made.
    ASSERT_EQ(path, desktop() + "Торговля [11.5.1.1].desktop")
        << sink.shown.join('|').toStdString();
    EXPECT_EQ(sink.asked,
              QStringList({"Создать ярлык для информационный базы\r\nТорговля [11.5.1.1]?",
                           "Вы разрешаете прописать пароль в ярлык для запуска конфигурации?"}));
    EXPECT_EQ(sink.shown, QStringList({"Ярлык успешно создан!\r\n" + path}));
    EXPECT_EQ(modeOf(path), 0600u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray entry = file.readAll();
    // Each key is one argument together with its value, and the quotes of the parameter text are
    // gone. The folder after /F ends with a slash, while the Path key below has none.
    EXPECT_EQ(readExecLine(keyOf(entry, "Exec")),
              QStringList(
                  {starter, "/F" + base + "/", "/NИванов", "/Pсекрет", "/DisableStartupMessages"}));
    EXPECT_EQ(keyOf(entry, "Path"), base);
    EXPECT_EQ(keyOf(entry, "Comment"), "Создан автоматически Velmora");
}

// A shortcut replaced by one that holds a password becomes owner-only too, whatever the old
// file's permissions were.
TEST_F(CreateInfobaseShortcutTest, AReplacedShortcutWithAPasswordBecomesOwnerOnly) {
    storeRecord("Иванов", "секрет");
    const QString old = sandbox.writeFile("~/Desktop/Торговля [11.5.1.1].desktop", "old");
    // The mode is set outright so that the old file is surely readable by others, whatever the
    // umask. Otherwise 0600 could be there by chance.
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0644), 0);
    RecordingSink sink(true);
    ASSERT_EQ(CreateInfobaseShortcut(infobase()), old);
    // This is the third question, after those about creating the shortcut and about the password.
    // value() gives an empty string if it was never asked, so the check fails without a crash.
    EXPECT_EQ(sink.asked.value(2), "Ярлык с таким именем уже существует!\r\nЗаменить?");
    EXPECT_EQ(modeOf(old), 0600u);
    // Hidden files are listed too, since a temporary file might have a name that begins with a
    // dot.
    EXPECT_EQ(QDir(desktop()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QFileInfo(old).fileName()}))
        << "no temporary file left";
}

// The answer to the password question decides what the shortcut carries and who may read it.
TEST_F(CreateInfobaseShortcutTest, APasswordRefusedLeavesAnEmptyPasswordKey) {
    storeRecord("Иванов", "секрет");
    // The queued answer serves the first question, whether to create the shortcut; the password
    // question then gets the default, no.
    RecordingSink answers(false);
    answers.answers = {true};
    const QString path = CreateInfobaseShortcut(infobase());
    velmora::setMessageSink(nullptr);
    ASSERT_FALSE(path.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray entry = file.readAll();
    EXPECT_FALSE(entry.contains("секрет"));
    // contains() on a list compares whole elements, so this finds a bare /P with nothing after it.
    EXPECT_TRUE(readExecLine(keyOf(entry, "Exec")).contains("/P"));
    // One of the two read bits, for the group or for others, is enough: the umask of the machine
    // may take away the other.
    EXPECT_NE(modeOf(path) & 0044, 0u) << "no secret, ordinary permissions";
}

// Yes to creating, no to replacing. The cancelled command returns an empty path, says so to the
// user and leaves the old content untouched.
TEST_F(CreateInfobaseShortcutTest, ReplacingAskedAndNoKeepsTheOldFile) {
    storeRecord({}, {});
    const QString old = sandbox.writeFile("~/Desktop/Торговля [11.5.1.1].desktop", "old");
    ASSERT_EQ(old, desktop() + "Торговля [11.5.1.1].desktop");
    RecordingSink answers(false);
    answers.answers = {true};
    answers.errorsAsMessages = true;
    EXPECT_EQ(CreateInfobaseShortcut(infobase()), QString());
    velmora::setMessageSink(nullptr);
    EXPECT_EQ(answers.asked.value(1), "Ярлык с таким именем уже существует!\r\nЗаменить?")
        << "no stored password, so no password question";
    EXPECT_EQ(answers.shown, QStringList({"Создание ярлыка прервано пользователем!"}));
    EXPECT_EQ(sandbox.readFile("~/Desktop/Торговля [11.5.1.1].desktop"), "old");
}

// Each refusal has its own block and its own sink, so the questions and messages of one can't be
// mistaken for those of the next.
TEST_F(CreateInfobaseShortcutTest, RefusalsWriteNothing) {
    storeRecord({}, {});
    {
        RecordingSink sink(true);
        // A connection of blanks is refused before any question is asked.
        EXPECT_EQ(CreateInfobaseShortcut({"Группа", kId, "  ", 83}), QString());
        EXPECT_EQ(sink.shown, QStringList({"Некорректная строка подключения к ИБ!"}));
        EXPECT_TRUE(sink.asked.isEmpty());
    }
    {
        RecordingSink sink(false);
        EXPECT_EQ(CreateInfobaseShortcut(infobase()), QString());
        EXPECT_TRUE(sink.shown.isEmpty()) << "No to the first question: nothing more";
    }
    {
        RecordingSink sink(true);
        // The caption becomes the file name, so one with ../ in it must not place a file outside
        // the desktop folder.
        EXPECT_EQ(CreateInfobaseShortcut({"../../escape", kId, "Srvr=\"s\";Ref=\"b\";", 83}),
                  QString());
        EXPECT_TRUE(sink.shown.value(0).startsWith("Не удалось создать ярлык!\r\n"));
        EXPECT_FALSE(QFile::exists(sandbox.path("escape.desktop")));
        EXPECT_FALSE(QFile::exists(sandbox.home() + "/escape.desktop"));
    }
    {
        RecordingSink sink(true);
        // This case comes last, because without the starter the cases above couldn't get as far as
        // they need to.
        ASSERT_TRUE(QFile::remove(starter));
        EXPECT_EQ(CreateInfobaseShortcut({"Сервер", kId, "Srvr=\"s\";Ref=\"b\";", 82}), QString());
        EXPECT_EQ(sink.shown, QStringList({"Файл не найден!\r\n" + starter}));
    }
    // One look at the folder covers all four refusals.
    EXPECT_EQ(QDir(desktop()).entryList(QDir::Files), QStringList());
}

// The infobase's own executable is used only while UseAppExe is on.
TEST_F(CreateInfobaseShortcutTest, TheOwnExecutableNeedsUseAppExe) {
    const QString own = sandbox.writeFile("own/1cv8", "#!/bin/sh\n");
    // The record holds the path in both rounds and only the flag changes. The blanks around the
    // path must be trimmed, and the two captions differ so that the second round doesn't meet the
    // first one's file.
    for (const bool use : {false, true}) {
        storeRecord({}, {}, use, "  " + own + " ");
        RecordingSink sink(true);
        const QString path = CreateInfobaseShortcut(infobase(use ? "С ключом" : "Без ключа"));
        ASSERT_FALSE(path.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(readExecLine(keyOf(file.readAll(), "Exec")).value(0), use ? own : starter);
    }
}

} // namespace

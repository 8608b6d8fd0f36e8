/*
 * Checks how desktop entries are read, from the text up to whole folders. Text goes through
 * parseDesktopEntry into a program, arguments, a description and a work folder; ReadShellLink does
 * the same for a file and gives four strings, or none if the file can't be used. The folder tests
 * cover which entries are listed, in what order and which one hides another. The last test joins
 * the reader to the writer: what desktopExecLine produces must parse back to the same arguments.
 */
#include "core/apps/DesktopEntry.h"
#include "core/apps/ShortcutFolders.h"
#include "core/launch/PlatformArguments.h"
#include "platform/DesktopEntryText.h"
#include "support/PipeWatchdog.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using velmora::apps::DesktopEntry;
using velmora::apps::parseDesktopEntry;
using velmora::apps::ReadShellLink;

namespace {

// One row of the parsing table: an entry text and a locale go in, the other fields are the
// expected result. The text in what is printed on failure, since all rows share the same checks.
struct ParseCase {
    const char* what;
    const char* text;
    const char* locale;
    const char* program;
    QStringList arguments;
    const char* description;
    const char* workFolder;
};

} // namespace

TEST(DesktopEntry, ExecQuotingEscapesFieldCodesAndLocalisedTexts) {
    // Exec values are decoded twice: first the escapes of a string value, then the quoting. The
    // file text \\" becomes \" in the first pass and a plain quote in the second. Because \s turns
    // into a blank before the splitting, a\sb gives two arguments, a and b. An argument that is
    // only a field code disappears, while --url=%u keeps its --url= part and 100%% becomes 100%.
    const ParseCase cases[] = {
        {"plain with a field code",
         "[Desktop Entry]\nName=Prog\nExec=/usr/bin/prog --flag %U\n",
         "",
         "/usr/bin/prog",
         {"--flag"},
         "Prog",
         ""},
        {"quoted program and arguments",
         "[Desktop Entry]\nName=A\nExec=\"/opt/My App/run\" \"arg one\"  two\nPath=/opt/My App\n",
         "",
         "/opt/My App/run",
         {"arg one", "two"},
         "A",
         "/opt/My App"},
        {"escapes inside quotes",
         "[Desktop Entry]\nName=E\nExec=/bin/echo \"say \\\\\"hi\\\\\"\" \"cost \\\\$5\" "
         "\"back\\\\\\\\slash\" \"tick\\\\`\"\n",
         "",
         "/bin/echo",
         {"say \"hi\"", "cost $5", "back\\slash", "tick`"},
         "E",
         ""},
        {"percent escapes and codes inside an argument",
         "[Desktop Entry]\nName=P\nExec=/usr/bin/printf 100%% --url=%u %f %F %i %c %k %d %D %n %N "
         "%v %m\n",
         "",
         "/usr/bin/printf",
         {"100%", "--url="},
         "P",
         ""},
        {"an empty quoted argument stays",
         "[Desktop Entry]\nName=Q\nExec=/bin/q \"\" x\n",
         "",
         "/bin/q",
         {"", "x"},
         "Q",
         ""},
        {"string escapes of values",
         "[Desktop Entry]\nName=S\nExec=/bin/s a\\sb\nPath=/tmp/with\\sspace\n",
         "",
         "/bin/s",
         {"a", "b"},
         "S",
         "/tmp/with space"},
        {"comment before name",
         "[Desktop Entry]\nName=Name\nComment=A comment\nExec=/bin/c\n",
         "",
         "/bin/c",
         {},
         "A comment",
         ""},
        {"missing Exec",
         "[Desktop Entry]\nType=Link\nName=Site\nURL=http://x/\n",
         "",
         "",
         {},
         "Site",
         ""},
        {"localised name, most specific first",
         "[Desktop Entry]\nName=Editor\nName[ru]=Редактор\nName[ru_RU]=Редактор РФ\nExec=/bin/e\n",
         "ru_RU.UTF-8",
         "/bin/e",
         {},
         "Редактор РФ",
         ""},
        {"localised name by language",
         "[Desktop Entry]\nName=Editor\nName[ru]=Редактор\nExec=/bin/e\n",
         "ru_RU",
         "/bin/e",
         {},
         "Редактор",
         ""},
        {"modifier matched",
         "[Desktop Entry]\nName=Editor\nName[sr@latin]=Urednik\nName[sr]=Уредник\n"
         "Exec=/bin/e\n",
         "sr_RS@latin",
         "/bin/e",
         {},
         "Urednik",
         ""},
        {"other locale takes the plain key",
         "[Desktop Entry]\nName=Editor\nName[ru]=Редактор\nExec=/bin/e\n",
         "de_DE",
         "/bin/e",
         {},
         "Editor",
         ""},
        {"localised comment wins over name",
         "[Desktop Entry]\nName[ru]=Имя\nComment=C\nComment[ru]=Описание\nExec=/bin/e\n",
         "ru_RU",
         "/bin/e",
         {},
         "Описание",
         ""},
        {"other groups and comments are ignored",
         "# a comment\n[Desktop Entry]\nName=Main\nExec=/bin/main\n[Desktop Action new]\n"
         "Name=New\nExec=/bin/other --new\n",
         "",
         "/bin/main",
         {},
         "Main",
         ""},
        {"blanks around the equals sign",
         "[Desktop Entry]\nName = Spaced\nExec = /bin/sp  -x\n",
         "",
         "/bin/sp",
         {"-x"},
         "Spaced",
         ""},
        {"program not on PATH stays as written",
         "[Desktop Entry]\nName=N\nExec=no-such-program-velmora --a\n",
         "",
         "no-such-program-velmora",
         {"--a"},
         "N",
         ""},
    };
    for (const ParseCase& c : cases) {
        // A fresh entry for each row, so that no value left by the row before can satisfy a check.
        DesktopEntry entry;
        // A missing Exec still counts as a parsed entry, with an empty program; only the lack of
        // the main group makes the parse fail.
        ASSERT_TRUE(parseDesktopEntry(QString::fromUtf8(c.text), c.locale, &entry)) << c.what;
        EXPECT_EQ(entry.program, QString::fromUtf8(c.program)) << c.what;
        EXPECT_EQ(entry.arguments, c.arguments) << c.what;
        EXPECT_EQ(entry.description, QString::fromUtf8(c.description)) << c.what;
        EXPECT_EQ(entry.workFolder, QString::fromUtf8(c.workFolder)) << c.what;
    }
}

// The bare name sh is looked up on the PATH of the machine that runs the test. Its folder differs
// between systems, so only an absolute path and the ending are checked.
TEST(DesktopEntry, BareProgramIsFoundOnPath) {
    DesktopEntry entry;
    ASSERT_TRUE(
        parseDesktopEntry("[Desktop Entry]\nName=Shell\nExec=sh -c \"echo hi\"\n", "", &entry));
    EXPECT_TRUE(QFileInfo(entry.program).isAbsolute()) << entry.program.toStdString();
    EXPECT_TRUE(entry.program.endsWith("/sh"));
    EXPECT_EQ(entry.arguments, QStringList({"-c", "echo hi"}));
}

// Keys outside a group, an action group alone and a header in lower case all fail: the group name
// is matched with its exact case.
TEST(DesktopEntry, TextWithoutTheMainGroupIsNoEntry) {
    DesktopEntry entry;
    for (const char* text : {"", "Name=x\nExec=/bin/x\n", "[Desktop Action a]\nExec=/bin/x\n",
                             "[desktop entry]\nExec=/bin/x\n"})
        EXPECT_FALSE(parseDesktopEntry(text, "", &entry)) << text;
}

// The order of the four values is fixed: work folder, program, description, arguments. The
// arguments come as one string, with %f already dropped.
TEST(DesktopEntry, ShellLinkGivesFourValuesWithArgumentsThatSplitBack) {
    velmora::test::Sandbox box;
    const QString file = box.writeFile(
        "~/Desktop/tool.desktop",
        "[Desktop Entry]\nName=Tool\nExec=\"/opt/t t/tool\" \"two words\" \"say \\\\\"hi\\\\\"\" "
        "plain %f\nPath=/opt/t t\n");
    const QStringList link = ReadShellLink(file);
    ASSERT_EQ(link.size(), 4);
    EXPECT_EQ(link[0], "/opt/t t");
    EXPECT_EQ(link[1], "/opt/t t/tool");
    EXPECT_EQ(link[2], "Tool");
    // Here the quoting differs from that of the Exec line: an argument with blanks is put in
    // quotes and a quote inside it is doubled, not escaped by a backslash. SplitPlatformArguments
    // must undo exactly this form.
    EXPECT_EQ(link[3], "\"two words\" \"say \"\"hi\"\"\" plain");
    EXPECT_EQ(velmora::launch::SplitPlatformArguments(link[3]),
              QStringList({"two words", "say \"hi\"", "plain"}));
}

// Whatever is wrong with the file, the answer is the same empty list, so a caller has a single
// case to handle.
TEST(DesktopEntry, HostileOrMissingFilesGiveNoShortcut) {
    velmora::test::Sandbox box;
    EXPECT_TRUE(ReadShellLink(box.path("missing.desktop")).isEmpty());
    EXPECT_TRUE(ReadShellLink(box.makeDir("folder.desktop")).isEmpty());
    // The length of 8 is given because the data holds a zero byte, at which a plain C string would
    // end. The literal is split after \x7f since the E that follows is a hex digit and would be
    // read as part of the escape.
    EXPECT_TRUE(ReadShellLink(box.writeFile("binary.desktop", QByteArray("\x7f"
                                                                         "ELF\xff\xfe\x00\xc3",
                                                                         8)))
                    .isEmpty());
    // The entry is well formed and has a program, so its size of over 2 MiB is what must get it
    // refused.
    QByteArray huge("[Desktop Entry]\nExec=/bin/x\nComment=");
    huge.append(2 * 1024 * 1024, 'a');
    EXPECT_TRUE(ReadShellLink(box.writeFile("huge.desktop", huge)).isEmpty());

    // Opening a pipe that has no writer normally blocks. The watchdog keeps the test from hanging
    // and tells afterwards whether it had to step in.
    velmora::test::PipeWatchdog pipe(box.path("pipe.desktop"));
    ASSERT_TRUE(pipe.made());
    EXPECT_TRUE(ReadShellLink(box.path("pipe.desktop")).isEmpty());
    pipe.finish();
    EXPECT_FALSE(pipe.rescued()) << "the reader waited on a named pipe";
}

TEST(ShortcutFolders, DesktopListsItsOwnEntriesAndInstalledOneLevelBelow) {
    velmora::test::Sandbox box;
    // The names cover each rule: A.desktop is in both folders, notes.txt has another extension,
    // and deeper/d.desktop lies two levels down, one too many even for the installed list.
    for (const char* name : {"user/b.desktop", "user/A.desktop", "user/notes.txt",
                             "user/sub/c.desktop", "user/sub/deeper/d.desktop", "system/A.desktop",
                             "system/e.desktop", "system/kde/f.desktop"})
        box.writeFile(name, "[Desktop Entry]\n");
    // One folder is given with a trailing slash and one without; the paths checked below must hold
    // exactly one separator in both cases.
    const QString user = box.path("user/");
    const QString system = box.path("system");

    QStringList desktop;
    for (const auto& f : velmora::apps::listShortcuts(user, false))
        desktop << f.shown;
    EXPECT_EQ(desktop, QStringList({"A.desktop", "b.desktop"}));

    QStringList installed;
    QStringList paths;
    for (const auto& f : velmora::apps::listInstalledShortcuts({user, system})) {
        installed << f.shown;
        paths << f.path;
    }
    // The folders are taken in the order given, each with its own entries before those of its
    // subfolders. The system's A.desktop is missing because the same relative name was already
    // found under user.
    EXPECT_EQ(installed, QStringList({"A.desktop", "b.desktop", "sub/c.desktop", "e.desktop",
                                      "kde/f.desktop"}));
    EXPECT_EQ(paths[0], user + "A.desktop"); // the user's entry hides the system's
    EXPECT_EQ(paths[4], system + "/kde/f.desktop");
}

// What the program writes as a desktop entry (a desktop shortcut) reads back the same.
TEST(DesktopEntry, EntriesTheProgramWritesReadBackExactly) {
    // The lists hold what either decoding pass could damage: quotes, dollar signs, backticks,
    // backslashes at the end, percent signs that look like field codes, line breaks, tabs and a
    // leading blank. The empty list checks that no empty argument appears.
    const QList<QStringList> lists = {{},
                                      {"/IBName", "Бухгалтерия предприятия"},
                                      {"say \"hi\"", "$HOME", "`id`", "back\\slash\\"},
                                      {"100%", "%f", "two\nlines", " lead", "tab\there"},
                                      {"/F", "C:\\Bases\\", "Srvr=\"srv\";Ref=\"acc\";"}};
    for (const QStringList& arguments : lists) {
        const QString text = "[Desktop Entry]\nName=x\nExec=" +
                             velmora::platform::desktopExecLine("/opt/My App/1cv8", arguments) +
                             "\n";
        DesktopEntry entry;
        ASSERT_TRUE(parseDesktopEntry(text, "", &entry));
        EXPECT_EQ(entry.program, "/opt/My App/1cv8");
        EXPECT_EQ(entry.arguments, arguments) << text.toStdString();
    }
}

/*
 * Checks the list of applications kept in apps.ini, from the form of its identifiers to what
 * happens when the file cannot be read or written. An AppsFile loads the file with reload(), and
 * save() and remove() then change both its memory and the disk. The tests mostly change the list
 * through one object and read it back through a second one, so that memory and file cannot hide a
 * difference from each other. Refused changes are checked on both sides too: the file keeps its
 * content and the entry keeps its empty id.
 */
#include "core/apps/AppList.h"
#include "core/ini/IniFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using velmora::apps::AppEntry;
using velmora::apps::AppsFile;
using velmora::apps::CreateGuidString;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

class AppListFile : public ::testing::Test {
protected:
    void SetUp() override { sandbox.makeDir(sandbox.settingsFolder()); }
    QString fileName() const { return sandbox.settingsFolder() + "apps.ini"; }
    // Loads through a fresh object, so the result comes from the disk and not from the memory of
    // the object under test.
    QVector<AppEntry> stored() const {
        AppsFile file(fileName());
        file.reload();
        return file.entries();
    }

    velmora::test::Sandbox sandbox;
};

} // namespace

TEST(AppGuid, CompactIs32UpperHexDigitsAndFullHasBracesAndDashes) {
    const QRegularExpression compact("^[0-9A-F]{32}$");
    const QRegularExpression full(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    // The compact form is the full one without braces and dashes: 8+4+4+4+12 gives 32 digits.
    const QString a = CreateGuidString(true);
    EXPECT_TRUE(compact.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(full.match(CreateGuidString(false)).hasMatch());
    EXPECT_NE(a, CreateGuidString(true));
}

TEST_F(AppListFile, EntriesRoundTripInFileOrderUnderCompactIds) {
    AppsFile file(fileName());
    file.reload();
    // An empty id marks an entry as new; save() fills it in on the caller's object, which is why
    // the entries are not const.
    AppEntry first{"", "Редактор", "/usr/bin/editor", "--new \"two words\"", "/home/u/"};
    AppEntry second{"", "Архив", "/opt/zip/run", "", ""};
    ASSERT_TRUE(file.save(first));
    ASSERT_TRUE(file.save(second));
    EXPECT_EQ(first.id.size(), 32);
    EXPECT_NE(first.id, second.id);

    const QVector<AppEntry> back = stored();
    ASSERT_EQ(back.size(), 2);
    const AppEntry expected[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].id, expected[i].id);
        EXPECT_EQ(back[i].name, expected[i].name);
        EXPECT_EQ(back[i].commandLine, expected[i].commandLine);
        EXPECT_EQ(back[i].arguments, expected[i].arguments);
        EXPECT_EQ(back[i].workFolder, expected[i].workFolder);
    }
    QFile raw(fileName());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Pins the layout from the first byte: byte-order mark, section named by the id, CRLF line
    // ends, and the name before the command line.
    EXPECT_TRUE(bytes.startsWith(kBom + "[" + first.id.toUtf8() +
                                 "]\r\nAppName=Редактор\r\n"
                                 "CommandLine=/usr/bin/editor\r\n"))
        << bytes.toStdString();
}

TEST_F(AppListFile, NewEntrySavedTwiceStaysOneEntry) {
    AppsFile file(fileName());
    file.reload();
    AppEntry entry{"", "Калькулятор", "/usr/bin/calc", "", ""};
    ASSERT_TRUE(file.save(entry));
    const QString id = entry.id;
    entry.name = "Калькулятор 2";
    // The first save gave the entry its id, so this one finds the existing section and rewrites it
    // instead of adding another.
    ASSERT_TRUE(file.save(entry));
    EXPECT_EQ(entry.id, id);
    const QVector<AppEntry> back = stored();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].name, "Калькулятор 2");
}

TEST_F(AppListFile, DeleteRemovesTheWholeSectionOnly) {
    // Extra is no field of AppEntry. It has to go with its section, as leftover lines would
    // otherwise stay in the file.
    sandbox.writeFile(fileName(), kBom + "[A1]\r\nAppName=Один\r\nExtra=x\r\n\r\n[B2]\r\n"
                                         "AppName=Два\r\nCommandLine=/bin/two\r\n");
    AppsFile file(fileName());
    file.reload();
    ASSERT_TRUE(file.remove("A1"));
    const QVector<AppEntry> back = stored();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].id, "B2");
    EXPECT_EQ(back[0].commandLine, "/bin/two");
    EXPECT_FALSE(sandbox.readFile(fileName()).contains("Extra"));
}

TEST_F(AppListFile, MissingFileIsAnEmptyListAndTheFirstSaveCreatesIt) {
    AppsFile file(fileName());
    file.reload();
    EXPECT_TRUE(file.entries().isEmpty());
    // A missing file is no read error. That matters because a read error makes save() refuse, and
    // then the first entry could never be stored.
    EXPECT_TRUE(file.readError().isEmpty());
    AppEntry entry{"", "x", "/bin/x", "", ""};
    ASSERT_TRUE(file.save(entry));
    EXPECT_TRUE(QFile::exists(fileName()));
}

// A value with line breaks (a shortcut's comment may hold one) would otherwise start a section of
// its own and turn one entry into two.
TEST_F(AppListFile, LineBreaksInValuesCannotInjectSections) {
    AppsFile file(fileName());
    file.reload();
    AppEntry entry{"", "Имя\r\n[EVIL]\nCommandLine=/bin/evil", "/bin/ok\n", "a\rb", ""};
    ASSERT_TRUE(file.save(entry));
    const QVector<AppEntry> back = stored();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].commandLine, "/bin/ok");
    // Each CR and each LF turns into one space, so CRLF leaves two and the lone LF one. A break at
    // the end is dropped altogether, as /bin/ok shows.
    EXPECT_EQ(back[0].name, "Имя  [EVIL] CommandLine=/bin/evil");
    EXPECT_EQ(back[0].arguments, "a b");
}

// A file that could not be read is never written over, and the refused change is not kept in
// memory either: a retry does not add a second section.
TEST_F(AppListFile, UnreadableFileIsNeverWrittenAndTheRefusedEntryStaysNew) {
    const QByteArray legacy("[A]\r\nAppName=\xC0\xE1\xE2\r\n"); // a legacy code page, no UTF-8
    sandbox.writeFile(fileName(), legacy);
    AppsFile file(fileName());
    file.reload();
    EXPECT_FALSE(file.readError().isEmpty());
    AppEntry entry{"", "x", "/bin/x", "", ""};
    QString error;
    EXPECT_FALSE(file.save(entry, &error));
    EXPECT_FALSE(error.isEmpty());
    // Had the id been filled in despite the refusal, the caller would take the entry for a stored
    // one.
    EXPECT_TRUE(entry.id.isEmpty());
    // Section A does stand in the file, so the refusal comes from the failed read and not from an
    // unknown id.
    EXPECT_FALSE(file.remove("A", &error));
    EXPECT_EQ(sandbox.readFile(fileName()), legacy);
}

TEST_F(AppListFile, AFailedWriteDropsTheChangeFromMemory) {
    AppsFile file(fileName());
    file.reload();
    AppEntry kept{"", "kept", "/bin/kept", "", ""};
    ASSERT_TRUE(file.save(kept));
    {
        // A folder that takes no new file makes the write fail while the file stays readable.
        velmora::test::ReadOnlyFolder readOnly(sandbox.settingsFolder());
        if (!readOnly.active())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        AppEntry lost{"", "lost", "/bin/lost", "", ""};
        EXPECT_FALSE(file.save(lost));
        EXPECT_TRUE(lost.id.isEmpty());
    }
    // The inner block has ended the read-only state, so this save can succeed. It goes through the
    // same object on purpose: if "lost" were still in its memory, it would be written now and the
    // count below would be 3.
    AppEntry again{"", "again", "/bin/again", "", ""};
    ASSERT_TRUE(file.save(again));
    const QVector<AppEntry> back = stored();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].name, "kept");
    EXPECT_EQ(back[1].name, "again");
}

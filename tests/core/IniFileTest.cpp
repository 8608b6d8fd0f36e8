/*
 * Pins down how settings text is read, looked up, changed and written back. Most cases parse bytes
 * in memory and compare either single values or the whole output, since the exact bytes, with
 * mark, line ends and blank lines, are part of the contract. The last case goes through a real
 * file, where a failed save must leave the previous content untouched.
 */
#include "core/ini/IniFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

using velmora::ini::IniFile;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// Works without a path, so nothing here reaches the disk.
IniFile parsed(const QByteArray& bytes) {
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

} // namespace

TEST(IniFile, EmptyFileIsJustTheByteOrderMark) {
    EXPECT_EQ(IniFile().toBytes(), kBom);
}

TEST(IniFile, RewriteDropsCommentsAndPreSectionLinesAndNormalisesLines) {
    // "stray=1" goes because no section is open yet, and ";x=1" goes as a comment although it has
    // an equals sign. "bare line" has none but lies inside a section, so it is kept. Spaces around
    // names and values are trimmed, and each section is closed by a blank line.
    const IniFile ini = parsed("stray=1\n; comment\n[ Main ]\n  Key = Value  \r\nbare line\r"
                               "\n;x=1\n[Other]\nA=\n");
    EXPECT_EQ(ini.toBytes(),
              kBom + "[Main]\r\nKey=Value\r\nbare line\r\n\r\n[Other]\r\nA=\r\n\r\n");
}

TEST(IniFile, ByteOrderMarkIsSkippedAndAnyLineEndIsRead) {
    for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        // The last line has no line end at all, so "b" also proves that the end of the data closes
        // a line.
        const IniFile ini = parsed(kBom + "[S]" + eol + "a=1" + eol + "b=2");
        EXPECT_EQ(ini.readString("S", "a"), "1") << eol.toHex().constData();
        EXPECT_EQ(ini.readString("S", "b"), "2") << eol.toHex().constData();
    }
}

TEST(IniFile, SectionsAndKeysIgnoreCaseAndSplitAtFirstEquals) {
    // The value contains an equals sign itself: the key is Conn and everything after the first
    // sign, quotes included, is the value.
    const IniFile ini = parsed("[MainWin]\nConn=File=\"C:\\x\";\n");
    EXPECT_EQ(ini.readString("mainwin", "CONN"), "File=\"C:\\x\";");
    EXPECT_EQ(ini.readString("mainwin", "missing", "def"), "def");
    EXPECT_EQ(ini.readString("nosuch", "Conn", "def"), "def");
}

TEST(IniFile, IntegerRule) {
    // The default 7 is not the proper value of any row, so a fallback cannot be mistaken for a
    // parsed number, not even for 0. The eleven-digit number does not fit an int and falls back
    // instead of wrapping.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"12", 12}, {"-3", -3}, {"0x1F", 31}, {"0X1f", 31}, {"0x", 7},    {"abc", 7},
        {"1.5", 7}, {"", 7},    {"0", 0},     {"0xZZ", 7},  {" 42 ", 42}, {"99999999999", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniFile::toInteger(c.text, 7), c.expected) << c.text;
}

TEST(IniFile, BooleansAreIntegersAndWrittenAsOneOrZero) {
    IniFile ini = parsed("[S]\na=1\nb=0\nc=5\nd=yes\n");
    EXPECT_TRUE(ini.readBool("S", "a"));
    // The opposite default shows that a stored 0 wins over it.
    EXPECT_FALSE(ini.readBool("S", "b", true));
    EXPECT_TRUE(ini.readBool("S", "c"));
    EXPECT_TRUE(ini.readBool("S", "d", true)); // not an integer: the default
    EXPECT_FALSE(ini.readBool("S", "d", false));
    ini.writeBool("S", "a", false);
    ini.writeBool("S", "e", true);
    EXPECT_EQ(ini.toBytes(), kBom + "[S]\r\na=0\r\nb=0\r\nc=5\r\nd=yes\r\ne=1\r\n\r\n");
}

TEST(IniFile, WritesReplaceInPlaceAppendKeysToSectionAndSectionsAtEnd) {
    IniFile ini = parsed("[A]\nx=1\ny=2\n[B]\nz=3\n");
    // The output below keeps the lower-case "x" although "X" was written.
    ini.writeString("a", "X", "10"); // existing key keeps its place and spelling
    ini.writeString("A", "w", "4");  // new key at the end of its section
    ini.writeString("C", "v", "5");  // new section after the last one
    EXPECT_EQ(ini.toBytes(),
              kBom + "[A]\r\nx=10\r\ny=2\r\nw=4\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nv=5\r\n\r\n");
}

TEST(IniFile, InvalidUtf8IsReplacedAndNothingElseIsLost) {
    const IniFile ini = parsed("[S]\na=\xFF\xFEok\nb=\xD0\x9F\n");
    // Each of the two bad bytes becomes one replacement character, and the readable "ok" after
    // them survives.
    EXPECT_EQ(ini.readString("S", "a"),
              QString(QChar::ReplacementCharacter) + QChar::ReplacementCharacter + "ok");
    EXPECT_EQ(ini.readString("S", "b"), QString::fromUtf8("\xD0\x9F"));
}

TEST(IniFile, SaveIsAtomicAndReportsFailure) {
    velmora::test::Sandbox sandbox;
    const QString path = sandbox.writeFile("s/x.ini", kBom + "[S]\r\na=1\r\n\r\n");
    IniFile ini(path);
    ini.writeString("S", "a", "2");
    QString error;
    ASSERT_TRUE(ini.save(&error)) << error.toStdString();
    EXPECT_EQ(sandbox.readFile("s/x.ini"), kBom + "[S]\r\na=2\r\n\r\n");

    // A folder that cannot be written: the old file stays as it was and the failure is reported.
    velmora::test::ReadOnlyFolder readOnly(sandbox.path("s"));
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    // The change is made in memory first, so the object now holds 3 while the file must still hold
    // 2.
    ini.writeString("S", "a", "3");
    EXPECT_FALSE(ini.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(sandbox.readFile("s/x.ini"), kBom + "[S]\r\na=2\r\n\r\n");
}

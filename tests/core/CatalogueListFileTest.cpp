/*
 * Checks how the bytes of an infobase list become a table of entries, and the small rules applied
 * to an entry's values afterwards. Most tests send bytes through a real file with parse(); one
 * compares the byte parser with the text parser, and others go straight to the functions for
 * generations, infobase folders and list file names. The rules pinned down are which lines count,
 * what trimming removes and how missing, unreadable or damaged input is reported.
 */
#include "core/catalogue/InfobaseFolder.h"
#include "core/catalogue/ListFileReader.h"
#include "core/catalogue/ListFiles.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::catalogue;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// Uses a new sandbox for each call and keeps just the entries, so a test that cares about a read
// error or a missing file has to call ReadListFile itself.
StagingTable parse(const QByteArray& bytes) {
    velmora::test::Sandbox box;
    return ReadListFile(box.writeFile("list.v8i", bytes)).entries;
}

} // namespace

TEST(CatalogueListFile, ReadsSectionsWithByteOrderMarkAndEveryLineEnd) {
    for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        // The last Folder line has no line end, so the reader must also take a line that is closed
        // by the end of the file.
        const StagingTable t =
            parse(kBom + "[Бухгалтерия]" + eol + "Connect=File=\"/srv/b\";" + eol +
                  "ID=11111111-2222-3333-4444-555555555555" + eol + "OrderInList=1" + eol +
                  "Folder=/" + eol + "Version=8.3" + eol + eol + "[Отдел]" + eol +
                  "Connect=" + eol + "ID=g" + eol + "Folder=/");
        // The line end is printed as hex because a bare "\r" or "\n" would be invisible in the
        // failure message.
        ASSERT_EQ(t.size(), 2u) << eol.toHex().constData();
        EXPECT_EQ(t[0].header, "[Бухгалтерия]");
        EXPECT_EQ(t[0].name(), "Бухгалтерия");
        EXPECT_EQ(t[0].connect, "File=\"/srv/b\";");
        EXPECT_EQ(t[0].id, "11111111-2222-3333-4444-555555555555");
        EXPECT_EQ(t[0].folder, "/");
        EXPECT_EQ(t[0].version, "8.3");
        EXPECT_TRUE(t[1].isGroup());
        EXPECT_EQ(t[1].name(), "Отдел");
    }
}

TEST(CatalogueListFile, LinePrefixesAreCaseSensitiveAndNotTrimmed) {
    // Text ahead of the first section is dropped. "IDX = a=b " counts as an ID line because it
    // begins with "ID"; its trailing blank goes with the trimming of the line, while the blank
    // after the first "=" stays.
    const StagingTable t = parse("junk before\n[A]\n Connect=File=\"/x\";\nconnect=File=\"/y\";\n"
                                 "ID=\nConnect=Srvr=\"s\";Ref=\"b\";\nConnect=Srvr=\"t\";\n"
                                 "Version\n  [B]\nFolder=/G\n[C]\nIDX = a=b \n");
    ASSERT_EQ(t.size(), 2u);
    // Only the unindented, correctly cased Connect lines count; the later one wins.
    EXPECT_EQ(t[0].connect, "Srvr=\"t\";");
    EXPECT_TRUE(t[0].hasValues);
    EXPECT_EQ(t[0].id, "");             // an ID line with nothing after "=" still keeps the values
    EXPECT_EQ(t[0].version, "Version"); // a line without "=" gives the whole line
    // " [B]" is no section start; its Folder line belongs to [A].
    EXPECT_EQ(t[0].folder, "/G");
    EXPECT_EQ(t[1].header, "[C]");
    EXPECT_EQ(t[1].id, " a=b"); // after the first "=", not trimmed again
}

// It is the presence of an ID line that makes the values count: [A] has Connect and Folder but
// loses both, whereas an empty "ID=" is enough to keep them.
TEST(CatalogueListFile, SectionWithoutIdLineKeepsHeaderButNoValues) {
    const StagingTable t = parse("[A]\nConnect=File=\"/x\";\nFolder=/\n[B]\nID=b\nFolder=/\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FALSE(t[0].hasValues);
    EXPECT_TRUE(t[0].folder.isEmpty());
    EXPECT_TRUE(t[1].hasValues);
}

// A caller can tell the outcomes apart: exists is false with no error for a missing file, and true
// with an error for a path that is a folder.
TEST(CatalogueListFile, MissingFileIsEmptyFolderOrUnreadableIsAnError) {
    velmora::test::Sandbox box;
    const ListReadResult missing = ReadListFile(box.path("nope.v8i"));
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.error.isEmpty());

    const ListReadResult folder = ReadListFile(box.makeDir("dir.v8i"));
    EXPECT_TRUE(folder.exists);
    EXPECT_FALSE(folder.error.isEmpty());

    const QString file = box.writeFile("locked/list.v8i", "[A]\nID=a\n");
    QFile::setPermissions(file, {});
    const ListReadResult unreadable = ReadListFile(file);
    // root reads anything; the result is either an error or the entries, never a crash
    EXPECT_TRUE(!unreadable.error.isEmpty() || unreadable.entries.size() == 1u);
}

TEST(CatalogueListFile, GarbageAndInvalidUtf8GiveNoCrash) {
    QByteArray garbage;
    // 7919 is odd, so i * 7919 modulo 256 runs through all 256 byte values before repeating. The
    // largest product, 99999 * 7919, still fits in a 32-bit int.
    for (int i = 0; i < 100000; ++i)
        garbage.append(static_cast<char>((i * 7919) % 256));
    // The leading "\n" closes whatever line the garbage ended in, so the last section starts on a
    // line of its own and t.back() is known to be it.
    const StagingTable t = parse(garbage + "\n[\xff\xfe]\nID=\xc3\x28\n");
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back().id, QString::fromUtf8("\xc3\x28"));
}

// Trimming drops every character of code 32 or less (NUL and control characters too) and
// nothing else, whatever Unicode calls white space.
// The file is read from its bytes, decoding only the lines the table keeps: the table is the
// one the whole text decoded at once gives, invalid UTF-8 (also cut off by a line end) included.
TEST(CatalogueListFile, BytesReadLineByLineGiveTheTableOfTheDecodedText) {
    // The broken sequences sit where a line-wise reader could go wrong: before "]", at the end of
    // a value just before "\n" or "\r", and at the end of the input. Others place a byte order
    // mark, or part of one, ahead of a header, a key or a value.
    const QByteArray cases[] = {
        kBom + "[A]\r\nConnect=File=\"/a\";\r\nID=1\r\nFolder=/\r\nVersion=8.3\r\n",
        "pre\n[\xD0\x91\xD0]\nConnect=Srvr=\"s\xFF\";\rID=2\xE2\x82\nFolder=/\xC3\n",
        "[X]\nAdditional=\xD0\nID=3\nFolder=/\n[Y]\r\rConnect=\r\nID=g\r\nOrderInList=\xC0\x80",
        kBom + kBom + "[Z]\nID=4",
        "\xEF\xBB[W]\nID=5\nVersion= 8.2 \n",
        "[V]\n\xEF\xBB\xBF[U]\nID=6\n\xEF\xBB\xBFID=7\nFolder=\xEF\xBB\xBF/\n",
    };
    for (const QByteArray& bytes : cases) {
        QByteArrayView text(bytes);
        // The text parser gets its input without the leading mark while ParseListBytes gets the
        // raw bytes, so its own handling of the mark is compared as well.
        if (text.startsWith(kBom))
            text = text.sliced(3);
        const StagingTable expected = ParseListText(QString::fromUtf8(text));
        const StagingTable read = ParseListBytes(bytes);
        ASSERT_EQ(read.size(), expected.size()) << bytes.toHex().constData();
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].header, expected[i].header) << bytes.toHex().constData();
            EXPECT_EQ(read[i].hasValues, expected[i].hasValues);
            EXPECT_EQ(read[i].connect, expected[i].connect);
            EXPECT_EQ(read[i].id, expected[i].id);
            EXPECT_EQ(read[i].folder, expected[i].folder);
            EXPECT_EQ(read[i].version, expected[i].version);
        }
    }
}

TEST(CatalogueListFile, TrimmingFollowsTheBlankRule) {
    // Built from a count and a character, since a string literal passed as a C string would end at
    // its first NUL.
    const QByteArray nul(4, '\0');
    // Each row is one section with the values expected from it. Code 127 in "/\x7f" is above 32
    // and stays. In row "[D]" the no-break space stays too and becomes the header's last
    // character, so the name comes out as "D]". In "Version= 8.3\x03" the control character at the
    // line's end goes, but the blank after "=" is inside the line and stays.
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* name;
        const char* id;
        const char* folder;
        const char* version;
    } cases[] = {
        // A crash left NUL bytes after the last infobase; its Folder must still be "/".
        {"NUL padding after the last line", "[B]\nID=b\nFolder=/" + nul, "B", "b", "/", ""},
        {"NUL padding after the last line end", "[B]\nID=b\nFolder=/\n" + nul, "B", "b", "/", ""},
        {"NUL padding after the ID", "[B]\nFolder=/\nID=b" + nul, "B", "b", "/", ""},
        {"control character after \"]\"", "[Касса]\x01\nID=k\nFolder=/\n", "Касса", "k", "/", ""},
        {"tab and escape around values", "[C]\t\nID=c\x1b\t\nFolder=/\x7f\nVersion=\x02\n", "C",
         "c", "/\x7f", ""},
        {"no-break space is no blank", "[D]\xc2\xa0\nID=d\nFolder=/\xc2\xa0\n", "D]", "d",
         "/\xc2\xa0", ""},
        {"value keeps blanks after \"=\"", "[E]\nID=\x01z\nVersion= 8.3\x03\n", "E", "\x01z", "",
         " 8.3"},
    };
    for (const Case& c : cases) {
        const StagingTable t = parse(c.bytes);
        ASSERT_EQ(t.size(), 1u) << c.what;
        EXPECT_EQ(t[0].name(), QString::fromUtf8(c.name)) << c.what;
        EXPECT_EQ(t[0].id, QString::fromUtf8(c.id)) << c.what;
        EXPECT_EQ(t[0].folder, QString::fromUtf8(c.folder)) << c.what;
        EXPECT_EQ(t[0].version, QString::fromUtf8(c.version)) << c.what;
    }
}

TEST(CatalogueListFile, GenerationTest) {
    struct Case {
        const char* version;
        const char* generation;
        bool belongs;
    } cases[] = {{"", "8.3", true},
                 {"  ", "8.2", true},
                 {"8.3.4.389", "8.3", true},
                 {"8.3.4.389", "8.2", false},
                 {"8.2", "8.2", true},
                 {"8.2", "8.3", false},
                 {"8.1", "8.3", false},
                 {"8.1", "8.1", true},
                 {"8", "8.3", false},
                 // blank by the program's rule: control characters count, wide spaces do not
                 {"\t\x01\x1f", "8.2", true},
                 {"\xc2\xa0", "8.3", false}};
    for (const Case& c : cases)
        EXPECT_EQ(BelongsToGeneration(QString::fromUtf8(c.version), c.generation), c.belongs)
            << c.version << " / " << c.generation;
}

// The result is the unquoted value of File, or empty if there is none. Inside quotes a ";" is part
// of the path and a doubled quote stands for one, so "/srv/""q""" gives /srv/"q". A bare value
// ends at the first ";". The key is case-sensitive, so "file=" gives nothing.
TEST(CatalogueListFile, InfobaseFolderFromConnectionString) {
    struct Case {
        const char* connect;
        const char* folder;
    } cases[] = {{"File=\"/srv/bases/acc\";", "/srv/bases/acc"},
                 {"File= \"/srv/a b\" ; ", "/srv/a b"},
                 {"file=\"/srv/x\";", ""},
                 {"Srvr=\"host\";Ref=\"db\";", ""},
                 {"File=", ""},
                 // Only the File key's value: never the keys after it.
                 {"File=\"/srv/b\";Usr=\"admin\";Pwd=\"тайна\";", "/srv/b"},
                 {"File=\"/srv/a;b\";Pwd=\"x\";", "/srv/a;b"},
                 {"File=\"/srv/\"\"q\"\"\";Locale=\"ru\";", "/srv/\"q\""},
                 {"File=/srv/bare;Pwd=x;", "/srv/bare"}};
    for (const Case& c : cases)
        EXPECT_EQ(GetInfobaseFolder(QString::fromUtf8(c.connect)), QString::fromUtf8(c.folder))
            << c.connect;
}

TEST(CatalogueListFile, ListFileNamesFollowAlternativeLists) {
    // The sandbox has to exist before SetV8iFileNames runs, because the default names are expected
    // under its home folder.
    velmora::test::Sandbox box;
    AlternativeLists lists;
    // Each pair is a switch and a path. Switched on with a blank path falls back to the default
    // name, switched on with a path uses it trimmed, and switched off ignores the path.
    lists.v83 = {true, "   "};
    lists.v82 = {true, "  /data/my.v8i "};
    lists.v81 = {false, "/data/other.v8i"};
    const V8iFileNames names = SetV8iFileNames(lists);
    EXPECT_EQ(names.v83, box.path("~/.1C/1cestart/ibases.v8i"));
    EXPECT_EQ(names.v82, "/data/my.v8i");
    EXPECT_EQ(names.v81, box.path("~/.1C/1cv81/ibases.v8i"));
}

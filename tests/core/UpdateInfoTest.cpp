/*
 * Checks, without any network, how the text of an update description is read and its version
 * compared with the current one. A table sends lists of lines through ReadUpdateInfo, and two
 * tests send raw bytes through ReadUpdateInfoBytes, which has to find the encoding first. The
 * others cover the addresses, the local file names, two text helpers and the shared update host.
 */
#include "core/updates/UpdateInfo.h"

#include <gtest/gtest.h>

using namespace velmora::updates;

namespace {

const QString kFormat = QString::fromUtf8(kVersionFormatText);

// One table row: lines and current are the input, the fields from found on are the expected
// result. The name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
struct InfoCase {
    const char* name;
    QStringList lines;
    QString current;
    bool found;
    QString error;
    QString newVersion;
    QString updateDate;
    QString fromVersions;
};

// Lets a row leave out the trailing fields it expects to be empty.
InfoCase row(const char* name, const QStringList& lines, const QString& current, bool found,
             const QString& error, const QString& newVersion = {}, const QString& updateDate = {},
             const QString& fromVersions = {}) {
    return InfoCase{name, lines, current, found, error, newVersion, updateDate, fromVersions};
}

class ReadUpdateInfoTable : public ::testing::TestWithParam<InfoCase> {};

// All five fields are compared in every row, since newVersion keeps the text as read even when the
// comparison fails or does not take place.
TEST_P(ReadUpdateInfoTable, ReadsAndCompares) {
    const InfoCase& c = GetParam();
    const UpdateInfo info = ReadUpdateInfo(c.lines, c.current);
    EXPECT_EQ(info.found, c.found);
    EXPECT_EQ(info.errorText, c.error);
    EXPECT_EQ(info.newVersion, c.newVersion);
    EXPECT_EQ(info.updateDate, c.updateDate);
    EXPECT_EQ(info.fromVersions, c.fromVersions);
}

INSTANTIATE_TEST_SUITE_P(
    UpdateInfo, ReadUpdateInfoTable,
    ::testing::Values(
        row("OnlyVersionNewer", {"Version=3.0.52.40"}, "3.0.52.39", true, "", "3.0.52.40"),
        row("ThirdPartDecides", {"Version=3.0.30.5"}, "3.0.31.3", false, "", "3.0.30.5"),
        row("SecondPartDecides", {"Version=3.1.0.1"}, "3.0.99.99", true, "", "3.1.0.1"),
        row("AllLines",
            {"Version=3.0.52.40", "FromVersions=;3.0.51.1;3.0.52.1;", "UpdateDate=01.02.2026"},
            "3.0.52.39", true, "", "3.0.52.40", "01.02.2026", "3.0.51.1;3.0.52.1"),
        row("ThreeParts", {"Version=3.0.52"}, "3.0.52.39", false, kFormat, "3.0.52"),
        row("CurrentFiveParts", {"Version=3.0.52.40"}, "3.0.52.39.1", false, kFormat, "3.0.52.40"),
        row("TextEqual", {"Version=3.0.52.39"}, " 3.0.52.39 ", false, "", "3.0.52.39"),
        row("LeadingZeroEqual", {"Version=3.0.52.39"}, "3.0.052.39", false, "", "3.0.52.39"),
        row("ErrorPageWinsOverVersion", {"<html><title>404 Not Found</title>", "Version=9.9.9.9"},
            "3.0.52.39", false, "", "9.9.9.9"),
        row("OnlyBeginningCompared", {"Versions=9.9.9.9"}, "3.0.52.39", true, "", "9.9.9.9"),
        row("PrefixesAreCaseSensitive", {"version=9.9.9.9"}, "3.0.52.39", false, ""),
        row("LaterLineReplaces", {"Version=9.9.9.9", "Version=3.0.52.39"}, "3.0.52.39", false, "",
            "3.0.52.39"),
        row("ControlCharactersTrimmed", {"\tVersion=3.0.52.40\x01 "}, "3.0.52.39", true, "",
            "3.0.52.40"),
        row("BlankCurrentNotCompared", {"Version=3.0.52.40"}, "  ", false, "", "3.0.52.40"),
        row("NotANumberIsFormatError", {"Version=3.0.5a.40"}, "3.0.52.39", false, kFormat,
            "3.0.5a.40"),
        // A signed part is a whole number, as the platform's conversion reads it.
        row("NegativePartIsNotNewer", {"Version=3.0.-1.40"}, "3.0.52.39", false, "", "3.0.-1.40"),
        row("NegativeCurrentPartIsOlder", {"Version=3.0.0.1"}, "3.0.-1.39", true, "", "3.0.0.1"),
        row("NegativePartsCompareByValue", {"Version=3.0.-2.1"}, "3.0.-10.1", true, "", "3.0.-2.1"),
        row("MinusZeroEqualsZero", {"Version=3.0.-0.1"}, "3.0.0.1", false, "", "3.0.-0.1"),
        row("PlusSignIsANumber", {"Version=3.0.+53.1"}, "3.0.52.39", true, "", "3.0.+53.1"),
        row("SignAloneIsFormatError", {"Version=3.0.-.40"}, "3.0.52.39", false, kFormat,
            "3.0.-.40"),
        row("InnerSignIsFormatError", {"Version=3.0.5-2.40"}, "3.0.52.39", false, kFormat,
            "3.0.5-2.40"),
        row("HugePartsCompareExactly", {"Version=3.0.99999999999999999999.1"}, "3.0.1.1", true, "",
            "3.0.99999999999999999999.1"),
        row("BlanksSeparateParts", {"Version= 3.0.52.40"}, "3.0.52.39", true, "", " 3.0.52.40"),
        row("NoLineAtAll", {}, "3.0.52.39", false, QString::fromUtf8(kEmptyFileText)),
        row("LineWithoutEqualsGivesWholeLine", {"FromVersions;3.0.1.1;"}, "", false, "", "", "",
            "FromVersions;3.0.1.1")),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

TEST(UpdateInfo, DecodesByteOrderMarks) {
    // The text has 19 UTF-16 units of two bytes each. utf16() returns them in the byte order of
    // the machine, so the mark FF FE fits on a little-endian one.
    const QByteArray utf16 =
        QByteArray("\xFF\xFE", 2) +
        QByteArray(reinterpret_cast<const char*>(QStringLiteral("Version=3.0.52.40\r\n").utf16()),
                   19 * 2);
    EXPECT_TRUE(ReadUpdateInfoBytes(utf16, "3.0.52.39").found);
    EXPECT_TRUE(ReadUpdateInfoBytes("\xEF\xBB\xBFVersion=3.0.52.40\r", "3.0.52.39").found);
    // No bytes at all give the same message as an empty list of lines.
    EXPECT_EQ(ReadUpdateInfoBytes("", "3.0.52.39").errorText, QString::fromUtf8(kEmptyFileText));
}

TEST(UpdateInfo, TextWithoutMarkThatIsNoUtf8IsReadAsWindows1251) {
    // E8 opens a three-byte sequence in UTF-8 and needs continuation bytes after it, but FE is
    // none. The first text is therefore invalid as UTF-8 and falls back to Windows-1251, while the
    // second is valid and must not.
    const struct {
        QByteArray bytes;
        const char* date;
    } cases[] = {
        // "5 июня 2026" in Windows-1251, then the same in UTF-8 without and with a mark.
        {"Version=3.0.52.40\r\nUpdateDate=5 \xE8\xFE\xED\xFF 2026\r\n", "5 июня 2026"},
        {"Version=3.0.52.40\r\nUpdateDate=5 июня 2026\r\n", "5 июня 2026"},
        {"\xEF\xBB\xBFVersion=3.0.52.40\r\nUpdateDate=5 июня 2026\r\n", "5 июня 2026"},
        // The upper half of the code page: quotes, the number sign, "Ё" and "ё".
        {"UpdateDate=\xAB\xA8\xB8\xBB \xB9 1 \x96 \x85", "«Ёё» № 1 – …"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadUpdateInfoBytes(c.bytes, "3.0.52.39").updateDate, QString::fromUtf8(c.date))
            << c.bytes.toStdString();
}

TEST(UpdateInfo, AddressesGlueHostAndTrimmedId) {
    // Blanks around the id are removed, but its inner slash stays and becomes a folder of the
    // address.
    EXPECT_EQ(UpdateInfoAddress("http://h/Configs/", " Accounting/20 ", 83),
              "http://h/Configs/Accounting/20/83/UpdInfo.txt");
    EXPECT_EQ(UpdateInfoAddress("http://h/Configs", "Accounting", 82),
              "http://h/ConfigsAccounting/82/UpdInfo.txt");
    EXPECT_EQ(NewsAddress("http://h/", "Trade", 81), "http://h/Trade/81/news.htm");
}

TEST(UpdateInfo, LocalNamesNeverNameAPath) {
    // Separators, colons, wildcards and blanks are dropped, while dots and Cyrillic letters stay.
    // "../../etc/passwd" thus keeps four dots and no slash, and behind the prefix "UpdInfo_" the
    // dots cannot name a parent folder.
    struct {
        const char* id;
        const char* part;
    } cases[] = {{"Accounting/20", "Accounting20"},
                 {"../../etc/passwd", "....etcpasswd"},
                 {"/abs\\win:x*?", "abswinx"},
                 {"Бухгалтерия 3.0", "Бухгалтерия3.0"},
                 {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ConfigIdFilePart(QString::fromUtf8(c.id)), QString::fromUtf8(c.part));
        const QString name = UpdateInfoFileName(QString::fromUtf8(c.id));
        EXPECT_TRUE(name.startsWith(UpdateFolder() + "UpdInfo_"));
        // Only the part behind the folder is searched, because the folder's own path contains
        // slashes.
        EXPECT_FALSE(name.mid(UpdateFolder().size()).contains('/'));
    }
    EXPECT_EQ(NewsFileName("Accounting/20"), UpdateFolder() + "news_Accounting20.htm");
    // A long id is cut to 128 characters, which bounds the length of the file name.
    EXPECT_EQ(ConfigIdFilePart(QString(1000, 'a')).size(), 128);
}

TEST(UpdateInfo, GetAfterDelimiter) {
    // The second argument is a set of characters, and the cut is made at the first one that
    // occurs: in "a;b=c" the semicolon comes before the equals sign. Text without a delimiter
    // comes back whole, which is why a FromVersions line without "=" keeps its prefix in the table
    // above.
    EXPECT_EQ(GetAfterDelimiter("a=b=c", "="), "b=c");
    EXPECT_EQ(GetAfterDelimiter("abc", "="), "abc");
    EXPECT_EQ(GetAfterDelimiter("a;b=c", "=;"), "b=c");
    EXPECT_EQ(GetAfterDelimiter("x=", "="), "");
}

TEST(UpdateInfo, MalformedVersionWarning) {
    EXPECT_TRUE(LooksMalformedVersion("8.3.4"));
    EXPECT_TRUE(LooksMalformedVersion(""));
    EXPECT_TRUE(LooksMalformedVersion("1.2.3.4.5"));
    // Three dots are not enough: the part after the last one is empty, so this is not a version of
    // four parts.
    EXPECT_TRUE(LooksMalformedVersion("1.2.3."));
    EXPECT_FALSE(LooksMalformedVersion("3.0.52.39"));
}

TEST(UpdateInfo, SetUpdateHostTrims) {
    // Only the outer blanks go; the final slash stays, since the addresses are glued without
    // adding one. The value remains set for whatever runs later in the same process.
    SetUpdateHost("  http://h/  ");
    EXPECT_EQ(UpdateHost(), "http://h/");
}

} // namespace

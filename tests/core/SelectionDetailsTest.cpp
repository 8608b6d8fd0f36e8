/*
 * Checks the texts shown and copied for the entry selected in the catalogue tree.
 * DescribeSelection turns a node, its position and a flag for a cache size still being measured
 * into link text, last run, three panels and two switches, and a table of cases compares all of
 * them. InfobasePathText and CopiedMessage are checked on connection strings: the first reduces a
 * file infobase to its folder, the second builds the message about a copy. Texts meant for display
 * carry a mask in place of the password. The expected strings are exact, down to decimal commas
 * and line ends.
 */
#include "core/catalogue/SelectionDetails.h"
#include "core/catalogue/ClipboardTexts.h"
#include "core/catalogue/TreeFill.h"

#include <gtest/gtest.h>

using namespace velmora::catalogue;

namespace {

const QString kId = "0d3b5e0c-5f1e-4c1b-9a57-2f1c1d0e7a11";

// An empty connection makes the record a group. The version is left empty except in the cases for
// removed configurations, which pass "x.x".
TMyRec record(const QString& connect, qint64 base, qint64 cache, const QDateTime& last,
              const QString& version = {}) {
    TMyRec rec;
    rec.DBID = kId;
    rec.CONNECT = connect;
    rec.BASESIZE = base;
    rec.CASHESIZE = cache;
    rec.LASTDATE = last;
    rec.VERSION = version;
    return rec;
}

} // namespace

TEST(SelectionDetails, NodesAndWhatTheyShow) {
    const QDateTime run(QDate(2014, 3, 15), QTime(9, 5, 7));
    const QString choose = "Выберите конфигурацию";
    // Besides naming the case in failure messages, the text in what decides whether a null node is
    // passed. An empty rec means a node that exists but has no record. Both show the same prompt
    // to choose a configuration, as does position 0 even when its record is an infobase.
    struct Case {
        const char* what;
        std::optional<TMyRec> rec;
        int position;
        bool pending;
        QString link;
        bool linkEnabled;
        QString lastRun;
        std::array<QString, 3> panels;
        bool selected;
    };
    // Sizes are divided by 1024 and shown with two decimals and a comma, so 1536 becomes "1,50
    // КБ"; 0 is shown in bytes and -1 as "N/A". A pending cache size replaces the number, even a
    // 0. Dates of 30.12.1899 or earlier read as never started. Rows with version "x.x" count as
    // selected, yet their link stays disabled.
    const Case cases[] = {
        {"no node", std::nullopt, -1, false, choose, false, "", {choose, "", ""}, false},
        {"the first node, even an infobase",
         record("File=\"/b\";", 0, 0, run),
         0,
         false,
         choose,
         false,
         "",
         {choose, "", ""},
         false},
        {"a node without record",
         std::nullopt,
         3,
         false,
         choose,
         false,
         "",
         {choose, "", ""},
         false},
        {"a group",
         record("", 0, 0, zeroDateTime()),
         2,
         false,
         "",
         false,
         "",
         {kId, "Размер ИБ: 0 байт", "Размер кэш: 0 байт"},
         false},
        {"a blank connection counts as a group",
         record("  ", 0, 0, run),
         2,
         false,
         "  ",
         false,
         "",
         {kId, "Размер ИБ: 0 байт", "Размер кэш: 0 байт"},
         false},
        {"a file infobase",
         record("File=\"/b\";", 1536, 2048, run),
         4,
         false,
         "File=\"/b\";",
         true,
         "Последний запуск: 15.03.2014 09:05:07",
         {kId, "Размер ИБ: 1,50 КБ", "Размер кэш: 2,00 КБ"},
         true},
        {"a server infobase never started",
         record("Srvr=\"s\";Ref=\"b\";", -1, 0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
         4,
         false,
         "Srvr=\"s\";Ref=\"b\";",
         true,
         "Последний запуск: <не запускалась>",
         {kId, "Размер ИБ: N/A", "Размер кэш: 0 байт"},
         true},
        {"a year before 1899 is never too",
         record("Srvr=\"s\";", -1, -1, QDateTime(QDate(1500, 1, 1), QTime(0, 0))),
         1,
         false,
         "Srvr=\"s\";",
         true,
         "Последний запуск: <не запускалась>",
         {kId, "Размер ИБ: N/A", "Размер кэш: N/A"},
         true},
        {"a cache size still measured",
         record("File=\"/b\";", 0, 0, run),
         4,
         true,
         "File=\"/b\";",
         true,
         "Последний запуск: 15.03.2014 09:05:07",
         {kId, "Размер ИБ: 0 байт", "Размер кэш: вычисляется…"},
         true},
        {"the removed-configurations group",
         record("removed", 0, 0, zeroDateTime(), "x.x"),
         9,
         false,
         "removed",
         false,
         "Последний запуск: <не запускалась>",
         {kId, "Размер ИБ: 0 байт", "Размер кэш: 0 байт"},
         true},
        {"a removed configuration",
         record("Конфигурация была удалена", 0, 4096, zeroDateTime(), "x.x"),
         10,
         false,
         "Конфигурация была удалена",
         false,
         "Последний запуск: <не запускалась>",
         {kId, "Размер ИБ: 0 байт", "Размер кэш: 4,00 КБ"},
         true},
        {"a password is never shown",
         record("Srvr=\"s\";Ref=\"b\";Usr=\"u\";Pwd=\"тайна\";", -1, 0, run),
         4,
         false,
         "Srvr=\"s\";Ref=\"b\";Usr=\"u\";Pwd=\"******\";",
         true,
         "Последний запуск: 15.03.2014 09:05:07",
         {kId, "Размер ИБ: N/A", "Размер кэш: 0 байт"},
         true},
    };
    for (const Case& c : cases) {
        TreeNode node;
        // This caption appears in no expected text: the first panel shows the record's DBID
        // instead.
        node.caption = "Узел";
        node.record = c.rec;
        // Comparing with a std::string compares the characters; two const char pointers would
        // compare addresses.
        const SelectionDetails d = DescribeSelection(
            c.what == std::string("no node") ? nullptr : &node, c.position, c.pending);
        EXPECT_EQ(d.linkText, c.link) << c.what;
        EXPECT_EQ(d.linkEnabled, c.linkEnabled) << c.what;
        EXPECT_EQ(d.lastRunText, c.lastRun) << c.what;
        EXPECT_EQ(d.panels, c.panels) << c.what;
        EXPECT_EQ(d.infobaseSelected, c.selected) << c.what;
        // connect keeps the connection string as stored. In the password case linkText shows six
        // asterisks while connect still holds the password, so connect must not be displayed. It
        // is empty without a record and at position 0.
        EXPECT_EQ(d.connect, c.rec && c.position > 0 ? c.rec->CONNECT : QString()) << c.what;
    }
}

// A string that does not begin with exactly "File=" after trimming comes back unchanged. Otherwise
// the result is what stands between the quotes, and an empty or absent value gives an empty path.
TEST(ClipboardTexts, PathOfAnInfobase) {
    const struct {
        QString connect;
        QString path;
    } cases[] = {
        {"File=\"/srv/bases/Склад\";", "/srv/bases/Склад"},
        {"  File=\"/srv/b\";  ", "/srv/b"}, // trimmed first
        {"Srvr=\"s\";Ref=\"b\";", "Srvr=\"s\";Ref=\"b\";"},
        {"ws=\"http://h/b\";", "ws=\"http://h/b\";"},
        {"file=\"/x\";", "file=\"/x\";"}, // only "File=" exactly is a file infobase
        {"File=\"\";", ""},
        {"File=", ""},
        {"", ""},
        // More keys after the folder: the folder alone, never the password.
        {"File=\"/srv/b\";Usr=\"admin\";Pwd=\"тайна\";", "/srv/b"},
        {"File=\"/srv/b\";Pwd=\"тайна\"", "/srv/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InfobasePathText(c.connect), c.path) << c.connect.toStdString();
}

// The heading and the copied text are separated by CRLF. A plain path passes through as it is, and
// only the value of Pwd is replaced, always by six asterisks whatever its length: here "x" is one
// character.
TEST(ClipboardTexts, TheMessageMasksPasswords) {
    EXPECT_EQ(CopiedMessage("/srv/b"), "Скопировано в буфер обмена\r\n/srv/b");
    EXPECT_EQ(CopiedMessage("Srvr=\"s\";Pwd=\"x\";"),
              "Скопировано в буфер обмена\r\nSrvr=\"s\";Pwd=\"******\";");
}

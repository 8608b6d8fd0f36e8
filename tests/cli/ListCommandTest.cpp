/*
 * Checks the list command from outside: the program runs as its own process against list files,
 * databases and cache folders laid out in a sandbox, and its tree is compared as JSON or as text.
 * File sizes are chosen so that each number in the output can be traced to one file or one sum. In
 * the JSON tree, nodes[0] is the favorites folder and nodes[1] the root of the infobases, which is
 * why the tests index into those places. The sandbox has to be created before the program starts.
 */
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::Sandbox;

namespace {

// The output stays as bytes because QJsonDocument parses UTF-8 directly, while the errors are
// decoded for text matching. The code of -1 equals none of the codes the tests expect.
struct ListRun {
    int code = -1;
    QByteArray out;
    QString err;
};

// Puts "list" in front of the arguments and blocks until the process ends, for up to a minute,
// before both streams are read.
ListRun list(const QStringList& args) {
    QProcess p;
    p.start(VELMORA_BIN_DIR "/velmora", QStringList{"list"} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

const QString kGuid = "aaaaaaaa-0000-0000-0000-000000000001";

} // namespace

TEST(ListCommand, JsonOfOneGenerationFollowsTheFormat) {
    Sandbox box;
    // The database file holds 2048 bytes and the cache folder named after the id holds 100. These
    // come back as BASESIZE and CASHESIZE of the same record.
    box.writeFile("bases/acc/1Cv8.1CD", QByteArray(2048, 'x'));
    box.writeFile("~/.1cv8/1C/1cv8/" + kGuid + "/f.bin", QByteArray(100, 'x'));
    CatalogueBuilder()
        .bom()
        .group("Отдел", "g")
        .infobase("Бух \"1\"", kGuid)
        .file(box.path("bases/acc"))
        .folder("/Отдел")
        .line("Version", "8.3")
        .setting("LastRunDate", "garbage")
        .write(box, Generation::V83);
    const ListRun r = list({"--generation", "83", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Keys in the documented order.
    EXPECT_TRUE(r.out.startsWith("{\"generation\": 83, \"listFile\": ")) << r.out.constData();
    const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(doc["generation"].toInt(), 83);
    EXPECT_EQ(doc["listFile"].toString(), box.path("~/.1C/1cestart/ibases.v8i"));
    // The number in brackets counts infobases: the group beside this one is not included.
    EXPECT_EQ(doc["tabCaption"].toString(), "1C:v8.3 (1)");
    const QJsonArray nodes = doc["nodes"].toArray();
    // The favorites folder is present even when no infobase is marked, so the infobases always
    // start at index 1 in an unfiltered tree.
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[0]["caption"].toString(), "[Избранное]");
    EXPECT_EQ(nodes[0]["picture"].toInt(), 6);
    EXPECT_TRUE(nodes[0]["bold"].toBool());
    EXPECT_TRUE(nodes[0]["record"].isNull());
    const QJsonObject group = nodes[1]["children"][0].toObject();
    // A group has no database to measure, which is shown as -1 and so differs from a real size of
    // 0.
    EXPECT_EQ(group["record"]["BASESIZE"].toInteger(), -1);
    const QJsonObject base = group["children"][0].toObject();
    EXPECT_EQ(base["caption"].toString(), "Бух \"1\"");
    EXPECT_EQ(base["picture"].toInt(), 2);
    const QJsonObject rec = base["record"].toObject();
    EXPECT_EQ(rec["DBFolder"].toString(), "/Отдел");
    EXPECT_EQ(rec["DBID"].toString(), kGuid);
    EXPECT_EQ(rec["VERSION"].toString(), "8.3");
    EXPECT_EQ(rec["BASESIZE"].toInteger(), 2048);
    EXPECT_EQ(rec["CASHESIZE"].toInteger(), 100);
    // The database file's date stands when the stamp cannot be read.
    EXPECT_TRUE(rec["LASTDATE"].toString().contains('T'));
    // A default QJsonValue is null, not undefined, so the key must be present with a null value.
    // Leaving the key out would fail here.
    EXPECT_EQ(group["record"]["LASTDATE"], QJsonValue());
}

TEST(ListCommand, PasswordsInConnectionStringsAreMasked) {
    Sandbox box;
    // The password holds a doubled quote and a semicolon. A mask that ended at the first inner
    // quote or at the semicolon would leave a tail such as "cr;et" in the output.
    CatalogueBuilder()
        .infobase("Srv", kGuid)
        .connect("Srvr=\"s\";Ref=\"r\";Usr=\"u\";Pwd=\"se\"\"cr;et\";")
        .write(box, Generation::V83);
    const ListRun r = list({"--generation", "83", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("cr;et")) << r.out.constData();
    const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
    // The mask has six stars whatever the password's length, and the closing quote and semicolon
    // remain, so the string keeps its form.
    EXPECT_EQ(doc["nodes"][1]["children"][0]["record"]["CONNECT"].toString(),
              "Srvr=\"s\";Ref=\"r\";Usr=\"u\";Pwd=\"******\";");
}

TEST(ListCommand, AllGenerationsInOrderAndBadListsDoNotStopTheOthers) {
    Sandbox box;
    box.makeDir("~/.1C/1cv81/ibases.v8i"); // a folder where the 8.1 list should be
    CatalogueBuilder()
        .lf()
        .infobase("A", "../../etc")
        .connect("Srvr=\"s\";")
        .write(box, Generation::V83);
    const ListRun r = list({"--json"});
    // One unreadable list makes the whole run return 1, although all three trees are still
    // printed.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("ibases.v8i")) << r.err.toStdString();
    const QJsonArray all = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0]["generation"].toInt(), 81);
    // The tab of the list that could not be read has no count at all, rather than a count of 0.
    EXPECT_EQ(all[0]["tabCaption"].toString(), "1C:8.1");
    EXPECT_EQ(all[1]["generation"].toInt(), 82);
    EXPECT_EQ(all[1]["tabCaption"].toString(), "1C:v8.2 (1)");
    // The infobase has no Version line, so it is counted under both 8.2 and 8.3.
    EXPECT_EQ(all[2]["tabCaption"].toString(), "1C:v8.3 (1)");
    // The id "../../etc" leads out of the cache folder, so no size may be gathered for it and 0 is
    // expected.
    EXPECT_EQ(all[2]["nodes"][1]["children"][0]["record"]["CASHESIZE"].toInteger(), 0);
}

TEST(ListCommand, TextTreeAndArgumentErrors) {
    Sandbox box;
    // 1536 bytes are 1.5 times 1024, which the text output prints as "1,50 КБ" with a decimal
    // comma.
    box.writeFile("bases/acc/1Cv8.1CD", QByteArray(1536, 'x'));
    CatalogueBuilder()
        .lf()
        .infobase("Бухгалтерия", kGuid)
        .file(box.path("bases/acc"))
        .write(box, Generation::V82);
    // The value may also be joined to the option with an equals sign. The other tests pass it as a
    // separate argument.
    const ListRun r = list({"--generation=82"});
    EXPECT_EQ(r.code, 0);
    const QString text = QString::fromUtf8(r.out);
    EXPECT_TRUE(text.startsWith("1C:v8.2 (1) — ")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n    Бухгалтерия  (база 1,50 КБ, кэш 0 байт)\n"))
        << text.toStdString();
    // Covers an unknown generation, an option without its value and an unknown option. Each is a
    // usage error with code 2.
    for (const QStringList& bad :
         {QStringList{"--generation", "84"}, QStringList{"--generation"}, QStringList{"--bogus"}})
        EXPECT_EQ(list(bad).code, 2) << bad.join(' ').toStdString();
}

TEST(ListCommand, ControlCharactersOfCaptionsAreShownEscaped) {
    Sandbox box;
    CatalogueBuilder()
        .lf()
        .infobase("База\x07\x1b[2J\x1b[31m!", kGuid)
        .server("s", "a")
        .write(box, Generation::V83);
    const ListRun r = list({"--generation", "83"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QString text = QString::fromUtf8(r.out);
    EXPECT_FALSE(text.contains(QChar(0x1b))) << text.toStdString();
    // An infobase on a server has no database file to measure, so just the cache size stands in
    // the brackets.
    EXPECT_TRUE(text.contains("База\\x07\\x1b[2J\\x1b[31m!  (кэш 0 байт)\n")) << text.toStdString();
    const ListRun json = list({"--generation", "83", "--json"});
    EXPECT_TRUE(QString::fromUtf8(json.out).contains("База\\u0007\\u001b[2J\\u001b[31m!"))
        << "--json keeps its own escapes";
}

// The generations read their shared list file, each tree gets the cache sizes of its own data
// folder (the favorite's copy too), and a caption is written as it is, "%1" and all.
TEST(ListCommand, EveryGenerationGetsItsSizesAndCaptionsStayAsTheyAre) {
    Sandbox box;
    const QString id82 = "bbbbbbbb-0000-0000-0000-000000000002";
    // The two files add up to 320 bytes, one of them in a subfolder, so the size has to be summed
    // through the nested folders.
    box.writeFile("~/.1cv8/1C/1cv8/" + kGuid + "/a/f.bin", QByteArray(300, 'x'));
    box.writeFile("~/.1cv8/1C/1cv8/" + kGuid + "/g.bin", QByteArray(20, 'x'));
    // This cache lies in the 1cv82 folder, so its 7 bytes are found only if the 8.2 tree looks in
    // its own data folder.
    box.writeFile("~/.1cv8/1C/1cv82/" + id82 + "/f.bin", QByteArray(7, 'x'));
    // Both infobases are written to one list file, and the Version line decides which tree each
    // belongs to. The "%1" and "%2" would be replaced if a caption were used as a pattern for
    // QString::arg.
    CatalogueBuilder()
        .infobase("Скидка 50%1 %2", kGuid)
        .connect("Srvr=\"s\";Ref=\"r\";")
        .line("Version", "8.3")
        .setting("Favorites", "1")
        .setting("FavoritesName", "Избранная %1")
        .infobase("Old", id82)
        .connect("Srvr=\"s\";Ref=\"o\";")
        .line("Version", "8.2")
        .write(box, Generation::V83);
    const ListRun r = list({"--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray all = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(all.size(), 3) << r.out.constData();
    // Index 1 is the 8.2 tree. Its first infobase is "Old", so the 8.3 one was left out.
    const QJsonObject base82 = all[1]["nodes"][1]["children"][0].toObject();
    EXPECT_EQ(base82["caption"].toString(), "Old");
    EXPECT_EQ(base82["record"]["CASHESIZE"].toInteger(), 7);
    const QJsonObject favorite = all[2]["nodes"][0]["children"][0].toObject();
    EXPECT_EQ(favorite["caption"].toString(), "Избранная %1");
    // The favorite is a second node for the same infobase and must show the same 320 bytes as the
    // node in the main tree.
    EXPECT_EQ(favorite["record"]["CASHESIZE"].toInteger(), 320);
    const QJsonObject base83 = all[2]["nodes"][1]["children"][0].toObject();
    EXPECT_EQ(base83["caption"].toString(), "Скидка 50%1 %2");
    EXPECT_EQ(base83["picture"].toInt(), 2);
    EXPECT_EQ(base83["record"]["CASHESIZE"].toInteger(), 320);
    EXPECT_TRUE(r.out.endsWith("}]\n"));
}

/*
 * Drives the history and favorite commands as separate processes and checks their output, exit
 * codes and the settings files they leave behind. A test builds a Catalogue, stores extra keys in
 * an ibasesNN.ini file, runs the program, then reads that file again or compares its bytes with a
 * copy taken beforehand. The copy has to be taken after the last store(), or the test's own write
 * would look like a change made by the program. Exit code 1 stands for a refused request and 2 for
 * a wrong command line.
 */
#include "core/catalogue/LastRunDate.h"
#include "core/ini/IniFile.h"
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::ProcessOutput;
using velmora::test::runVelmora;
using velmora::test::Sandbox;

namespace {

const QString kAcc = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kStock = "bbbbbbbb-0000-0000-0000-000000000002";
const QString kOld = "cccccccc-0000-0000-0000-000000000003";
// The cache folder of an infobase no longer listed: a removed configuration.
const QString kGone = "dddddddd-0000-0000-0000-000000000004";

// Holds a group and two infobases in the 8.3 list and one infobase in the 8.1 list, so a test can
// tell whether a command looks in the right generation. Бухгалтерия has a password in its
// connection string, which the history test expects never to see printed.
struct Catalogue {
    Sandbox box;
    Catalogue() {
        QDir().mkpath(box.settingsFolder());
        CatalogueBuilder()
            .group("Отдел", "g")
            .line("Version", "8.3")
            .infobase("Бухгалтерия", kAcc)
            .connect("Srvr=\"s\";Ref=\"acc\";Usr=\"u\";Pwd=\"secret\";")
            .folder("/Отдел")
            .line("Version", "8.3")
            .infobase("Склад", kStock)
            .server("s", "stock")
            .line("Version", "8.3")
            .write(box, Generation::V83);
        CatalogueBuilder()
            .infobase("Старая", kOld)
            .server("s", "old")
            .line("Version", "8.1")
            .write(box, Generation::V81);
    }
    // The generation number becomes part of the name: 83 gives ibases83.ini.
    QString settingsFile(int generation) const {
        return box.settingsFolder() + "ibases" + QString::number(generation) + ".ini";
    }
    // Opens the file anew on each call, so keys stored earlier stay in place when another one is
    // added. The section is the infobase id. It returns void because ASSERT_TRUE needs that, and a
    // failed save therefore ends this helper but not the calling test.
    void store(int generation, const QString& id, const QString& key, const QString& value) const {
        ini::IniFile file(settingsFile(generation));
        file.writeString(id, key, value);
        ASSERT_TRUE(file.save());
    }
};

QDateTime at(int year, int month, int day, int h, int m, int s) {
    return QDateTime(QDate(year, month, day), QTime(h, m, s));
}

} // namespace

TEST(HistoryCommand, JsonListsTheStartsOfAllGenerationsNewestFirst) {
    Catalogue c;
    c.store(83, kAcc, "LastRunDate", catalogue::FormatLastRunDate(at(2014, 12, 14, 9, 5, 3)));
    c.store(81, kOld, "LastRunDate", catalogue::FormatLastRunDate(at(2015, 1, 1, 0, 0, 1)));
    // A favorite mark must not add a row: two rows are expected below, one for each stored start.
    // Склад has no start and stays out.
    c.store(83, kAcc, "Favorites", "1");
    const QByteArray before = c.box.readFile(c.settingsFile(83));

    const ProcessOutput r = runVelmora({"history", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The raw text is compared because QJsonObject does not keep the order in which keys were
    // written.
    EXPECT_TRUE(r.out.startsWith("[{\"caption\": \"Старая\", \"generation\": 81, \"lastRun\": "))
        << r.out.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2);
    // The dates show that rows are ordered by time and not by the printed text: 01.01.2015 is the
    // newer start, yet as a string it sorts before 14.12.2014.
    EXPECT_EQ(rows[0]["lastRun"].toString(), "01.01.2015 00:00:01");
    const QJsonObject acc = rows[1].toObject();
    EXPECT_EQ(acc["caption"].toString(), "Бухгалтерия");
    EXPECT_EQ(acc["generation"].toInt(), 83);
    EXPECT_EQ(acc["lastRun"].toString(), "14.12.2014 09:05:03");
    EXPECT_EQ(acc["id"].toString(), kAcc);
    EXPECT_FALSE(acc["connect"].toString().contains("secret"));
    EXPECT_TRUE(acc["connect"].toString().startsWith("Srvr=\"s\";Ref=\"acc\";"));
    EXPECT_EQ(c.box.readFile(c.settingsFile(83)), before); // reading only

    const ProcessOutput text = runVelmora({"history"});
    ASSERT_EQ(text.code, 0);
    EXPECT_EQ(text.out, "01.01.2015 00:00:01  81  Старая\n14.12.2014 09:05:03  83  Бухгалтерия\n");
}

TEST(HistoryCommand, EmptyHistoryAndBadArguments) {
    Catalogue c;
    const ProcessOutput empty = runVelmora({"history", "--json"});
    EXPECT_EQ(empty.code, 0);
    // No starts at all is a success with an empty array, so a script can parse the output without
    // a special case.
    EXPECT_EQ(empty.out, "[]\n");
    const ProcessOutput bad = runVelmora({"history", "--jsn"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains("Неизвестный параметр: --jsn"));
}

TEST(FavoriteCommand, AddsUnderTheCaptionRemovesKeepingTheNameAndListShowsIt) {
    Catalogue c;
    c.store(83, kStock, "Version", "3.0.34.12");
    ProcessOutput r = runVelmora({"favorite", "--id", kStock});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Добавлено в избранное: Склад [3.0.34.12]\n");
    ini::IniFile stored(c.settingsFile(83));
    EXPECT_EQ(stored.readString(kStock, "Favorites"), "1");
    EXPECT_EQ(stored.readString(kStock, "FavoritesName"), "Склад [3.0.34.12]");
    EXPECT_EQ(stored.readString(kStock, "Version"), "3.0.34.12");

    const ProcessOutput list = runVelmora({"list", "--generation", "83", "--json"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    // The favorites folder is the first top node of the tree, ahead of the infobases.
    const QJsonObject favorites =
        QJsonDocument::fromJson(list.out.toUtf8()).object()["nodes"][0].toObject();
    EXPECT_EQ(favorites["caption"].toString(), "[Избранное]");
    const QJsonArray children = favorites["children"].toArray();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]["caption"].toString(), "Склад [3.0.34.12]");
    EXPECT_EQ(children[0]["picture"].toInt(), 7);
    EXPECT_TRUE(children[0]["bold"].toBool());
    EXPECT_EQ(children[0]["record"]["DBID"].toString(), kStock);
    // The favorite's record carries the generation as "83", not the "8.3" written in the list.
    EXPECT_EQ(children[0]["record"]["VERSION"].toString(), "83");

    r = runVelmora({"favorite", "--id", kStock, "--remove"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The object still holds what it read after the first run, so it must be reloaded to see what
    // the second process wrote.
    stored.reload();
    // Removal writes "0" and leaves the key in place, and the stored name survives it.
    EXPECT_EQ(stored.readString(kStock, "Favorites"), "0");
    EXPECT_EQ(stored.readString(kStock, "FavoritesName"), "Склад [3.0.34.12]");
    // Removing what is no favorite changes nothing.
    const QByteArray before = c.box.readFile(c.settingsFile(83));
    // Склад is still in the list, so a repeated removal succeeds. An id that is neither listed nor
    // a favorite gets code 1 instead.
    r = runVelmora({"favorite", "--id", kStock, "--remove"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(c.box.readFile(c.settingsFile(83)), before);
}

TEST(FavoriteCommand, RefusalsLeaveTheFileAlone) {
    Catalogue c;
    // Gives the 8.1 file some content first, so that the byte comparison after the refusals has
    // something to compare.
    c.store(81, kOld, "Favorites", "0");
    const QByteArray before = c.box.readFile(c.settingsFile(81));
    const struct {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{"favorite", "--id", "g"}, 1, "Выберите конфигурцаию!"},
        {{"favorite", "--id", "nope"}, 1, "Не найдена информационная база (ID=nope)!"},
        {{"favorite", "--id", kOld}, 1, "Не найдена информационная база"}, // 8.3 by default
        {{"favorite"}, 2, "Не указан ID информационной базы."},
        {{"favorite", "--id", kOld, "--generation", "84"}, 2, "81, 82 или 83"},
        {{"favorite", "--id", kOld, "--bogus"}, 2, "Неизвестный параметр: --bogus"},
    };
    // Each message is matched as a fragment, so usage text printed around it does not matter here.
    for (const auto& t : cases) {
        const ProcessOutput r = runVelmora(t.args);
        EXPECT_EQ(r.code, t.code) << t.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(t.err))) << r.err.toStdString();
    }
    EXPECT_EQ(c.box.readFile(c.settingsFile(81)), before);
    // The 8.3 file may be absent after the refusals. If it does exist, it must not have gained a
    // section for the group "g".
    EXPECT_FALSE(QFile::exists(c.settingsFile(83)) &&
                 ini::IniFile(c.settingsFile(83)).sectionExists("g"));

    // The same id that was refused under the default generation is accepted once 81 is named, so
    // the earlier refusal came from the lookup and not from the infobase.
    const ProcessOutput added = runVelmora({"favorite", "--id", kOld, "--generation", "81"});
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    EXPECT_EQ(ini::IniFile(c.settingsFile(81)).readString(kOld, "Favorites"), "1");
}

TEST(FavoriteCommand, AnUnreadableFileIsNotReplaced) {
    Catalogue c;
    // A folder with the file's name exists but cannot be read as a file, which differs from a
    // missing file that may simply be created.
    QDir().mkpath(c.settingsFile(83)); // a folder in the file's place
    const ProcessOutput r = runVelmora({"favorite", "--id", kStock});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("Избранное не изменено: ")) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(c.settingsFile(83)).isDir());
}

TEST(FavoriteCommand, GroupsAndRemovedConfigurationsAreRefusedWithAnError) {
    Catalogue c;
    // A removed configuration appears in the list through this setting together with a cache
    // folder whose name is an id that no infobase has.
    velmora::test::writeDefaultIni(c.box, "[Default]\nShowDelConfigs=1\n");
    c.box.writeFile("~/.1cv8/1C/1cv8/" + kGone + "/cache.bin", "x");
    const ProcessOutput list = runVelmora({"list", "--generation", "83", "--json"});
    // Checks the setup before the refusals: if either node were not listed, the commands below
    // could fail for another reason, such as an unknown id.
    ASSERT_TRUE(list.out.contains("0-0-0-0-0") && list.out.contains(kGone))
        << "the removed configuration is listed: " << list.out.toStdString();
    c.store(83, kStock, "Version", ""); // the file exists and stays as it is
    const QByteArray before = c.box.readFile(c.settingsFile(83));
    const struct {
        QStringList args;
        const char* err;
    } cases[] = {
        {{"favorite", "--id", "0-0-0-0-0"}, "Выберите конфигурцаию!"},
        {{"favorite", "--id", "0-0-0-0-0", "--remove"}, "Выберите конфигурцаию!"},
        {{"favorite", "--id", "g", "--remove"}, "Выберите конфигурцаию!"},
        {{"favorite", "--id", kGone},
         "Удаленная конфигурация не может быть добавлена в избранное!"},
    };
    for (const auto& t : cases) {
        const ProcessOutput r = runVelmora(t.args);
        EXPECT_EQ(r.code, 1) << t.args.join(' ').toStdString();
        // The whole error stream is compared, so the message must be the single line printed, with
        // no usage text after it.
        EXPECT_EQ(r.err, QString::fromUtf8(t.err) + "\n") << t.args.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(c.box.readFile(c.settingsFile(83)), before);
}

TEST(FavoriteCommand, AFavoriteWhoseInfobaseLeftTheListIsRemovedFromItsStoredKeys) {
    Catalogue c;
    // The mark exists just in the settings file, as kGone is in neither list. Removal has to work
    // from these stored keys.
    c.store(83, kGone, "Favorites", "1");
    c.store(83, kGone, "FavoritesName", "Ушедшая");
    ProcessOutput r = runVelmora({"favorite", "--id", kGone, "--remove"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // With no list entry to take a caption from, the answer names the id.
    EXPECT_EQ(r.out, "Удалено из избранного (ID=" + kGone + ").\n");
    const ini::IniFile stored(c.settingsFile(83));
    EXPECT_EQ(stored.readString(kGone, "Favorites"), "0");
    EXPECT_EQ(stored.readString(kGone, "FavoritesName"), "Ушедшая") << "the name is kept";

    // Neither listed nor a favorite: nothing to remove.
    r = runVelmora({"favorite", "--id", kGone, "--remove"});
    // The first removal left Favorites at "0", so the id no longer counts as a favorite and the
    // lookup fails.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Не найдена информационная база (ID=" + kGone + ")!"));
    // Adding still needs the infobase in the list.
    r = runVelmora({"favorite", "--id", kGone});
    EXPECT_EQ(r.code, 1);
    // The refused addition must leave the "0" of the earlier removal untouched.
    EXPECT_EQ(ini::IniFile(c.settingsFile(83)).readString(kGone, "Favorites"), "0");
}

TEST(HistoryCommand, ControlCharactersOfACaptionAreShownEscaped) {
    Catalogue c;
    // Writes the 8.3 list again with a caption holding a bell and two escape sequences. The id is
    // the same, so the start stored next belongs to this infobase.
    CatalogueBuilder()
        .infobase("База\x07\x1b[2J\x1b[31m!", kAcc)
        .server("s", "a")
        .line("Version", "8.3")
        .write(c.box, Generation::V83);
    c.store(83, kAcc, "LastRunDate", catalogue::FormatLastRunDate(at(2014, 12, 14, 9, 5, 3)));
    ProcessOutput r = runVelmora({"history"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // In plain text each control byte turns into visible characters: the byte 0x1b is printed as a
    // backslash followed by x1b, while the printable "[2J" stays as it is.
    EXPECT_EQ(r.out, "14.12.2014 09:05:03  83  База\\x07\\x1b[2J\\x1b[31m!\n");
    r = runVelmora({"history", "--json"});
    EXPECT_TRUE(r.out.contains("\"caption\": \"База\\u0007\\u001b[2J\\u001b[31m!\""))
        << "--json keeps its own escapes: " << r.out.toStdString();
}

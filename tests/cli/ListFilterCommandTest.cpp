/*
 * Checks which nodes and which counts remain when list is given a filter text. One sandbox list
 * with four infobases serves the tests, and the table test flattens the JSON tree into captions to
 * compare it with the expected rows. A match keeps its parents, so the path from the root down to
 * the infobase stays visible.
 */
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using velmora::test::ProcessOutput;
using velmora::test::Sandbox;

namespace {

ProcessOutput list(const QStringList& args) {
    return velmora::test::runVelmora(QStringList{"list"} + args);
}

// Two 8.3 infobases in a group, one at the top whose password is "бух", one 8.2 infobase.
void writeList(const Sandbox& box) {
    velmora::test::CatalogueBuilder()
        .bom()
        .group("Отдел", "g")
        .line("Version", "8.3")
        .infobase("Бухгалтерия", "id-buh")
        .server("srv", "buh")
        .folder("/Отдел")
        .line("Version", "8.3")
        .infobase("Ёлки", "id-elki")
        .server("srv", "elki")
        .folder("/Отдел")
        .line("Version", "8.3")
        .infobase("Зарплата", "id-zup")
        .connect("Srvr=\"srv\";Ref=\"zup\";Usr=\"u\";Pwd=\"бух\";")
        .line("Version", "8.3")
        .infobase("Торговля", "id-ut")
        .server("srv", "ut")
        .line("Version", "8.2")
        .write(box, velmora::test::Generation::V83);
}

// Captions of a JSON tree, nested ones after their parent.
QStringList captions(const QJsonArray& nodes) {
    // Walks depth first. A node without children gives an empty array, which ends the recursion.
    QStringList out;
    for (const QJsonValue& value : nodes) {
        const QJsonObject node = value.toObject();
        out << node["caption"].toString();
        out << captions(node["children"].toArray());
    }
    return out;
}

// The texts are UTF-8 literals and are decoded with fromUtf8 before use. A tree83 left empty means
// that no node remains, not even the root.
struct FilterCase {
    const char* filter;
    QStringList tree83;
    const char* caption83;
};

class ListFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ListFilterTest, PrintsWhatTheWindowWouldShow) {
    Sandbox box;
    writeList(box);
    const FilterCase& c = GetParam();
    const ProcessOutput r =
        list({"--generation", "83", "--filter", QString::fromUtf8(c.filter), "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // The expected trees have no favorites folder: with a filter on, the empty folder is not
    // shown.
    EXPECT_EQ(captions(doc["nodes"].toArray()), c.tree83) << c.filter;
    EXPECT_EQ(doc["tabCaption"].toString(), QString::fromUtf8(c.caption83)) << c.filter;
}

// The rows cover letter case, "е" matching "Ё", the connection string and the id. The total is 3
// because Торговля belongs to 8.2, so one match reads "1 из 3".
INSTANTIATE_TEST_SUITE_P(
    Table, ListFilterTest,
    ::testing::Values(
        // Upper case, and the password "бух" of Зарплата never matches.
        FilterCase{"БУХ", {"Информационные базы (83)", "Отдел", "Бухгалтерия"}, "1C:v8.3 (1 из 3)"},
        FilterCase{"елки", {"Информационные базы (83)", "Отдел", "Ёлки"}, "1C:v8.3 (1 из 3)"},
        FilterCase{"ref=\"zup", {"Информационные базы (83)", "Зарплата"}, "1C:v8.3 (1 из 3)"},
        FilterCase{"ID-ELKI", {"Информационные базы (83)", "Отдел", "Ёлки"}, "1C:v8.3 (1 из 3)"},
        FilterCase{"нет такой", {}, "1C:v8.3 (0 из 3)"}));

TEST(ListFilter, BlankTextFiltersNothing) {
    Sandbox box;
    writeList(box);
    const ProcessOutput plain = list({"--json"});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    for (const char* text : {"", "  "}) {
        const ProcessOutput r = list({"--filter", text, "--json"});
        EXPECT_EQ(r.code, 0);
        // The outputs must be identical, so blank text may not switch on the "из" form of the tab
        // captions.
        EXPECT_EQ(r.out, plain.out) << text;
    }
}

TEST(ListFilter, TextOutputOfAllGenerations) {
    Sandbox box;
    writeList(box);
    const ProcessOutput r = list({"--filter=торг"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A generation without matches still prints its tab caption, with a count of 0.
    EXPECT_TRUE(r.out.contains("1C:v8.3 (0 из 3)")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("1C:v8.2 (1 из 1)")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("    Торговля")) << r.out.toStdString();
    // Зарплата is an 8.3 infobase that does not contain "торг", so it must be gone from the text
    // tree as well.
    EXPECT_FALSE(r.out.contains("Зарплата"));
}

TEST(ListFilter, MissingTextIsAUsageError) {
    Sandbox box;
    const ProcessOutput r = list({"--filter"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("Не указан текст фильтра.")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("[--filter ТЕКСТ]"));
    // The message and the usage line go to the error stream, leaving standard output empty for a
    // program that reads it.
    EXPECT_TRUE(r.out.isEmpty());
}

} // namespace

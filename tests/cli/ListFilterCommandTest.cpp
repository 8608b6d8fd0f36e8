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
    box.writeFile("~/.1C/1cestart/ibases.v8i",
                  "\xEF\xBB\xBF[Отдел]\r\nConnect=\r\nID=g\r\nFolder=/\r\nVersion=8.3\r\n"
                  "[Бухгалтерия]\r\nConnect=Srvr=\"srv\";Ref=\"buh\";\r\nID=id-buh\r\n"
                  "Folder=/Отдел\r\nVersion=8.3\r\n"
                  "[Ёлки]\r\nConnect=Srvr=\"srv\";Ref=\"elki\";\r\nID=id-elki\r\n"
                  "Folder=/Отдел\r\nVersion=8.3\r\n"
                  "[Зарплата]\r\nConnect=Srvr=\"srv\";Ref=\"zup\";Usr=\"u\";Pwd=\"бух\";\r\n"
                  "ID=id-zup\r\nFolder=/\r\nVersion=8.3\r\n"
                  "[Торговля]\r\nConnect=Srvr=\"srv\";Ref=\"ut\";\r\nID=id-ut\r\nFolder=/\r\n"
                  "Version=8.2\r\n");
}

// Captions of a JSON tree, nested ones after their parent.
QStringList captions(const QJsonArray& nodes) {
    QStringList out;
    for (const QJsonValue& value : nodes) {
        const QJsonObject node = value.toObject();
        out << node["caption"].toString();
        out << captions(node["children"].toArray());
    }
    return out;
}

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
    EXPECT_EQ(captions(doc["nodes"].toArray()), c.tree83) << c.filter;
    EXPECT_EQ(doc["tabCaption"].toString(), QString::fromUtf8(c.caption83)) << c.filter;
}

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
        EXPECT_EQ(r.out, plain.out) << text;
    }
}

TEST(ListFilter, TextOutputOfAllGenerations) {
    Sandbox box;
    writeList(box);
    const ProcessOutput r = list({"--filter=торг"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("1C:v8.3 (0 из 3)")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("1C:v8.2 (1 из 1)")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("    Торговля")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Зарплата"));
}

TEST(ListFilter, MissingTextIsAUsageError) {
    Sandbox box;
    const ProcessOutput r = list({"--filter"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("Не указан текст фильтра.")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("[--filter ТЕКСТ]"));
    EXPECT_TRUE(r.out.isEmpty());
}

} // namespace

// The rows of the attention view are the report's rows that have reasons, whatever the order in
// which the window hands over its trees, and the trees are left as they were.
#include "core/attention/AttentionRows.h"
#include "core/catalogue/LastRunDate.h"
#include "core/catalogue/TreeFill.h"
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::attention::GenerationTree;
using velmora::attention::ReportRow;
using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::Sandbox;

namespace {

const QString kShared = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kFine = "aaaaaaaa-0000-0000-0000-000000000002";
const QString kOnly81 = "aaaaaaaa-0000-0000-0000-000000000003";

// Reduces a row to its generation and id, such as "83 aaaaaaaa-...", so a failed comparison shows
// which infobase is missing or out of place.
QStringList keys(const QVector<ReportRow>& rows) {
    QStringList out;
    for (const ReportRow& r : rows)
        out << QString::number(r.generation) + ' ' + r.id;
    return out;
}

// Writes each node as its caption indented by level, its picture number and its record's DBID if
// it has one. Comparing two such lists reveals a change of nesting, order, caption, picture or
// record.
QStringList nodes(const catalogue::DataTree& tree) {
    QStringList out;
    tree.forEach([&](const catalogue::TreeNode& node) {
        out << QString(node.level(), ' ') + node.caption + ' ' + QString::number(node.picture) +
                   (node.record ? ' ' + node.record->DBID : QString());
        return true;
    });
    return out;
}

} // namespace

TEST(AttentionRows, AreTheReportsRowsWithReasonsInAnyTreeOrder) {
    Sandbox box;
    const QDateTime now = QDateTime::currentDateTime();
    // With this file and yesterday's start date the second infobase has no reason to be listed.
    // The folder "gone" below is never created, which gives the generation 81 infobase one.
    box.writeFile("bases/fine/1Cv8.1CD", "x");
    CatalogueBuilder()
        .infobase("Общая", kShared)
        .server("srv", "shared")
        .infobase("Исправная", kFine)
        .file(box.path("bases/fine"))
        .setting("LastRunDate", catalogue::FormatLastRunDate(now.addDays(-1)))
        .write(box, Generation::V83);
    CatalogueBuilder()
        .infobase("Давняя", kOnly81)
        .file(box.path("gone"))
        .write(box, Generation::V81);
    // Filled in the order 83, 82, 81, so indexes 0, 1 and 2 stand for those generations below. The
    // vector must not grow once the tree pointers have been taken.
    std::vector<catalogue::FillResult> fills;
    for (const int generation : {83, 82, 81})
        fills.push_back(catalogue::FillGeneration(generation));
    settings::AttentionSettings limits;
    limits.backupAgeDays = 0; // no copies here: only the other rules speak
    const attention::InfobaseReport report = attention::MakeInfobaseReport(fills, {}, limits, now);

    QVector<ReportRow> expected;
    for (const ReportRow& r : report.rows)
        if (!r.reasons.isEmpty())
            expected << r;
    // Pins the expected rows by name, so the comparison below cannot pass merely because both
    // lists are empty.
    ASSERT_EQ(keys(expected), (QStringList{"83 " + kShared, "81 " + kOnly81}));

    const QStringList before = nodes(fills[0].tree);
    // The reverse of the report's order: the result must still begin with generation 83. The
    // pointers refer into fills, which outlives the call.
    const QVector<GenerationTree> windowOrder = {
        {81, &fills[2].tree}, {82, &fills[1].tree}, {83, &fills[0].tree}};
    const QVector<ReportRow> rows = attention::AttentionRows(windowOrder, {}, limits, now);
    // Fatal on a mismatch, since the loop below indexes expected by the positions of rows.
    ASSERT_EQ(keys(rows), keys(expected));
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].reasons, expected[i].reasons);
    EXPECT_EQ(nodes(fills[0].tree), before);

    EXPECT_EQ(attention::AttentionCount(rows, 83), 1);
    // No catalogue was written for generation 82, so its count is 0.
    EXPECT_EQ(attention::AttentionCount(rows, 82), 0);
    EXPECT_EQ(attention::AttentionCount(rows, 81), 1);
    // A generation without a tree is skipped and adds no rows.
    EXPECT_TRUE(attention::AttentionRows({{83, nullptr}}, {}, limits, now).isEmpty());
}

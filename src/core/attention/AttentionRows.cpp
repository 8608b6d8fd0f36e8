/*
 * Narrows the infobase report down to the rows that have reasons, and gathers the backup data such
 * a report needs. Both paths first put the trees in the same order, so that copies and rows follow
 * the same precedence whatever order the caller used.
 */
#include "AttentionRows.h"

#include "core/backup/BackupCatalogue.h"
#include "core/backup/FleetBackup.h"
#include "core/catalogue/DataTree.h"

#include <algorithm>

namespace velmora::attention {

namespace {

// The newest generation first: the report takes an infobase that two trees share from the first.
QVector<GenerationTree> newestFirst(QVector<GenerationTree> trees) {
    // Null trees must go before anything else, because CopiesOfTrees dereferences every tree that
    // is left. The vector is a copy, so the caller's list keeps its order.
    trees.removeIf([](const GenerationTree& t) { return t.tree == nullptr; });
    // A stable sort leaves trees of equal generation in the order they were given.
    std::stable_sort(trees.begin(), trees.end(),
                     [](const GenerationTree& a, const GenerationTree& b) {
                         return a.generation > b.generation;
                     });
    return trees;
}

} // namespace

QVector<ReportRow> AttentionRows(const QVector<GenerationTree>& trees,
                                 const QVector<backup::CopyStatus>& copies,
                                 const settings::AttentionSettings& limits, const QDateTime& now) {
    QVector<ReportRow> rows = MakeInfobaseReport(newestFirst(trees), copies, limits, now).rows;
    rows.removeIf([](const ReportRow& r) { return r.reasons.isEmpty(); });
    return rows;
}

QVector<backup::CopyStatus> CopiesOfTrees(const QVector<GenerationTree>& trees,
                                          QStringList* problems) {
    QVector<backup::FleetTarget> listed;
    for (const GenerationTree& t : newestFirst(trees))
        listed << backup::FleetTargets(*t.tree);
    return backup::BackupOverview(listed, backup::KnownCatalogueFolders(), problems);
}

int AttentionCount(const QVector<ReportRow>& rows, int generation) {
    // Reasons are tested again so that the count is also right for the rows of a full report.
    return int(std::count_if(rows.begin(), rows.end(), [generation](const ReportRow& r) {
        return r.generation == generation && !r.reasons.isEmpty();
    }));
}

} // namespace velmora::attention

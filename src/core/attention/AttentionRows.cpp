#include "AttentionRows.h"

#include "core/backup/BackupCatalogue.h"
#include "core/backup/FleetBackup.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"

#include <algorithm>
#include <vector>

namespace velmora::attention {

namespace {

void copyChildren(const catalogue::TreeNode& from, catalogue::TreeNode& to) {
    for (const auto& child : from.children) {
        catalogue::TreeNode* copy = to.addChild(child->caption, child->picture);
        copy->bold = child->bold;
        copy->record = child->record;
        copyChildren(*child, *copy);
    }
}

// The newest generation first: the report takes an infobase that two trees share from the first.
QVector<GenerationTree> newestFirst(QVector<GenerationTree> trees) {
    trees.removeIf([](const GenerationTree& t) { return t.tree == nullptr; });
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
    // The report reads filled trees; the window's own trees stay with their models, so the
    // report gets copies of them (a few hundred nodes).
    std::vector<catalogue::FillResult> fills;
    for (const GenerationTree& t : newestFirst(trees)) {
        catalogue::FillResult fill;
        fill.generation = t.generation;
        copyChildren(t.tree->root(), fill.tree.root());
        fills.push_back(std::move(fill));
    }
    QVector<ReportRow> rows = MakeInfobaseReport(fills, copies, limits, now).rows;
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
    return int(std::count_if(rows.begin(), rows.end(), [generation](const ReportRow& r) {
        return r.generation == generation && !r.reasons.isEmpty();
    }));
}

} // namespace velmora::attention

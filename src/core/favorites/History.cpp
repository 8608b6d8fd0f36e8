/*
 * Builds the run history by walking each given tree once and splitting its usable nodes in two:
 * favorites contribute only a start date, the others become rows. The two are joined by DBID
 * within one tree, and the rows of all trees are then sorted together. IsEmptyDate decides at each
 * step whether a date counts as a start.
 */
#include "History.h"

#include "core/catalogue/TreeFill.h"
#include "core/favorites/Favorites.h"
#include "core/settings/Blank.h"

#include <QHash>

#include <algorithm>

namespace velmora::favorites {

using catalogue::TreeNode;

bool IsEmptyDate(const QDateTime& date) {
    return !date.isValid() || date.date().year() <= 1899;
}

std::vector<HistoryRow> HistoryRows(const std::vector<GenerationTree>& trees) {
    std::vector<HistoryRow> rows;
    for (const GenerationTree& source : trees) {
        if (!source.tree)
            continue;
        // Starts made from a favorite stamp the favorite's copy of the record.
        QHash<QString, QDateTime> favoriteStarts;
        // Rows are made only after the walk, because a favorite may come later in the tree than
        // the infobase it points to.
        std::vector<const TreeNode*> candidates;
        source.tree->forEach([&](const TreeNode& node) {
            if (!node.record || settings::IsBlank(node.record->CONNECT) ||
                node.record->CONNECT == QLatin1String(catalogue::kRemovedGroupConnect))
                return true;
            if (IsFavoriteNode(node)) {
                // The first access inserts an invalid date, which IsEmptyDate takes as no start,
                // so the first real date replaces it.
                QDateTime& latest = favoriteStarts[node.record->DBID];
                if (!IsEmptyDate(node.record->LASTDATE) &&
                    (IsEmptyDate(latest) || node.record->LASTDATE > latest))
                    latest = node.record->LASTDATE;
            } else {
                candidates.push_back(&node);
            }
            return true;
        });
        for (const TreeNode* node : candidates) {
            QDateTime lastRun = node->record->LASTDATE;
            const QDateTime viaFavorite = favoriteStarts.value(node->record->DBID);
            // With an own start on 1 March and one through the favorite on 5 March, the row shows
            // 5 March.
            if (!IsEmptyDate(viaFavorite) && (IsEmptyDate(lastRun) || viaFavorite > lastRun))
                lastRun = viaFavorite;
            if (IsEmptyDate(lastRun))
                continue;
            rows.push_back({node->caption, source.generation, lastRun, node->record->CONNECT,
                            node->record->DBID});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
        return a.lastRun > b.lastRun;
    });
    return rows;
}

QString FormatHistoryDate(const QDateTime& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

int HistoryImage(int generation) {
    return generation == 81 ? 1 : 0;
}

} // namespace velmora::favorites

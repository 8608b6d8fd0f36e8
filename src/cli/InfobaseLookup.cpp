/*
 * Finds one infobase by its ID for a command, printing the reason itself on failure so that the
 * caller only has to return the code.
 */
#include "InfobaseLookup.h"

#include "Command.h"

#include "core/settings/Blank.h"

namespace velmora::cli {

FoundInfobase findInfobase(int generation, const QString& id) {
    FoundInfobase found;
    found.filled = catalogue::FillGeneration(generation, false);
    // Failure is assumed first, so each early return carries 1; only the end of the function sets
    // 0.
    found.code = 1;
    if (!found.filled.error.isEmpty()) {
        printErr(QStringLiteral("Ошибка: %1\n").arg(found.filled.error));
        return found;
    }
    const catalogue::TreeNode* node = catalogue::GetNodeByDataID(found.filled.tree, id);
    if (!node) {
        printErr(QStringLiteral("Не найдена информационная база (ID=%1)!\n").arg(id));
        return found;
    }
    // The record is tested before CONNECT is read through it.
    if (node->level() == 0 || !node->record || settings::IsBlank(node->record->CONNECT)) {
        printErr(QStringLiteral("Элемент (ID=%1) — группа, а не информационная база.\n").arg(id));
        return found;
    }
    found.node = node;
    found.code = 0;
    return found;
}

} // namespace velmora::cli

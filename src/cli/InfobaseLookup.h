#pragma once

#include "core/catalogue/TreeFill.h"

#include <QString>

namespace velmora::cli {

// An infobase of a generation's list, found by its ID for a command.
struct FoundInfobase {
    catalogue::FillResult filled;              // the generation's tree (owns the node)
    const catalogue::TreeNode* node = nullptr; // the infobase; null when not found
    int code = 0;                              // exit code when not found: 1
};

// Fills the generation's tree (without cache sizes) and finds the infobase by its ID. When the
// list cannot be read, the ID is not in it, or it names a group, the reason goes to stderr and
// node stays null.
FoundInfobase findInfobase(int generation, const QString& id);

} // namespace velmora::cli

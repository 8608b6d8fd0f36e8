#pragma once

#include "core/cache/ClearingView.h"

#include <QString>

namespace velmora::catalogue {
class DataTree;
struct TreeNode;
} // namespace velmora::catalogue

namespace velmora::cache {

// Texts of the clearing commands that the window and the command line share.
inline constexpr char kClearBalloonTitle[] = "Очистка временных файлов";
inline constexpr char kClearFailed[] = "При очистке временных файлов были ошибки!";

// One clearing command on one generation's tree.
struct ClearRequest {
    catalogue::DataTree* tree = nullptr;
    ClearingView* view = nullptr;
    int mode = 0;    // kHardClear (1) or soft (any other value)
    QString roaming; // the roaming data folder of the generation
    QString local;   // the local data folder of the generation
    // Pauses that let the progress be seen: per infobase and per removed configuration.
    int pauseEach = 100;
    int pauseRemoved = 200;
};

enum class ClearResult {
    Nothing,     // nothing selected below the top level
    Cancelled,   // the question was answered no
    Refused,     // a group, an infobase in use or an ID that names no folder (reported)
    NotNeeded,   // no cache folder to clear (reported)
    Done,        // every deletion succeeded
    Failed,      // some deletion failed
    Interrupted, // the tree was filled anew during a pause; the command stopped
};

// Clears the caches of the selected node: an infobase in the chosen mode, one removed
// configuration or the whole removed-configurations group, after the checks and the question.
ClearResult ClearCacheForConfig(const ClearRequest& request, catalogue::TreeNode* selected);
// Clears the caches of every removed configuration and every infobase of the tree, from the
// last node to the first, after one question; the selection is restored afterwards.
ClearResult ClearCacheForAllConfigs(const ClearRequest& request, catalogue::TreeNode* selected);
// Hard clearing of every child of the removed-configurations group, from the last to the
// first, each child node removed whatever the result. False when a removal failed or the
// command was interrupted (interrupted then tells which).
bool RemoveCacheForAllDeletedIB(const ClearRequest& request, catalogue::TreeNode* group,
                                bool* interrupted = nullptr);

} // namespace velmora::cache

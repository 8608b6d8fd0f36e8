/*
 * Rebuilds a menu in one fixed order each time an item is placed in it. An item's object name
 * gives its rank, the rank gives its group, and separators are made anew wherever the group
 * changes.
 */
#include "TreeMenu.h"

#include <QAction>
#include <QMenu>

#include <array>

namespace velmora::gui {

namespace {

struct Slot {
    const char* name;
    int group;
};

// The order of the menu; items of one group stand together without a separator.
constexpr std::array<Slot, 13> kOrder{{
    {"PopupMenuTree_Run1C", 0},
    {"PopupMenuTree_Run1C2", 0},
    {"PopupMenuTree_Run1C3", 0},
    {"PopupMenuTree_RunConfig1", 0},
    {"PopupMenuTree_AddFavorite", 1},
    {"PopupMenuTree_TestCheck", 2},
    {"PopupMenuTree_ClearCache", 3},
    {"PopupMenuTree_OpenDirIB", 3},
    {"PopupMenuTree_Update", 4},
    {"PopupMenuTree_BufCopy", 5},
    {"PopupMenuTree_CopyName", 5},
    {"PopupMenuTree_CreateShortcut", 6},
    {"PopupMenuTree_Param", 7},
}};

constexpr int kUnknown = static_cast<int>(kOrder.size());

int rank(const QAction* action) {
    const QString name = action->objectName();
    for (int i = 0; i < kUnknown; ++i)
        if (name == QLatin1String(kOrder[i].name))
            return i;
    return kUnknown;
}

// Unlisted items share one group behind the last: rank 13 gives 7 + 1 = 8, so a separator sets
// them apart.
int group(int rank) {
    return rank < kUnknown ? kOrder[rank].group : kOrder.back().group + 1;
}

} // namespace

void placeTreeMenuItem(QMenu* menu, QAction* action) {
    // Take out the separators and the item, then put everything back in order.
    QList<QAction*> items;
    // The loop runs over a copy of the action list, so removing does not disturb it. Removed
    // separators would pile up unseen if they were not deleted.
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        if (a->isSeparator())
            a->deleteLater();
        else if (a != action)
            items.append(a);
    }
    const int wanted = rank(action);
    int at = 0;
    // Equal ranks are passed over, so unlisted items keep the order they came in.
    while (at < items.size() && rank(items[at]) <= wanted)
        ++at;
    items.insert(at, action);

    int previousGroup = -1;
    for (QAction* a : items) {
        const int g = group(rank(a));
        if (previousGroup >= 0 && g != previousGroup)
            menu->addSeparator();
        menu->addAction(a);
        previousGroup = g;
    }
}

} // namespace velmora::gui

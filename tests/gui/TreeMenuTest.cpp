/*
 * Checks that placeTreeMenuItem puts each tree menu item at its fixed place and separates groups,
 * whatever order the items arrive in. Each test feeds named actions through add, then compares the
 * resulting order of object names.
 */
#include "gui/trees/TreeMenu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using velmora::gui::placeTreeMenuItem;

namespace {

// The menu as one line: object names, "-" for a separator.
QString layout(const QMenu& menu) {
    QStringList parts;
    for (const QAction* a : menu.actions())
        parts << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return parts.join(' ');
}

void add(QMenu& menu, const char* name) {
    // The menu owns the action. Its object name is set before placing, so it is already there when
    // the position is worked out.
    auto* action = new QAction(QString::fromLatin1(name), &menu);
    action->setObjectName(QLatin1String(name));
    placeTreeMenuItem(&menu, action);
}

} // namespace

// Separators stand only between groups that have items, so a single item gets none. An unknown
// name such as "Other" goes last, in a group of its own.
TEST(TreeMenuTest, ItemsTakeTheirPlaceWhateverOrderTheAreasAddThem) {
    const struct {
        std::vector<const char*> added;
        QString expected;
    } cases[] = {
        {{"PopupMenuTree_Param", "PopupMenuTree_Run1C"},
         "PopupMenuTree_Run1C - PopupMenuTree_Param"},
        {{"PopupMenuTree_Update", "PopupMenuTree_ClearCache", "PopupMenuTree_Run1C",
          "PopupMenuTree_RunConfig1", "PopupMenuTree_OpenDirIB"},
         "PopupMenuTree_Run1C PopupMenuTree_RunConfig1 - PopupMenuTree_ClearCache "
         "PopupMenuTree_OpenDirIB - PopupMenuTree_Update"},
        {{"PopupMenuTree_CopyName", "PopupMenuTree_BufCopy", "Other", "PopupMenuTree_AddFavorite"},
         "PopupMenuTree_AddFavorite - PopupMenuTree_BufCopy PopupMenuTree_CopyName - Other"},
        {{"PopupMenuTree_Run1C"}, "PopupMenuTree_Run1C"},
    };
    for (const auto& c : cases) {
        QMenu menu;
        for (const char* name : c.added)
            add(menu, name);
        EXPECT_EQ(layout(menu), c.expected);
    }
}

TEST(TreeMenuTest, TheFavoriteItemIsTheSixthCountingTheSeparator) {
    QMenu menu;
    for (const char* name : {"PopupMenuTree_Param", "PopupMenuTree_AddFavorite",
                             "PopupMenuTree_Run1C", "PopupMenuTree_Run1C2", "PopupMenuTree_Run1C3",
                             "PopupMenuTree_RunConfig1", "PopupMenuTree_TestCheck"})
        add(menu, name);
    ASSERT_GE(menu.actions().size(), 6);
    // The four run items take indices 0 to 3 and the separator 4, which leaves 5 for the favourite
    // item; the other two come later.
    EXPECT_EQ(menu.actions()[5]->objectName(), "PopupMenuTree_AddFavorite");
}

/*
 * Builds infobase trees in memory and checks the history rows made from them, then the names that
 * tie quick-launch entries to a generation. The small tree builder supplies nodes with an ID, a
 * connection and a last start, and each history test passes such trees by pointer, tagged with
 * their generation. Results are compared as "generation:id" strings, so one comparison covers both
 * which rows exist and their order. The name tests need no tree.
 */
#include "core/favorites/History.h"
#include "core/catalogue/TreeFill.h"
#include "core/favorites/Favorites.h"
#include "core/favorites/QuickLaunchNames.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::favorites;
using catalogue::TreeNode;

namespace {

QDateTime at(int year, int month, int day, int h = 0, int m = 0, int s = 0) {
    return QDateTime(QDate(year, month, day), QTime(h, m, s));
}

// A generation's tree: favorites group, list root with a group, infobases as given.
struct Tree {
    // Holds the nodes that favorites and root point to, so those pointers are usable only while
    // this tree lives.
    catalogue::DataTree tree;
    TreeNode* favorites;
    TreeNode* root;
    Tree() {
        favorites = tree.root().addChild("[Избранное]", catalogue::PictureFavorites);
        root = tree.root().addChild("Информационные базы", catalogue::PictureGroup);
    }
    // An empty connection makes a group, anything else an infobase. Spaces are not empty here, so
    // "   " still gets the infobase picture.
    TreeNode* add(TreeNode* parent, const QString& caption, const QString& id,
                  const QString& connect, const QDateTime& lastRun) {
        TreeNode* node = parent->addChild(caption, connect.isEmpty() ? catalogue::PictureGroup
                                                                     : catalogue::PictureInfobase);
        node->record = catalogue::TMyRec{};
        node->record->DBID = id;
        node->record->CONNECT = connect;
        node->record->LASTDATE = lastRun;
        return node;
    }
};

QStringList ids(const std::vector<HistoryRow>& rows) {
    QStringList out;
    for (const HistoryRow& row : rows)
        out << QString::number(row.generation) + ":" + row.id;
    return out;
}

} // namespace

// The boundary is the year: the last second of 1899 is empty, the first moment of 1900 is not. A
// null QDateTime counts as empty too.
TEST(History, IsEmptyDateHoldsFor1899AndEarlier) {
    const struct {
        QDateTime date;
        bool empty;
    } cases[] = {
        {catalogue::zeroDateTime(), true},
        {at(1899, 12, 31, 23, 59, 59), true},
        {at(1800, 1, 1), true},
        {QDateTime(), true},
        {at(1900, 1, 1), false},
        {at(2014, 12, 14, 9, 5, 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEmptyDate(c.date), c.empty) << c.date.toString().toStdString();
}

TEST(History, RowsOfAllGenerationsNewestFirstWithoutGroupsRemovedOrNeverStarted) {
    Tree t81, t82, t83;
    t81.add(t81.root, "Старая 8.1", "a81", "File=\"/a\";", at(2014, 12, 10, 8, 0, 0));
    // Dated 2020, the group would head the list if groups counted. Its child b82 must still be
    // found, so the search has to go below groups.
    TreeNode* group = t82.add(t82.root, "Отдел", "g", "", at(2020, 1, 1));
    t82.add(group, "Склад", "b82", "Srvr=\"s\";Ref=\"w\";", at(2014, 12, 14, 9, 5, 3));
    t82.add(t82.root, "Новая", "n82", "Srvr=\"s\";Ref=\"n\";", catalogue::zeroDateTime());
    // The 2021 date would put this node first if it were listed. Its child has the zero date and
    // drops out like n82.
    TreeNode* removed = t83.tree.root().addChild("[Удаленные конфигурации]", 1);
    removed->record = catalogue::TMyRec{};
    removed->record->CONNECT = "removed";
    removed->record->LASTDATE = at(2021, 1, 1);
    t83.add(removed, "orphan", "orphan", "Конфигурация была удалена", catalogue::zeroDateTime());
    t83.add(t83.root, "Зарплата", "c83", "Srvr=\"s\";Ref=\"z\";", at(2015, 1, 2, 3, 4, 5));
    // Has a real start in 2016 and an infobase picture, so only the blank connection keeps it out.
    t83.add(t83.root, "Пустая связь", "blank", "   ", at(2016, 1, 1));

    const std::vector<HistoryRow> rows =
        HistoryRows({{81, &t81.tree}, {82, &t82.tree}, {83, &t83.tree}});
    EXPECT_EQ(ids(rows), (QStringList{"83:c83", "82:b82", "81:a81"}));
    EXPECT_EQ(rows[1].caption, "Склад");
    EXPECT_EQ(rows[1].connect, "Srvr=\"s\";Ref=\"w\";");
    EXPECT_EQ(FormatHistoryDate(rows[1].lastRun), "14.12.2014 09:05:03");
    EXPECT_EQ(HistoryImage(rows[2].generation), 1);
    EXPECT_EQ(HistoryImage(82), 0);
    EXPECT_EQ(HistoryImage(83), 0);
}

TEST(History, AFavoriteIsListedOnceByItsInfobaseAndItsStartsCount) {
    Tree t;
    TreeNode* base = t.add(t.root, "Склад", "b", "Srvr=\"s\";", at(2014, 1, 1));
    TreeNode* other = t.add(t.root, "Касса", "k", "Srvr=\"k\";", at(2014, 6, 1));
    // Shares the ID "b" with the list's infobase, which is what joins the two nodes into one row.
    TreeNode* favorite = t.add(t.favorites, "Мой склад", "b", "Srvr=\"s\";", at(2014, 1, 1));
    favorite->picture = catalogue::PictureFavorite;
    EXPECT_EQ(ids(HistoryRows({{83, &t.tree}})), (QStringList{"83:k", "83:b"}));

    // Started from the favorite: only the favorite's copy carries the new time.
    favorite->record->LASTDATE = at(2015, 3, 1, 10, 0, 0);
    const std::vector<HistoryRow> rows = HistoryRows({{83, &t.tree}});
    EXPECT_EQ(ids(rows), (QStringList{"83:b", "83:k"}));
    // The row mixes both nodes: caption from the list, time from the favorite, whose 2015 start is
    // later than the list's 2014. That time also lifts b above k.
    EXPECT_EQ(rows[0].caption, "Склад");
    EXPECT_EQ(rows[0].lastRun, at(2015, 3, 1, 10, 0, 0));
    Q_UNUSED(base);
    Q_UNUSED(other);
}

// Nodes are added as B, A, C, yet A comes first because its tree is passed first. Within the 83
// tree, B stays ahead of C.
TEST(History, EqualStartsKeepTheOrderOfTheTrees) {
    Tree t81, t83;
    const QDateTime same = at(2020, 5, 5, 5, 5, 5);
    t83.add(t83.root, "B", "b", "Srvr=\"b\";", same);
    t81.add(t81.root, "A", "a", "Srvr=\"a\";", same);
    t83.add(t83.root, "C", "c", "Srvr=\"c\";", same);
    EXPECT_EQ(ids(HistoryRows({{81, &t81.tree}, {83, &t83.tree}})),
              (QStringList{"81:a", "83:b", "83:c"}));
}

TEST(QuickLaunchNames, NamesCaptionsAndBlocks) {
    EXPECT_EQ(QuickLaunchSeparatorName(83), "Separator83");
    EXPECT_EQ(QuickLaunchItemName(82, 2), "V82N2");
    EXPECT_EQ(QuickLaunchCaption(81, "Склад"), "[81] Склад");

    // A bare "V83" belongs to the block, while "v83N0" does not: case matters here, unlike in
    // SameQuickLaunchName below, which also ignores "&" anywhere in the name.
    const struct {
        const char* name;
        int generation;
        bool belongs;
    } blocks[] = {{"V83N0", 83, true},        {"Separator83", 83, true},  {"V82N0", 83, false},
                  {"Separator82", 83, false}, {"MenuItemMax", 83, false}, {"V83", 83, true},
                  {"v83N0", 83, false}};
    for (const auto& b : blocks)
        EXPECT_EQ(BelongsToQuickLaunchBlock(b.name, b.generation), b.belongs) << b.name;

    EXPECT_TRUE(SameQuickLaunchName("V83N0", "v83n0"));
    EXPECT_TRUE(SameQuickLaunchName("&V83N0", "V83N&0"));
    EXPECT_FALSE(SameQuickLaunchName("V83N0", "V83N1"));
}

// The position is the number after "N"; with no digits or a non-number there is no value, rather
// than 0, which is a valid position. A tag of 0 leaves the generation to be read from the name.
TEST(QuickLaunchNames, PositionAndGenerationFromTheName) {
    EXPECT_EQ(QuickLaunchPosition("V83N12"), 12);
    EXPECT_EQ(QuickLaunchPosition("V82N2"), 2);
    EXPECT_EQ(QuickLaunchPosition("V82N"), std::nullopt);
    EXPECT_EQ(QuickLaunchPosition("V82Nx"), std::nullopt);
    EXPECT_EQ(QuickLaunchGeneration(81, "V83N0"), 81); // the tag wins
    EXPECT_EQ(QuickLaunchGeneration(0, "V82N5"), 82);
}

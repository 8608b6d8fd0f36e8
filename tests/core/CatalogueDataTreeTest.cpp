/*
 * Builds a small tree by hand and checks lookup by ID, lookup by caption and the numbering of
 * nodes on it.
 */
#include "core/catalogue/DataTree.h"

#include <gtest/gtest.h>

using namespace velmora::catalogue;

namespace {

// Replaces the node's record by a fresh one with just the ID set, and returns the same pointer so
// that it can wrap addChild.
TreeNode* withId(TreeNode* node, const QString& id) {
    node->record = TMyRec();
    node->record->DBID = id;
    return node;
}

} // namespace

TEST(CatalogueDataTree, FindsFirstNodeInTreeOrder) {
    DataTree tree;
    EXPECT_EQ(GetNodeByDataID(tree, "x"), nullptr);
    EXPECT_EQ(FindNodeByText(tree, "x"), nullptr);
    TreeNode* fav = tree.root().addChild("[Избранное]", PictureFavorites);
    TreeNode* favA = withId(fav->addChild("A", PictureFavorite), "id-a");
    TreeNode* root = tree.root().addChild("Информационные базы (83)", PictureGroup);
    TreeNode* group = withId(root->addChild("Отдел", PictureGroup), "g");
    // Repeats the caption and ID of favA further down, so the lookup below must stop at the
    // earlier node.
    withId(group->addChild("A", PictureInfobase), "id-a");
    TreeNode* b = withId(root->addChild("Бухгалтерия", PictureInfobase), "id-b");

    EXPECT_EQ(GetNodeByDataID(tree, "id-a"), favA);
    EXPECT_EQ(GetNodeByDataID(tree, "id-b"), b);
    EXPECT_EQ(GetNodeByDataID(tree, "ID-B"), nullptr);
    EXPECT_EQ(FindNodeByText(tree, "[избранное]"), fav);
    EXPECT_EQ(FindNodeByText(tree, "бух"), b);
    EXPECT_EQ(FindNodeByText(tree, "нет"), nullptr);

    // Positions count from 0 and leave out tree.root(): fav 0, favA 1, root 2, group 3, its "A" 4,
    // b 5.
    EXPECT_EQ(tree.nodeCount(), 6);
    EXPECT_EQ(tree.nodeAt(3), group);
    EXPECT_EQ(tree.positionOf(b), 5);
    EXPECT_EQ(tree.nodeAt(6), nullptr);
    EXPECT_EQ(group->level(), 1);
    EXPECT_EQ(b->indexInParent(), 1);
}

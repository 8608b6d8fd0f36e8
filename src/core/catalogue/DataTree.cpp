/*
 * Builds the node tree and searches it depth first. Counting, position lookup and both finders run
 * through forEach, so they share one order and one way of stopping early. Positions are counted
 * during the walk and not stored, so adding or removing a node shifts those after it.
 */
#include "DataTree.h"

namespace velmora::catalogue {

// The vector holds pointers, so the returned node stays where it is when the vector grows, until
// it or an ancestor is destroyed.
TreeNode* TreeNode::addChild(const QString& text, int pic) {
    auto node = std::make_unique<TreeNode>();
    node->caption = text;
    node->picture = pic;
    node->parent = this;
    children.push_back(std::move(node));
    return children.back().get();
}

void TreeNode::removeChild(std::size_t index) {
    if (index < children.size())
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
}

int TreeNode::level() const {
    // Starting at -1 discounts the invisible root: a top-level node has one ancestor and gives 0,
    // the root itself -1.
    int result = -1;
    for (const TreeNode* p = parent; p; p = p->parent)
        ++result;
    return result;
}

int TreeNode::indexInParent() const {
    if (!parent)
        return -1;
    for (std::size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

namespace {

// A false result passes up through each level of recursion, so a stop deep in a branch ends the
// whole walk. The visitor must not add or remove siblings of its node, as the loop holds iterators
// into that vector.
template <typename Node, typename Visit> bool walk(Node& node, const Visit& visit) {
    for (auto& child : node.children) {
        if (!visit(*child))
            return false;
        if (!walk(*child, visit))
            return false;
    }
    return true;
}

} // namespace

void DataTree::forEach(const std::function<bool(TreeNode&)>& visit) {
    walk(*root_, visit);
}

void DataTree::forEach(const std::function<bool(const TreeNode&)>& visit) const {
    walk(*root_, visit);
}

int DataTree::nodeCount() const {
    int count = 0;
    forEach([&](const TreeNode&) {
        ++count;
        return true;
    });
    return count;
}

TreeNode* DataTree::nodeAt(int position) {
    TreeNode* found = nullptr;
    int index = 0;
    if (position < 0)
        return nullptr;
    forEach([&](TreeNode& node) {
        // The comparison uses the index before it grows: with A holding B, followed by C, position
        // 2 gives C.
        if (index++ == position) {
            found = &node;
            return false;
        }
        return true;
    });
    return found;
}

int DataTree::positionOf(const TreeNode* target) const {
    int index = 0;
    int found = -1;
    forEach([&](const TreeNode& node) {
        if (&node == target) {
            found = index;
            return false;
        }
        ++index;
        return true;
    });
    return found;
}

TreeNode* GetNodeByDataID(DataTree& tree, const QString& id) {
    TreeNode* found = nullptr;
    tree.forEach([&](TreeNode& node) {
        // The record is optional, so its presence is tested before DBID is read.
        if (node.record && node.record->DBID == id) {
            found = &node;
            return false;
        }
        return true;
    });
    return found;
}

TreeNode* FindNodeByText(DataTree& tree, const QString& text) {
    const QString prefix = text.toUpper();
    TreeNode* found = nullptr;
    tree.forEach([&](TreeNode& node) {
        if (node.caption.toUpper().startsWith(prefix)) {
            found = &node;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace velmora::catalogue

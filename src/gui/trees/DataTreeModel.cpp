/*
 * Presents an owned tree of nodes to Qt views through indexes that carry the node's address as
 * their internal pointer. The table rows_ holds each node's row among its siblings, so finding a
 * node's index or its parent's needs no search. Replacing, removing and appending all refill that
 * table before the closing end call, because views ask for indexes as soon as that call notifies
 * them. Code that adds or removes nodes through tree() has to call rebuild(), or the table no
 * longer matches.
 */
#include "gui/trees/DataTreeModel.h"

#include "gui/trees/TreeIcons.h"
#include "gui/widgets/PlainText.h"

namespace velmora::gui {

using catalogue::TreeNode;

DataTreeModel::DataTreeModel(QObject* parent)
    : QAbstractItemModel(parent) {}

void DataTreeModel::setTree(catalogue::DataTree tree) {
    beginResetModel();
    tree_ = std::move(tree);
    indexRows();
    endResetModel();
}

void DataTreeModel::clear() {
    setTree(catalogue::DataTree());
}

void DataTreeModel::rebuild() {
    beginResetModel();
    indexRows();
    endResetModel();
}

// The walk enters the children of the nodes it visits, and the second loop enters the top level
// itself. The hidden root gets no row, so indexOf gives an invalid index for it.
void DataTreeModel::indexRows() {
    rows_.clear();
    tree_.forEach([this](const TreeNode& node) {
        for (std::size_t i = 0; i < node.children.size(); ++i)
            rows_.insert(node.children[i].get(), static_cast<int>(i));
        return true;
    });
    for (std::size_t i = 0; i < tree_.topLevel().size(); ++i)
        rows_.insert(tree_.topLevel()[i].get(), static_cast<int>(i));
}

void DataTreeModel::removeNode(TreeNode* node) {
    const QModelIndex index = indexOf(node);
    if (!index.isValid() || !node->parent)
        return;
    beginRemoveRows(index.parent(), index.row(), index.row());
    // Siblings behind the removed node move up by one, so the whole table is refilled, not just
    // one entry dropped.
    node->parent->removeChild(static_cast<std::size_t>(index.row()));
    indexRows();
    endRemoveRows();
}

void DataTreeModel::appendChildren(TreeNode* parent, std::vector<std::unique_ptr<TreeNode>> nodes) {
    const QModelIndex index = indexOf(parent);
    // An empty list would announce a last row before the first one, which beginInsertRows does not
    // allow.
    if (!index.isValid() || nodes.empty())
        return;
    const int first = static_cast<int>(parent->children.size());
    // The range includes its last row: 3 nodes added to a parent with 2 children announce rows 2
    // to 4.
    beginInsertRows(index, first, first + static_cast<int>(nodes.size()) - 1);
    for (auto& node : nodes) {
        node->parent = parent;
        parent->children.push_back(std::move(node));
    }
    indexRows();
    endInsertRows();
}

void DataTreeModel::nodeChanged(const TreeNode* node) {
    const QModelIndex index = indexOf(node);
    if (index.isValid())
        emit dataChanged(index, index);
}

TreeNode* DataTreeModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

// The pointer is only looked up, not followed, so a node that has left the tree gives an invalid
// index.
QModelIndex DataTreeModel::indexOf(const TreeNode* node) const {
    const auto it = rows_.constFind(node);
    if (!node || it == rows_.constEnd())
        return {};
    return createIndex(*it, 0, const_cast<TreeNode*>(node));
}

QModelIndex DataTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const TreeNode* owner = parent.isValid() ? nodeOf(parent) : &tree_.root();
    if (column != 0 || row < 0 || row >= static_cast<int>(owner->children.size()))
        return {};
    return createIndex(row, 0, owner->children[static_cast<std::size_t>(row)].get());
}

QModelIndex DataTreeModel::parent(const QModelIndex& child) const {
    const TreeNode* node = nodeOf(child);
    // Qt expresses the hidden root as an invalid index, so top-level nodes report that as their
    // parent.
    if (!node || !node->parent || node->parent == &tree_.root())
        return {};
    return indexOf(node->parent);
}

int DataTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const TreeNode* owner = parent.isValid() ? nodeOf(parent) : &tree_.root();
    return static_cast<int>(owner->children.size());
}

int DataTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant DataTreeModel::data(const QModelIndex& index, int role) const {
    const TreeNode* node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->caption;
    case Qt::ToolTipRole:
        return plainToolTip(node->caption);
    case Qt::DecorationRole:
        return treePictureIcon(node->picture);
    case BoldRole:
        return node->bold;
    default:
        return {};
    }
}

Qt::ItemFlags DataTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No drop flag is set: FavoritesGroup handles drops in a filter on the view's viewport.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

} // namespace velmora::gui

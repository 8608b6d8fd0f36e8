#pragma once

#include "core/catalogue/DataTree.h"

#include <QAbstractItemModel>
#include <QHash>

namespace velmora::gui {

// Shows a generation's data tree in a tree view: caption, picture and bold state of each node.
class DataTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // True for a node shown in bold; the view's delegate makes its font bold.
    static constexpr int BoldRole = Qt::UserRole + 1;

    explicit DataTreeModel(QObject* parent = nullptr);

    // Replaces the whole tree.
    void setTree(catalogue::DataTree tree);
    // Removes every node.
    void clear();
    catalogue::DataTree& tree() { return tree_; }
    // After nodes were added or removed directly in tree(): shows the tree anew.
    void rebuild();
    // Removes a node with everything below it from the tree.
    void removeNode(catalogue::TreeNode* node);
    // Appends nodes as the last children of a node of the tree.
    void appendChildren(catalogue::TreeNode* parent,
                        std::vector<std::unique_ptr<catalogue::TreeNode>> nodes);
    // After a node's caption, picture, bold state or record changed.
    void nodeChanged(const catalogue::TreeNode* node);

    catalogue::TreeNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const catalogue::TreeNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void indexRows();

    catalogue::DataTree tree_;
    QHash<const catalogue::TreeNode*, int> rows_; // position of each node among its siblings
};

} // namespace velmora::gui

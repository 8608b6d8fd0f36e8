#pragma once

#include "core/catalogue/TMyRec.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::catalogue {

// Picture roles of a tree node; the window draws its own image for each.
enum Picture : int {
    PictureGroup = 0,         // list group or the list root
    PictureRemovedGroup = 1,  // "[Удаленные конфигурации]"
    PictureInfobase = 2,      // infobase, also a removed configuration
    PictureInUse = 3,         // infobase whose cache folder holds "1Cv8.lck"
    PictureFolderMissing = 4, // file infobase whose folder is gone
    PictureNewRelease = 5,    // the update check found a newer release
    PictureFavorites = 6,     // "[Избранное]"
    PictureFavorite = 7,      // a favorite
};

// One node of a generation's tree as the window renders it and the command line prints it.
// A node owns its children and its record.
struct TreeNode {
    QString caption;
    int picture = PictureGroup;
    bool bold = false;
    std::optional<TMyRec> record;
    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;

    // Appends a child and returns it.
    TreeNode* addChild(const QString& caption, int picture);
    // Removes and destroys the child at index.
    void removeChild(std::size_t index);
    // 0 for a top-level node, 1 for its children, and so on.
    int level() const;
    // Position among the siblings; -1 for a node without parent.
    int indexInParent() const;
};

// A generation's tree: an invisible root whose children are the top-level nodes. Moving a tree
// keeps every node where it is, so node pointers stay valid.
class DataTree {
public:
    TreeNode& root() { return *root_; }
    const TreeNode& root() const { return *root_; }
    std::vector<std::unique_ptr<TreeNode>>& topLevel() { return root_->children; }
    const std::vector<std::unique_ptr<TreeNode>>& topLevel() const { return root_->children; }

    bool isEmpty() const { return root_->children.empty(); }
    void clear() { root_->children.clear(); }
    // Number of visible nodes (the root itself is not counted).
    int nodeCount() const;
    // Every visible node in tree order (top to bottom, parents before children). Stops early
    // when the visitor returns false.
    void forEach(const std::function<bool(TreeNode&)>& visit);
    void forEach(const std::function<bool(const TreeNode&)>& visit) const;
    // The node at an absolute position in tree order, null when there is none.
    TreeNode* nodeAt(int position);
    // Absolute position of a node in tree order, -1 when it is not in this tree.
    int positionOf(const TreeNode* node) const;

private:
    std::unique_ptr<TreeNode> root_ = std::make_unique<TreeNode>();
};

// The first node in tree order whose record's DBID equals id exactly; null when there is none.
TreeNode* GetNodeByDataID(DataTree& tree, const QString& id);
// The first node in tree order whose caption begins with text, both compared in upper case;
// null when there is none.
TreeNode* FindNodeByText(DataTree& tree, const QString& text);

} // namespace velmora::catalogue

#pragma once

#include "core/catalogue/DataTree.h"
#include "core/catalogue/InfobaseFilter.h"

#include <QHash>

#include <vector>

namespace velmora::catalogue {

// The instant filter over a generation's tree: which nodes stay shown for a filter text. An
// infobase (a list entry, a favorite or a removed configuration) stays when it matches; a group,
// the list root and the favorites and removed-configurations groups stay while something below
// them does. The search texts are read once per fill (index), every keystroke only narrows.
class TreeFilter {
public:
    // A node whose shown state the view has to change.
    struct Change {
        const TreeNode* node = nullptr;
        bool shown = true;
    };

    // Reads the nodes of a tree and the search texts of its infobases; everything is shown.
    // The node pointers are kept: index again after the tree changed.
    void index(const DataTree& tree);
    // Shows the nodes for a filter field's text (FilterQuery; empty: everything). Returns the
    // nodes the view has to show or hide, parents before children; a node below a hidden
    // parent is left alone until its parent is shown again.
    std::vector<Change> apply(const QString& fieldText);
    // Every node's state as the view should have it, for a view that lost its own (a refill).
    std::vector<Change> all();

    bool active() const { return !search_.query().isEmpty(); }
    // Nodes in tree order, parents before children.
    const std::vector<const TreeNode*>& nodes() const { return nodes_; }
    // Positions of the nodes that have children (the ones a view can expand), in tree order: a
    // few hundred among thousands of nodes.
    const std::vector<int>& parents() const { return parents_; }
    bool isShown(int position) const { return shown_[static_cast<std::size_t>(position)] != 0; }
    // Position of a node in nodes(), -1 when it was not in the tree indexed.
    int positionOf(const TreeNode* node) const { return positions_.value(node, -1); }
    // The first matching node in tree order; null when nothing matches.
    const TreeNode* firstMatch() const;
    // Matching infobases below the list root, and all of them (the tab's count).
    int matchCount() const;
    int totalCount() const { return total_; }
    const SearchIndex& search() const { return search_; }

private:
    std::vector<const TreeNode*> nodes_;
    QHash<const TreeNode*, int> positions_;
    std::vector<int> parent_;     // position of each node's parent, -1 at the top level
    std::vector<int> parents_;    // positions of the nodes with children
    std::vector<int> entryNode_;  // search entry -> node position
    std::vector<char> counted_;   // search entry below the list root
    std::vector<char> shown_;     // wanted state by node position
    std::vector<char> viewShown_; // state last given to the view
    SearchIndex search_;
    int total_ = 0;
};

// Removes from a tree every node the filter hides for a filter field's text (the command line
// prints what the window would show). Returns the matching infobases below the list root and
// their total, as the tab caption counts them.
struct NarrowedCounts {
    int matches = 0;
    int total = 0;
};
NarrowedCounts NarrowTree(DataTree& tree, const QString& fieldText);

// Whether a node is one the filter matches against (an infobase, a favorite or a removed
// configuration), as opposed to a group kept for its members.
bool IsFilterEntry(const TreeNode& node);

} // namespace velmora::catalogue

/*
 * Decides which nodes of a filled tree stay visible for a filter text. index() flattens the tree
 * into arrays addressed by node position and hands the search texts to the search index; apply()
 * narrows the matches, marks each match with its ancestors and returns only what differs from the
 * state last given to the view. NarrowTree uses the same filter to cut hidden nodes out of the
 * tree itself. The filter keeps raw node pointers, so index() must run first and again after the
 * tree changes.
 */
#include "core/catalogue/TreeFilter.h"

#include "core/catalogue/TreeFill.h"

namespace velmora::catalogue {

bool IsFilterEntry(const TreeNode& node) {
    // The removed-configurations group is excluded by name because its connection is not empty and
    // isGroup() does not recognise it.
    return node.record && !node.record->isGroup() &&
           node.record->CONNECT != QLatin1String(kRemovedGroupConnect);
}

namespace {

bool isRemovedConfiguration(const TMyRec& rec) {
    return rec.CONNECT == QString::fromUtf8(kRemovedConfigConnect);
}

// The list root is the one top-level node that is a plain group: the favorites group has its
// own picture and the removed-configurations group a record.
bool isListRoot(const TreeNode& node) {
    return node.level() == 0 && node.picture == PictureGroup && !node.record;
}

} // namespace

void TreeFilter::index(const DataTree& tree) {
    nodes_.clear();
    positions_.clear();
    parent_.clear();
    parents_.clear();
    entryNode_.clear();
    counted_.clear();
    total_ = 0;
    std::vector<QString> texts;
    std::vector<bool> belowRoot;
    tree.forEach([&](const TreeNode& node) {
        const int position = static_cast<int>(nodes_.size());
        positions_.insert(&node, position);
        nodes_.push_back(&node);
        // Parents are visited before their children, so a parent's position is already known; -1
        // marks the top level.
        const int parentPosition = positions_.value(node.parent, -1);
        parent_.push_back(parentPosition);
        if (!node.children.empty())
            parents_.push_back(position);
        // The flag starts at the list root and is inherited. Favorites and removed configurations
        // can therefore match without being counted in the totals.
        belowRoot.push_back(parentPosition < 0
                                ? isListRoot(node)
                                : belowRoot[static_cast<std::size_t>(parentPosition)]);
        if (IsFilterEntry(node)) {
            const TMyRec& rec = *node.record;
            // A removed configuration's connection is a fixed note, not a connection string.
            texts.push_back(InfobaseSearchText(
                node.caption, isRemovedConfiguration(rec) ? QString() : rec.CONNECT, rec.DBID));
            entryNode_.push_back(position);
            counted_.push_back(belowRoot.back() ? 1 : 0);
            total_ += belowRoot.back() ? 1 : 0;
        }
        return true;
    });
    search_.reset(std::move(texts));
    shown_.assign(nodes_.size(), 1);
    viewShown_.assign(nodes_.size(), 1);
}

const TreeNode* TreeFilter::firstMatch() const {
    const std::vector<int>& matches = search_.matches();
    return matches.empty() ? nullptr
                           : nodes_[static_cast<std::size_t>(
                                 entryNode_[static_cast<std::size_t>(matches.front())])];
}

int TreeFilter::matchCount() const {
    int count = 0;
    for (int entry : search_.matches())
        count += counted_[static_cast<std::size_t>(entry)];
    return count;
}

std::vector<TreeFilter::Change> TreeFilter::apply(const QString& fieldText) {
    const QString query = FilterQuery(fieldText);
    search_.narrow(query);
    if (query.isEmpty()) {
        shown_.assign(nodes_.size(), 1);
    } else {
        shown_.assign(nodes_.size(), 0);
        for (int entry : search_.matches()) {
            // The entry and its parents up to the first one already shown.
            for (int p = entryNode_[static_cast<std::size_t>(entry)];
                 p >= 0 && !shown_[static_cast<std::size_t>(p)];
                 p = parent_[static_cast<std::size_t>(p)])
                shown_[static_cast<std::size_t>(p)] = 1;
        }
    }
    // Compares the wanted state with the view's. If group G and its only entry are both hidden,
    // just G is reported and the entry's viewShown_ stays 1; when another entry brings G back, the
    // first one is then reported as hidden.
    std::vector<Change> changes;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        // Below a hidden parent the view shows nothing anyway; the node is brought up to date
        // when its parent is shown again.
        const int parent = parent_[i];
        if (parent >= 0 && !shown_[static_cast<std::size_t>(parent)])
            continue;
        if (viewShown_[i] != shown_[i]) {
            viewShown_[i] = shown_[i];
            changes.push_back({nodes_[i], shown_[i] != 0});
        }
    }
    return changes;
}

// Reports nodes below hidden parents too and records everything as given, so the next apply()
// compares with this state.
std::vector<TreeFilter::Change> TreeFilter::all() {
    std::vector<Change> changes;
    changes.reserve(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        viewShown_[i] = shown_[i];
        changes.push_back({nodes_[i], shown_[i] != 0});
    }
    return changes;
}

namespace {

void removeHidden(TreeNode& node, const TreeFilter& filter) {
    // Erasing a child frees its whole subtree, so the recursion below visits only the kept nodes,
    // whose addresses the filter still knows.
    std::erase_if(node.children, [&](const std::unique_ptr<TreeNode>& child) {
        return !filter.isShown(filter.positionOf(child.get()));
    });
    for (auto& child : node.children)
        removeHidden(*child, filter);
}

} // namespace

NarrowedCounts NarrowTree(DataTree& tree, const QString& fieldText) {
    TreeFilter filter;
    filter.index(tree);
    filter.apply(fieldText);
    // Taken before the removal, after which the filter holds pointers to nodes that no longer
    // exist.
    const NarrowedCounts counts{filter.matchCount(), filter.totalCount()};
    if (filter.active())
        removeHidden(tree.root(), filter);
    return counts;
}

} // namespace velmora::catalogue

#include "gui/trees/TreeFilterView.h"

#include "gui/trees/DataTreeModel.h"
#include "gui/trees/InfobaseTreePage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTreeView>

namespace velmora::gui {

using catalogue::TreeNode;

TreeFilterView::TreeFilterView(InfobaseTreePage* page)
    : FilterTarget(page)
    , page_(page) {
    setObjectName(QStringLiteral("TreeFilter%1").arg(page->v8Version()));
    page->treeView()->installEventFilter(this);
    DataTreeModel* model = page->model();
    // A caption or picture that changes in place does not move a node: only changes of the
    // tree's shape make the filter read it again.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { treeChanged(true); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { treeChanged(false); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { treeChanged(false); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { treeChanged(false); });
}

void TreeFilterView::treeChanged(bool refilled) {
    stale_ = true;
    if (refilled) {
        expanded_.clear();
        // The nodes are gone: whatever the fill selected stays.
        selectedBefore_ = nullptr;
        placed_ = nullptr;
        selectionMoved_ = false;
        refilledWhileActive_ = expansionSaved_;
    }
    // The fill (or whoever changed the tree) finishes first: it still collapses the tree and
    // selects its first node. The search texts are read right after it, once per fill, but
    // behind the repaint of the filled tree (posted with the same low priority as Qt's own
    // update requests): a keystroke before then reads them itself.
    if (!refreshQueued_) {
        refreshQueued_ = true;
        QCoreApplication::postEvent(this, new QEvent(kRefresh), Qt::LowEventPriority);
    }
}

void TreeFilterView::customEvent(QEvent* event) {
    if (event->type() == kRefresh)
        refresh();
    else
        FilterTarget::customEvent(event);
}

void TreeFilterView::refresh() {
    refreshQueued_ = false;
    reindexIfStale();
    if (catalogue::FilterQuery(text_).isEmpty())
        return;
    filter_.apply(text_);
    show(filter_.all());
    expandShownGroups();
    keepSelectionShown();
    emit countsChanged();
}

void TreeFilterView::reindexIfStale() {
    if (!stale_)
        return;
    filter_.index(page_->tree());
    stale_ = false;
}

void TreeFilterView::applyFilter(const QString& fieldText) {
    const bool wasActive = !catalogue::FilterQuery(text_).isEmpty();
    const bool active = !catalogue::FilterQuery(fieldText).isEmpty();
    text_ = fieldText;
    if (!wasActive && !active)
        return; // nothing changes while the field is empty
    reindexIfStale();
    if (!wasActive) {
        saveExpansion();
        selectedBefore_ = page_->selectedNode();
        placed_ = nullptr;
        selectionMoved_ = false;
    }
    show(filter_.apply(fieldText));
    if (active) {
        expandShownGroups();
        keepSelectionShown();
    } else {
        // The selection first: the expansion then keeps whichever node ends up selected in sight.
        restoreSelection();
        restoreExpansion();
    }
}

QAbstractItemView* TreeFilterView::itemView() const {
    return page_->treeView();
}

bool TreeFilterView::showsNothing() const {
    const QTreeView* view = page_->treeView();
    const int rows = page_->model()->rowCount();
    for (int row = 0; row < rows; ++row)
        if (!view->isRowHidden(row, {}))
            return false;
    return true;
}

void TreeFilterView::selectFirstMatch() {
    if (!filter_.active())
        return;
    if (const TreeNode* first = filter_.firstMatch()) {
        page_->selectNode(const_cast<TreeNode*>(first), false);
        scrollToSelected();
    }
}

void TreeFilterView::show(const std::vector<catalogue::TreeFilter::Change>& changes) {
    const DataTreeModel* model = page_->model();
    QTreeView* view = page_->treeView();
    // The changes come in tree order, siblings one after another: their parent's index is
    // looked up once for all of them.
    const TreeNode* parent = nullptr;
    QModelIndex parentIndex;
    for (const auto& change : changes) {
        const QModelIndex index = model->indexOf(change.node);
        if (!index.isValid())
            continue;
        if (change.node->parent != parent || !parent) {
            parent = change.node->parent;
            parentIndex = index.parent();
        }
        view->setRowHidden(index.row(), parentIndex, !change.shown);
    }
}

void TreeFilterView::expandShownGroups() {
    const DataTreeModel* model = page_->model();
    QTreeView* view = page_->treeView();
    const auto& nodes = filter_.nodes();
    for (const int position : filter_.parents())
        if (filter_.isShown(position))
            view->expand(model->indexOf(nodes[static_cast<std::size_t>(position)]));
}

void TreeFilterView::keepSelectionShown() {
    const int position = filter_.positionOf(page_->selectedNode());
    if (position >= 0 && filter_.isShown(position))
        return;
    // Nothing hidden may stay selected: a start or a command would act on what is not shown.
    placeSelection(const_cast<TreeNode*>(filter_.firstMatch()));
}

void TreeFilterView::placeSelection(TreeNode* node) {
    selectionMoved_ = true;
    placed_ = node;
    if (node) {
        page_->selectNode(node, false);
        scrollToSelected();
    } else {
        page_->treeView()->selectionModel()->clear();
    }
}

void TreeFilterView::restoreSelection() {
    TreeNode* before = selectedBefore_;
    const bool moved = selectionMoved_ && page_->selectedNode() == placed_;
    selectedBefore_ = nullptr;
    placed_ = nullptr;
    selectionMoved_ = false;
    // A node removed while filtering (a favorite, say) is not looked at, only looked for.
    if (!moved || !before || page_->tree().positionOf(before) < 0)
        return;
    page_->selectNode(before, false);
}

void TreeFilterView::saveExpansion() {
    expanded_.clear();
    const DataTreeModel* model = page_->model();
    const QTreeView* view = page_->treeView();
    for (const int position : filter_.parents()) {
        const TreeNode* node = filter_.nodes()[static_cast<std::size_t>(position)];
        if (view->isExpanded(model->indexOf(node)))
            expanded_.insert(node);
    }
    expansionSaved_ = true;
    refilledWhileActive_ = false;
}

void TreeFilterView::restoreExpansion() {
    QTreeView* view = page_->treeView();
    if (refilledWhileActive_) {
        // Filled anew while the filter was on: the tree looks as a fill leaves it.
        page_->TreeViewFullCollapse();
    } else {
        const DataTreeModel* model = page_->model();
        view->collapseAll();
        for (const TreeNode* node : filter_.nodes())
            if (expanded_.contains(node))
                view->expand(model->indexOf(node));
    }
    expanded_.clear();
    expansionSaved_ = false;
    refilledWhileActive_ = false;
    // The node chosen while filtering stays selected and in sight.
    const DataTreeModel* model = page_->model();
    if (const TreeNode* selected = page_->selectedNode()) {
        for (QModelIndex p = model->indexOf(selected).parent(); p.isValid(); p = p.parent())
            view->expand(p);
        scrollToSelected();
    }
}

void TreeFilterView::scrollToSelected() {
    // Scrolling at once would lay the whole tree out before the next change of the same
    // keystroke; once the view has laid itself out, it is cheap. A tree on a tab not in sight
    // lays itself out only when asked: it scrolls when it is shown, to the node selected then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QTreeView* view = page_->treeView();
            scrollPending_ = !view->isVisible();
            if (!scrollPending_ && view->currentIndex().isValid())
                view->scrollTo(view->currentIndex());
        },
        Qt::QueuedConnection);
}

bool TreeFilterView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && scrollPending_ && watched == page_->treeView())
        scrollToSelected();
    return FilterTarget::eventFilter(watched, event);
}

} // namespace velmora::gui

/*
 * Shows the infobase tree of one generation and fills in cache sizes measured in the background. A
 * fill clears the old tree, obtains a new one (prepared ahead or read now), hands it to the model,
 * selects the first node and then starts a worker task. Measured sizes are posted back to the
 * page's thread and applied only if they belong to the current fill and their node is still
 * awaited. Node pointers live no longer than the tree, so the measuring is stopped before the
 * model drops its nodes. Keys reach the page through an event filter on the tree view.
 */
#include "gui/trees/InfobaseTreePage.h"

#include "gui/trees/DataTreeModel.h"
#include "gui/trees/TreeIcons.h"
#include "gui/widgets/LinkLabel.h"
#include "gui/widgets/PlainText.h"

#include "core/catalogue/TreeFill.h"
#include "core/catalogue/TreePrefill.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace velmora::gui {

using catalogue::TreeNode;

namespace {

// Bold nodes keep the tree's own font and size, only the weight changes.
class BoldDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills in the font, so the weight has to be set after it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(DataTreeModel::BoldRole).toBool())
            option->font.setBold(true);
    }
};

// Repainting of a view held back for the life of the guard; a guard inside another leaves the
// outer one in charge.
class UpdatesSuspended {
public:
    // Remembers the state it finds: when TreeFill() has already switched updates off, the guard in
    // TreeViewFullCollapse() finds false and puts back false, so painting waits until TreeFill()
    // switches it on.
    explicit UpdatesSuspended(QWidget* widget)
        : widget_(widget)
        , wasEnabled_(widget->updatesEnabled()) {
        widget_->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended() { widget_->setUpdatesEnabled(wasEnabled_); }
    // A copy would restore the state a second time, possibly while another guard still holds
    // painting back.
    UpdatesSuspended(const UpdatesSuspended&) = delete;
    UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

private:
    QWidget* widget_;
    bool wasEnabled_;
};

QToolButton* headerButton(const QString& name, const QIcon& icon, const QString& text,
                          QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, so a focused tree goes on receiving keys.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Keypad plus or minus while both Shift and Ctrl are held: +1 expand, -1 collapse, 0 neither.
int expandCollapseKey(const QKeyEvent& event) {
    // The keypad flag tells the two plus keys apart: Shift and Ctrl with the plus of the main
    // block give 0, and the key stays with the tree.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (!mods.testFlag(Qt::KeypadModifier) || !mods.testFlag(Qt::ShiftModifier) ||
        !mods.testFlag(Qt::ControlModifier))
        return 0;
    switch (event.key()) {
    case Qt::Key_Plus:
        return 1;
    case Qt::Key_Minus:
        return -1;
    default:
        return 0;
    }
}

} // namespace

// Hands measured sizes from the worker to the page. The page cuts the channel when it refills
// or goes away, so a late result never reaches a node that no longer exists.
struct InfobaseTreePage::SizeChannel {
    std::mutex mutex;
    InfobaseTreePage* page = nullptr;
    std::atomic<bool> cancelled{false};

    // The flag goes up before the lock is requested, so a worker between two results can stop
    // early. Taking the lock then waits out a worker that is just posting to the page; once cut()
    // has returned, nothing more is posted through this channel.
    void cut() {
        cancelled = true;
        std::lock_guard lock(mutex);
        page = nullptr;
    }
};

InfobaseTreePage::InfobaseTreePage(int v8Version, QWidget* parent)
    : QWidget(parent)
    , v8Version_(v8Version) {
    setObjectName(QStringLiteral("InfobaseTreePage%1").arg(v8Version));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* header = new QHBoxLayout;
    // With Ctrl held the caption is a link to the list file's folder.
    listFileLabel_ = new LinkLabel(this, true);
    listFileLabel_->setObjectName(QStringLiteral("v8iBase%1").arg(v8Version));
    listFileLabel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->addWidget(listFileLabel_, 1);
    refreshButton_ = new QToolButton(this);
    // 81 gives ButV8Refresh, without the second digit, while 82 gives ButV82Refresh.
    refreshButton_->setObjectName(v8Version == 81 ? QStringLiteral("ButV8Refresh")
                                                  : QStringLiteral("ButV%1Refresh").arg(v8Version));
    refreshButton_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refreshButton_->setToolTip(QStringLiteral("Обновить список"));
    refreshButton_->setAutoRaise(true);
    refreshButton_->setFocusPolicy(Qt::NoFocus);
    header->addWidget(refreshButton_);
    expandButton_ = headerButton(QStringLiteral("SButtonV%1FullExpand").arg(v8Version),
                                 treeExpandIcon(), QStringLiteral("Развернуть список"), this);
    header->addWidget(expandButton_);
    collapseButton_ = headerButton(QStringLiteral("SButtonV%1FullCollapse").arg(v8Version),
                                   treeCollapseIcon(), QStringLiteral("Свернуть список"), this);
    header->addWidget(collapseButton_);
    saveListButton_ = headerButton(QStringLiteral("ButV%1EStart").arg(v8Version),
                                   style()->standardIcon(QStyle::SP_DialogSaveButton),
                                   QStringLiteral("Сохранить список ИБ"), this);
    header->addWidget(saveListButton_);
    layout->addLayout(header);

    model_ = new DataTreeModel(this);
    treeView_ = new QTreeView(this);
    treeView_->setObjectName(QStringLiteral("TreeView%1").arg(v8Version));
    treeView_->setModel(model_);
    treeView_->setItemDelegate(new BoldDelegate(treeView_));
    treeView_->setHeaderHidden(true);
    treeView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeView_->setIndentation(23);
    treeView_->setRootIsDecorated(false);
    treeView_->setUniformRowHeights(true);
    treeView_->setTextElideMode(Qt::ElideMiddle); // names differ at their ends too
    treeView_->setMouseTracking(true);            // hot tracking
    treeView_->setDragEnabled(true);
    treeView_->setDragDropMode(QAbstractItemView::DragOnly);
    // Several infobases are selected with Ctrl and Shift; the current one stays the one every
    // command for a single infobase acts on.
    treeView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    treeView_->setContextMenuPolicy(Qt::CustomContextMenu);
    treeView_->setFocusPolicy(Qt::StrongFocus);
    // The filter sees the tree's keys before the tree does, which lets eventFilter() replace the
    // built-in Ctrl+A.
    treeView_->installEventFilter(this);
    layout->addWidget(treeView_, 1);

    connect(refreshButton_, &QToolButton::clicked, this,
            [this] { emit refreshRequested(v8Version_); });
    connect(expandButton_, &QToolButton::clicked, this, &InfobaseTreePage::SButtonFullExpandClick);
    connect(collapseButton_, &QToolButton::clicked, this,
            &InfobaseTreePage::SButtonFullCollapseClick);
    // setModel() creates the selection model, so this connection has to come after it. It follows
    // the current node, not the set of selected rows: selectGroupOfCurrent() changes the set
    // without causing this signal.
    connect(treeView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { emit selectedNodeChanged(selectedNode()); });
}

// Cutting the channel keeps a running task from using the page. The task holds its own reference
// to the channel, so the mutex outlives the page.
InfobaseTreePage::~InfobaseTreePage() {
    stopSizeMeasuring();
}

catalogue::DataTree& InfobaseTreePage::tree() {
    return model_->tree();
}

void InfobaseTreePage::setListFile(const QString& fileName) {
    listFile_ = fileName;
    listFileLabel_->setText(fileName);
    listFileLabel_->setToolTip(plainToolTip(fileName));
}

QString InfobaseTreePage::listFile() const {
    return listFile_;
}

// The count rises first, so code called from the later steps already sees its old node pointers as
// outdated. Measuring stops before the model drops the nodes, and the null node tells listeners
// that nothing is selected.
void InfobaseTreePage::TreeClear() {
    ++fillCount_;
    stopSizeMeasuring();
    model_->clear();
    emit selectedNodeChanged(nullptr);
}

QString InfobaseTreePage::TreeFill(const catalogue::CatalogueSettings& settings,
                                   catalogue::TreePrefill* prefill) {
    TreeClear();
    catalogue::FillOptions options = catalogue::MakeFillOptions(v8Version_, settings);
    // A file given to setListFile() wins over the one from MakeFillOptions(). The options have to
    // be final before take(), which receives them to find a fill that fits.
    options.listFile = listFile_.isEmpty() ? options.listFile : listFile_;
    // Sizes are left to startSizeMeasuring(), so the tree can appear without waiting for folder
    // walks.
    options.measureCacheSizes = false;
    std::optional<catalogue::FillResult> ready =
        prefill ? prefill->take(options) : std::optional<catalogue::FillResult>();
    // Without a prepared result the list is read here, on the calling thread.
    catalogue::FillResult result = ready ? std::move(*ready) : catalogue::TreeFill(options);

    treeView_->setUpdatesEnabled(false);
    model_->setTree(std::move(result.tree));
    TreeViewFullCollapse();
    treeView_->setUpdatesEnabled(true);
    selectPosition(0);
    if (!result.tabCaption.isEmpty())
        emit tabCaptionChanged(v8Version_, result.tabCaption);
    // Starts only when the model has the tree, since the requests point at its nodes. An error
    // does not cut the fill short: what was built is shown and measured, and the text is returned
    // last.
    startSizeMeasuring(std::move(result.pendingSizes));
    emit treeFilled(v8Version_);
    return result.error;
}

TreeNode* InfobaseTreePage::selectedNode() const {
    return model_->nodeOf(treeView_->currentIndex());
}

std::vector<TreeNode*> InfobaseTreePage::selectedInfobases() const {
    std::vector<std::pair<int, TreeNode*>> found;
    QSet<QString> ids;
    for (const QModelIndex& index : treeView_->selectionModel()->selectedRows()) {
        TreeNode* node = model_->nodeOf(index);
        // The level test leaves out top-level nodes even when they carry a record.
        if (!node || node->level() == 0 || !node->record || node->record->isGroup() ||
            catalogue::IsRemovedConnect(node->record->CONNECT))
            continue;
        found.emplace_back(model_->tree().positionOf(node), node);
    }
    // selectedRows() promises no tree order, so the positions collected above provide it.
    std::sort(found.begin(), found.end());
    std::vector<TreeNode*> nodes;
    for (const auto& [position, node] : found) {
        // After the sort the earliest occurrence comes first and is the one kept: of positions 3
        // and 7 with the same DBID, 3 stays. Nodes with an empty DBID cannot be matched to each
        // other, so they are all kept.
        const QString& id = node->record->DBID;
        if (!id.isEmpty() && ids.contains(id))
            continue;
        ids.insert(id);
        nodes.push_back(node);
    }
    return nodes;
}

void InfobaseTreePage::selectGroupOfCurrent() {
    const QModelIndex current = treeView_->currentIndex();
    if (!current.isValid())
        return;
    // A top-level node has an invalid parent index, which stands for the root, so the top-level
    // rows are selected then. Hidden rows are skipped, and select() leaves the current index where
    // it is.
    const QModelIndex parent = current.parent();
    const int rows = model_->rowCount(parent);
    QItemSelection all;
    for (int row = 0; row < rows; ++row)
        if (!treeView_->isRowHidden(row, parent))
            all.select(model_->index(row, 0, parent), model_->index(row, 0, parent));
    treeView_->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void InfobaseTreePage::selectNode(TreeNode* node, bool makeVisible) {
    const QModelIndex index = model_->indexOf(node);
    if (!index.isValid())
        return;
    if (makeVisible)
        reveal(node);
    // The node alone, whatever keys are held: a command that selects a node never adds to the
    // selection the user made with Ctrl or Shift.
    treeView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
}

int InfobaseTreePage::selectedPosition() const {
    return model_->tree().positionOf(selectedNode());
}

// The fallback serves a position that a refill or removal has made too large. An empty tree has no
// node 0 either, and the selection is then left as it is.
void InfobaseTreePage::selectPosition(int position) {
    TreeNode* node = tree().nodeAt(position);
    if (!node)
        node = tree().nodeAt(0);
    if (node)
        selectNode(node, true);
}

void InfobaseTreePage::removeNode(TreeNode* node) {
    if (!model_->indexOf(node).isValid())
        return;
    const bool hadPending = !pending_.isEmpty();
    // The subtree is walked while its nodes still exist, before the model removes them. Taking
    // them out of pending_ is enough to ward off late results: applyCacheSize() drops a node it
    // does not find there without dereferencing it.
    std::vector<const TreeNode*> stack{node};
    while (!stack.empty()) {
        const TreeNode* n = stack.back();
        stack.pop_back();
        pending_.remove(n);
        for (const auto& child : n->children)
            stack.push_back(child.get());
    }
    // The view moves the current row off a removed one (to the next row, the previous one or the
    // parent) only in single selection; a command on the current node must find one after it.
    treeView_->setSelectionMode(QAbstractItemView::SingleSelection);
    model_->removeNode(node);
    treeView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // When the removed nodes were the last ones awaited, no later result can announce the end, so
    // it is announced here. hadPending prevents a repeated signal when nothing was awaited before.
    if (hadPending && pending_.isEmpty())
        emit sizesFinished(v8Version_);
}

TreeNode* InfobaseTreePage::GetNodeByDataID(const QString& id, bool makeVisible) {
    TreeNode* node = catalogue::GetNodeByDataID(tree(), id);
    // This only brings the node into view; the selection stays, as moving it is the work of
    // selectNode().
    if (makeVisible)
        reveal(node);
    return node;
}

TreeNode* InfobaseTreePage::FindNodeByText(const QString& text, bool makeVisible) {
    TreeNode* node = catalogue::FindNodeByText(tree(), text);
    if (makeVisible)
        reveal(node);
    return node;
}

void InfobaseTreePage::reveal(const TreeNode* node) {
    const QModelIndex index = model_->indexOf(node);
    if (!index.isValid())
        return;
    // The walk starts at the parent, so the node itself keeps its expanded or collapsed state.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        treeView_->expand(p);
    treeView_->scrollTo(index);
}

void InfobaseTreePage::SetNodeBoldState(TreeNode* node, bool bold) {
    if (!node)
        return;
    node->bold = bold;
    // The flag was written past the model, so the model has to be told that the node changed.
    model_->nodeChanged(node);
}

void InfobaseTreePage::TreeViewFullCollapse() {
    // Without the guard the fully collapsed state between the two steps could be painted.
    UpdatesSuspended quiet(treeView_);
    treeView_->collapseAll();
    for (int row = 0; row < model_->rowCount(); ++row)
        treeView_->expand(model_->index(row, 0));
}

void InfobaseTreePage::TreeViewFullExpand() {
    UpdatesSuspended quiet(treeView_);
    treeView_->expandAll();
}

void InfobaseTreePage::SButtonFullExpandClick() {
    TreeViewFullExpand();
}

void InfobaseTreePage::SButtonFullCollapseClick() {
    TreeViewFullCollapse();
}

bool InfobaseTreePage::TreeViewKeyDown(const QKeyEvent* event) {
    switch (expandCollapseKey(*event)) {
    case 1:
        TreeViewFullExpand();
        return true;
    case -1:
        TreeViewFullCollapse();
        return true;
    default:
        return false;
    }
}

bool InfobaseTreePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == treeView_) {
        // Ctrl+A is caught before TreeViewKeyDown() and never reaches the view, whose own handling
        // would go beyond the current node's siblings.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
            selectGroupOfCurrent();
            return true;
        }
        // Qt sends ShortcutOverride ahead of the key press. Accepting it makes the key arrive as
        // an ordinary KeyPress, which the two other branches handle.
        if (event->type() == QEvent::ShortcutOverride &&
            (expandCollapseKey(*static_cast<QKeyEvent*>(event)) != 0 ||
             static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll))) {
            event->accept(); // the key is the tree's, not a window shortcut's
            return true;
        }
        if (event->type() == QEvent::KeyPress && TreeViewKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Forgets the awaited nodes without emitting sizesFinished, so a fill that is cleared early never
// reports its end.
void InfobaseTreePage::stopSizeMeasuring() {
    if (channel_)
        channel_->cut();
    channel_.reset();
    pending_.clear();
}

void InfobaseTreePage::startSizeMeasuring(std::vector<catalogue::CacheSizeRequest> requests) {
    stopSizeMeasuring();
    if (requests.empty())
        return;
    // Filled before the task starts, so that every result finds its node here, and before the
    // requests are moved into the task. An empty request list returned above without a
    // sizesFinished signal.
    for (const auto& request : requests)
        pending_.insert(request.node);
    channel_ = std::make_shared<SizeChannel>();
    channel_->page = this;
    // The serial marks results of this run. It is needed besides the channel because a result
    // already queued for the page is not recalled by cut().
    const quint64 serial = ++serial_;
    std::shared_ptr<SizeChannel> channel = channel_;
    // This task only waits: the walks run on the shared size-walking threads, so the trees of
    // all generations together never walk on more threads than there are cores.
    QThreadPool::globalInstance()->start([channel, serial, requests = std::move(requests)] {
        catalogue::MeasureCacheSizes(
            requests, [&](qsizetype index, const cache::FolderSize& measured) {
                // A quick way out without the lock; the page pointer read under the lock below is
                // what decides.
                if (channel->cancelled)
                    return false;
                std::lock_guard lock(channel->mutex);
                if (!channel->page)
                    return false;
                InfobaseTreePage* page = channel->page;
                TreeNode* node = requests[static_cast<std::size_t>(index)].node;
                const qint64 size = measured.bytes;
                // Posted with the lock held, so cut() cannot finish and the page cannot go away in
                // between. If the page is destroyed before delivery, Qt discards the queued call.
                // The node pointer is only carried along here, not read through.
                QMetaObject::invokeMethod(
                    page, [page, serial, node, size] { page->applyCacheSize(serial, node, size); },
                    Qt::QueuedConnection);
                return true;
            });
    });
}

// The node may be long gone, so it is not touched until both tests pass. A result of serial 4 that
// arrives when serial_ is 5 is dropped, even if a new node has the same address. A removed node or
// a second result for the same one fails the pending_ test.
void InfobaseTreePage::applyCacheSize(quint64 serial, TreeNode* node, qint64 size) {
    if (serial != serial_ || !pending_.remove(node))
        return;
    if (node->record)
        node->record->CASHESIZE = size;
    // The current row did not move, so the view sends no signal of its own; this one makes
    // listeners read the record again.
    if (node == selectedNode())
        emit selectedNodeChanged(node);
    if (pending_.isEmpty())
        emit sizesFinished(v8Version_);
}

} // namespace velmora::gui

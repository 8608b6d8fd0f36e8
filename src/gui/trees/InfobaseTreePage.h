#pragma once

#include "core/catalogue/CatalogueSettings.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"

#include <QSet>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;
class QToolButton;
class QTreeView;

namespace velmora::catalogue {
class TreePrefill;
}

namespace velmora::gui {

class DataTreeModel;

// The tree page of one platform generation: the label with the list file above, its refresh,
// expand, collapse and save buttons, and the tree of the generation.
// The tree appears at once; the cache sizes are measured on a worker thread and filled in as
// they come (selectedNodeChanged tells when the selected node's size arrived).
class InfobaseTreePage : public QWidget {
    Q_OBJECT
public:
    explicit InfobaseTreePage(int v8Version, QWidget* parent = nullptr);
    ~InfobaseTreePage() override;

    int v8Version() const { return v8Version_; }
    QLabel* listFileLabel() const { return listFileLabel_; }        // v8iBase81 / 82 / 83
    QToolButton* refreshButton() const { return refreshButton_; }   // ButV8Refresh / 82 / 83
    QToolButton* expandButton() const { return expandButton_; }     // SButtonV8xFullExpand
    QToolButton* collapseButton() const { return collapseButton_; } // SButtonV8xFullCollapse
    QToolButton* saveListButton() const { return saveListButton_; } // ButV8xEStart
    QTreeView* treeView() const { return treeView_; }               // TreeView81 / 82 / 83
    DataTreeModel* model() const { return model_; }
    catalogue::DataTree& tree();

    // The list file the tree is read from, shown in the label.
    void setListFile(const QString& fileName);
    QString listFile() const;

    // Rebuilds the tree from the list file: the tree is cleared, filled, collapsed to its top
    // level and its first node selected; the tab caption is announced when the list file was
    // found. Returns the error text of a failed fill (empty on success). prefill: fills made
    // ahead, taken instead of reading the list again when one fits.
    QString TreeFill(const catalogue::CatalogueSettings& settings,
                     catalogue::TreePrefill* prefill = nullptr);
    void TreeClear();

    // The current node: the one the commands for one infobase act on.
    catalogue::TreeNode* selectedNode() const;
    // The infobases among the selected rows (Ctrl and Shift add rows, Ctrl+A selects the current
    // node's group), each once (a favorite is the same infobase as its list entry), in tree
    // order; groups and removed configurations are left out.
    std::vector<catalogue::TreeNode*> selectedInfobases() const;
    // Selects every node of the current node's group (its siblings), keeping the current node.
    void selectGroupOfCurrent();
    // Selects a node (its parents expanded, scrolled to when makeVisible).
    void selectNode(catalogue::TreeNode* node, bool makeVisible = true);
    // Position of the selected node in tree order; -1 when nothing is selected.
    int selectedPosition() const;
    // Selects the node at a position; the first node when there is no such position.
    void selectPosition(int position);

    // Removes a node with everything below it (a size still being measured for it is dropped).
    void removeNode(catalogue::TreeNode* node);
    // Counts the times the tree was cleared or filled: node pointers taken before a change of
    // this count are gone.
    quint64 fillCount() const { return fillCount_; }

    catalogue::TreeNode* GetNodeByDataID(const QString& id, bool makeVisible);
    catalogue::TreeNode* FindNodeByText(const QString& text, bool makeVisible);
    void SetNodeBoldState(catalogue::TreeNode* node, bool bold);
    // All nodes collapsed, then each top-level node expanded by one level.
    void TreeViewFullCollapse();
    void TreeViewFullExpand();
    // The header buttons "Развернуть список" and "Свернуть список".
    void SButtonFullExpandClick();
    void SButtonFullCollapseClick();
    // A key pressed in the tree: with Shift and Ctrl held, keypad plus expands the whole tree
    // and keypad minus collapses it. True when the key was taken; every other key is left to
    // the tree.
    bool TreeViewKeyDown(const QKeyEvent* event);

    // True while the cache size of the node is still being measured.
    bool sizePending(const catalogue::TreeNode* node) const { return pending_.contains(node); }
    // True while any cache size of the last fill is still being measured.
    bool sizesPending() const { return !pending_.isEmpty(); }

signals:
    void tabCaptionChanged(int v8Version, const QString& caption);
    // A fill has built the tree anew (also when it failed part way).
    void treeFilled(int v8Version);
    void refreshRequested(int v8Version);
    // The selection moved, or the record of the selected node changed (a size arrived).
    void selectedNodeChanged(catalogue::TreeNode* node);
    // Every cache size of the last fill has arrived.
    void sizesFinished(int v8Version);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SizeChannel;
    void startSizeMeasuring(std::vector<catalogue::CacheSizeRequest> requests);
    void stopSizeMeasuring();
    void applyCacheSize(quint64 serial, catalogue::TreeNode* node, qint64 size);
    // Expands the parents of a node and scrolls to it.
    void reveal(const catalogue::TreeNode* node);

    const int v8Version_;
    QLabel* listFileLabel_ = nullptr;
    QToolButton* refreshButton_ = nullptr;
    QToolButton* expandButton_ = nullptr;
    QToolButton* collapseButton_ = nullptr;
    QToolButton* saveListButton_ = nullptr;
    QTreeView* treeView_ = nullptr;
    DataTreeModel* model_ = nullptr;
    QString listFile_;

    QSet<const catalogue::TreeNode*> pending_;
    std::shared_ptr<SizeChannel> channel_;
    quint64 serial_ = 0;
    quint64 fillCount_ = 0;
};

} // namespace velmora::gui

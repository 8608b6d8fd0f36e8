/*
 * Keeps the details bar, the status panels and the infobase commands in step with the selected
 * tree node. Selection changes of the three tree pages arrive by signal and end in SelectTreeItem,
 * which has the node described, keeps the result in shown_ and copies it into the widgets.
 * showConnection then overrides just the link, and showPanelsOf just the status panels. The link's
 * full connection string stays in shown_, while the label gets the masked text.
 */
#include "gui/trees/DetailsBar.h"

#include "gui/shared/InfobaseTabs.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/widgets/LinkLabel.h"

#include "core/catalogue/DataTree.h"
#include "core/launch/ConnectionMask.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>

namespace velmora::gui {

DetailsBar::DetailsBar(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees,
                       const std::array<QLabel*, 3>& statusPanels,
                       std::vector<QAction*> infobaseActions, std::vector<QWidget*> infobaseWidgets)
    : QObject(places.window)
    , tabs_(tabs)
    , window_(places.window)
    , trees_(trees)
    , statusPanels_(statusPanels)
    , infobaseActions_(std::move(infobaseActions))
    , infobaseWidgets_(std::move(infobaseWidgets)) {
    labelFolderIB_ = new LinkLabel(places.detailsBar);
    labelFolderIB_->setObjectName(QStringLiteral("LabelFolderIB"));
    labelFolderIB_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    labelLastDate_ = new QLabel(places.detailsBar);
    labelLastDate_->setObjectName(QStringLiteral("LabelLastDate"));
    labelLastDate_->setTextFormat(Qt::PlainText);
    // Before "Открыть каталог": the link spans what the button leaves.
    places.detailsBarLayout->insertWidget(0, labelLastDate_);
    // Both widgets are inserted at place 0, so the link, inserted second, ends up left of the
    // last-run line.
    places.detailsBarLayout->insertWidget(0, labelFolderIB_, 1);
    connect(labelFolderIB_, &LinkLabel::clicked, this, &DetailsBar::linkClicked);

    for (int v : {81, 82, 83}) {
        InfobaseTreePage* page = trees_->page(v);
        // Only the tree on the screen speaks for the status bar: a tree filled or measured in the
        // background leaves the details of the shown one alone.
        connect(page, &InfobaseTreePage::selectedNodeChanged, this,
                [this, page](catalogue::TreeNode* node) {
                    if (page == trees_->activePage() && tabs_->infobasePageShown())
                        SelectTreeItem(page, node);
                });
    }
}

void DetailsBar::showSelectionOf(InfobaseTreePage* page) {
    catalogue::TreeNode* node = page ? page->selectedNode() : nullptr;
    SelectTreeItem(page, page && page->selectedPosition() > 0 ? node : nullptr);
}

// Only the connection and the link text in shown_ change; the enabled states stay as the last
// SelectTreeItem left them. The next SelectTreeItem discards this connection.
void DetailsBar::showConnection(const QString& connect) {
    shown_.connect = connect;
    shown_.linkText = launch::MaskConnectionSecrets(connect);
    labelFolderIB_->setText(shown_.linkText);
}

void DetailsBar::showPanelsOf(InfobaseTreePage* page, catalogue::TreeNode* node) {
    const int position = page && node ? page->tree().positionOf(node) : -1;
    // The description stays local: storing it in shown_ would change what linkConnect() returns
    // while the link still shows something else.
    const catalogue::SelectionDetails details =
        catalogue::DescribeSelection(node, position, page && page->sizePending(node));
    for (std::size_t i = 0; i < statusPanels_.size(); ++i)
        statusPanels_[i]->setText(details.panels[i]);
}

void DetailsBar::SelectTreeItem(InfobaseTreePage* sender, catalogue::TreeNode* node) {
    // Position -1 stands for no node.
    const int position = sender && node ? sender->tree().positionOf(node) : -1;
    shown_ = catalogue::DescribeSelection(node, position, sender && sender->sizePending(node));

    labelFolderIB_->setText(shown_.linkText);
    labelFolderIB_->setEnabled(shown_.linkEnabled);
    labelLastDate_->setText(shown_.lastRunText);
    labelLastDate_->setEnabled(shown_.linkEnabled);
    // isVisibleTo asks whether the link would show if the window did, so the result is also right
    // while the window itself is hidden. The last-run line thus appears only together with an
    // enabled link.
    labelLastDate_->setVisible(shown_.linkEnabled && labelFolderIB_->isVisibleTo(window_));
    for (std::size_t i = 0; i < statusPanels_.size(); ++i)
        statusPanels_[i]->setText(shown_.panels[i]);

    const bool selected = shown_.infobaseSelected;
    for (QAction* action : infobaseActions_)
        if (action)
            action->setEnabled(selected);
    // The launch buttons do what the actions do (UpdateEnabled may have enabled them since).
    for (QWidget* widget : infobaseWidgets_)
        if (widget)
            widget->setEnabled(selected);
    trees_->setCacheItemsEnabled(selected);
}

} // namespace velmora::gui

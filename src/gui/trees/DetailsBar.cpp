#include "gui/mainwindow/DetailsBar.h"

#include "gui/mainwindow/TFormMain.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/widgets/LinkLabel.h"

#include "core/catalogue/DataTree.h"
#include "core/launch/ConnectionMask.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

namespace velmora::gui {

DetailsBar::DetailsBar(TFormMain* form, InfobaseTrees* trees)
    : QObject(form)
    , form_(form)
    , trees_(trees) {
    labelFolderIB_ = new LinkLabel(form_->detailsBar());
    labelFolderIB_->setObjectName(QStringLiteral("LabelFolderIB"));
    labelFolderIB_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    labelLastDate_ = new QLabel(form_->detailsBar());
    labelLastDate_->setObjectName(QStringLiteral("LabelLastDate"));
    labelLastDate_->setTextFormat(Qt::PlainText);
    // Before "Открыть каталог": the link spans what the button leaves.
    form_->detailsBarLayout()->insertWidget(0, labelLastDate_);
    form_->detailsBarLayout()->insertWidget(0, labelFolderIB_, 1);
    connect(labelFolderIB_, &LinkLabel::clicked, this, &DetailsBar::linkClicked);

    for (int v : {81, 82, 83}) {
        InfobaseTreePage* page = trees_->page(v);
        // Only the tree on the screen speaks for the status bar: a tree filled or measured in the
        // background leaves the details of the shown one alone.
        connect(page, &InfobaseTreePage::selectedNodeChanged, this,
                [this, page](catalogue::TreeNode* node) {
                    if (page == trees_->activePage() &&
                        form_->PageControl2()->currentIndex() == TFormMain::InfobasePage)
                        SelectTreeItem(page, node);
                });
    }
}

void DetailsBar::showSelectionOf(InfobaseTreePage* page) {
    catalogue::TreeNode* node = page ? page->selectedNode() : nullptr;
    SelectTreeItem(page, page && page->selectedPosition() > 0 ? node : nullptr);
}

void DetailsBar::showConnection(const QString& connect) {
    shown_.connect = connect;
    shown_.linkText = launch::MaskConnectionSecrets(connect);
    labelFolderIB_->setText(shown_.linkText);
}

void DetailsBar::SelectTreeItem(InfobaseTreePage* sender, catalogue::TreeNode* node) {
    const int position = sender && node ? sender->tree().positionOf(node) : -1;
    shown_ = catalogue::DescribeSelection(node, position, sender && sender->sizePending(node));

    labelFolderIB_->setText(shown_.linkText);
    labelFolderIB_->setEnabled(shown_.linkEnabled);
    labelLastDate_->setText(shown_.lastRunText);
    labelLastDate_->setEnabled(shown_.linkEnabled);
    labelLastDate_->setVisible(shown_.linkEnabled && labelFolderIB_->isVisibleTo(form_));
    for (int i = 0; i < 3; ++i)
        form_->statusPanel(i)->setText(shown_.panels[static_cast<std::size_t>(i)]);

    const bool selected = shown_.infobaseSelected;
    for (QAction* action : {form_->ActionEnterprise, form_->ActionConfig})
        if (action)
            action->setEnabled(selected);
    // The launch buttons do what the actions do (UpdateEnabled may have enabled them since).
    for (QWidget* button :
         {static_cast<QWidget*>(form_->ToolButEnterp), static_cast<QWidget*>(form_->ToolButConfig)})
        if (button)
            button->setEnabled(selected);
    if (auto* actions = form_->findChild<QWidget*>(QStringLiteral("ButActions")))
        actions->setEnabled(selected);
    trees_->setCacheItemsEnabled(selected);
}

} // namespace velmora::gui

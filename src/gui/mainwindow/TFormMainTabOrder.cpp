// The order in which Tab walks the infobase page: as the page reads, the tabs and their lists,
// the filter field, the command panel from top to bottom, the details bar, then the bottom bar.
#include "gui/mainwindow/TFormMain.h"

#include "gui/trees/FilterField.h"
#include "gui/trees/FilterFieldController.h"
#include "gui/trees/HistoryList.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"

#include <QLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace velmora::gui {

namespace {

bool takesTab(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// The controls of a layout that Tab reaches, in the layout's order (rows left to right, columns
// top to bottom), the controls inside a container after the container's place.
void collectInOrder(const QLayout* layout, QList<QWidget*>* out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            if (takesTab(widget))
                out->append(widget);
            if (widget->layout())
                collectInOrder(widget->layout(), out);
        } else if (const QLayout* inner = item->layout()) {
            collectInOrder(inner, out);
        }
    }
}

} // namespace

QList<QWidget*> TFormMain::infobasePageTabOrder() const {
    QList<QWidget*> order{pageControl1_->tabBar()};
    for (int v : {83, 82, 81})
        order.append(trees_->page(v)->treeView());
    if (historyList_)
        order.append(historyList_->ListViewHistory());
    order.append(infobaseFilter_->EditFilter());
    collectInOrder(commandPanelLayout_, &order);
    collectInOrder(detailsBarLayout_, &order);
    order << butIB_ << butHome_ << sButSetting_ << butAppExit_ << butMenu_;
    return order;
}

void TFormMain::buildTabOrder() {
    // The tab bar never scrolls, so its own arrows are never in the way.
    for (QToolButton* arrow : pageControl1_->tabBar()->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    const QList<QWidget*> order = infobasePageTabOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace velmora::gui

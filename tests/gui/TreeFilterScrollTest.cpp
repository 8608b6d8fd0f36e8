#include "core/catalogue/DataTree.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/TreeFilterView.h"
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace velmora;
using velmora::gui::InfobaseTreePage;
using velmora::gui::TreeFilterView;

namespace {

// A tree of 200 infobases ("База 000" to "База 199") on the first of two tabs, in a window that
// shows a few rows: the filter that moves the selection must bring it into sight, whether the
// tree's tab is shown while typing or only afterwards.
class TreeFilterScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::CatalogueBuilder list;
        list.lf();
        for (int i = 0; i < 200; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            list.infobase(QStringLiteral("База %1").arg(number),
                          QStringLiteral("id-%1").arg(number))
                .file(QStringLiteral("/b/n%1").arg(number));
        }
        list.write(box, test::Generation::V83);
        page = new InfobaseTreePage(83, &tabs);
        tabs.addTab(page, QStringLiteral("1C:v8.3"));
        tabs.addTab(new QWidget(&tabs), QStringLiteral("История"));
        filter = new TreeFilterView(page);
        page->setListFile(box.path("~/.1C/1cestart/ibases.v8i"));
        EXPECT_TRUE(page->TreeFill({}).isEmpty());
        tabs.resize(300, 200);
        tabs.show();
        QApplication::processEvents();
    }

    catalogue::TreeNode* node(const QString& caption) {
        return catalogue::FindNodeByText(page->tree(), caption);
    }

    // True when the selected row lies wholly inside the tree's viewport.
    bool selectedInSight() {
        const QTreeView* view = page->treeView();
        const QRect rect = view->visualRect(view->currentIndex());
        return rect.isValid() && view->viewport()->rect().contains(rect);
    }

    // The last infobase is selected and scrolled to; the filter then hides it.
    void selectLastAndType(const QString& text) {
        page->selectNode(node(QStringLiteral("База 150")), true);
        QApplication::processEvents();
        ASSERT_TRUE(selectedInSight());
        filter->applyFilter(text);
        QApplication::processEvents();
        ASSERT_EQ(page->selectedNode(), node(QStringLiteral("База 009")));
    }

    test::Sandbox box;
    QTabWidget tabs;
    InfobaseTreePage* page = nullptr;
    TreeFilterView* filter = nullptr;
};

TEST_F(TreeFilterScrollTest, SelectionMovedOnTheShownTreeIsInSight) {
    selectLastAndType(QStringLiteral("9"));
    EXPECT_TRUE(selectedInSight());
}

TEST_F(TreeFilterScrollTest, SelectionMovedOnAHiddenTreeIsInSightOnceItIsShown) {
    tabs.setCurrentIndex(1);
    QApplication::processEvents();
    page->selectNode(node(QStringLiteral("База 150")), true);
    filter->applyFilter(QStringLiteral("9"));
    QApplication::processEvents();
    ASSERT_EQ(page->selectedNode(), node(QStringLiteral("База 009")));
    tabs.setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(selectedInSight());
}

TEST_F(TreeFilterScrollTest, EmptiedOnAHiddenTreeTheChosenNodeIsInSightOnceItIsShown) {
    // Chosen while filtering, far down the whole tree; the field is emptied on another tab.
    selectLastAndType(QStringLiteral("9"));
    page->selectNode(node(QStringLiteral("База 199")), true);
    QApplication::processEvents();
    tabs.setCurrentIndex(1);
    QApplication::processEvents();
    filter->applyFilter(QString());
    QApplication::processEvents();
    ASSERT_EQ(page->selectedNode(), node(QStringLiteral("База 199")));
    tabs.setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(selectedInSight());
    // Shown once more: it stays where the user left it.
    const int scrolled = page->treeView()->verticalScrollBar()->value();
    tabs.setCurrentIndex(1);
    QApplication::processEvents();
    tabs.setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(page->treeView()->verticalScrollBar()->value(), scrolled);
}

} // namespace

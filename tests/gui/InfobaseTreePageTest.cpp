/*
 * Fills tree pages from a small infobase list written into a sandbox, then checks the nodes,
 * captions, selection, header buttons and keys. Captions and nodes are there as soon as the fill
 * returns, while the sizes arrive later from a worker, so a test that reads sizes first waits
 * until sizesPending turns false. Most tests drive a page on its own through setListFile and
 * TreeFill; one goes through the main window, where the tabs and the refresh action do the
 * filling. The list has to be written before the fill that is meant to read it.
 */
#include "gui/trees/InfobaseTreePage.h"
#include "MainWindowFixture.h"
#include "core/catalogue/TreeFill.h"
#include "core/diag/EventLog.h"
#include "core/settings/SettingsLocation.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/CatalogueBuilder.h"
#include "support/FixedRemovableProbe.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace velmora;
using velmora::gui::InfobaseTreePage;
using velmora::test::Sandbox;

using velmora::test::waitFor;

namespace {

// This ID names both the list entry and the cache folder written below; the two must stay equal,
// or the cache size is not found for the infobase.
const QString kGuidA = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kGuidB = "bbbbbbbb-0000-0000-0000-000000000002";

// The base file has 4096 bytes and the cache file 5000, so a test that mixed up the two sizes
// would fail. Only the first infobase has files to measure; the second is a server one and sits
// beside the group, not in it.
void writeCatalogue(const Sandbox& box) {
    box.writeFile("bases/acc/1Cv8.1CD", QByteArray(4096, 'x'));
    box.writeFile("~/.1cv8/1C/1cv8/" + kGuidA + "/a/b.bin", QByteArray(5000, 'x'));
    test::CatalogueBuilder()
        .lf()
        .group("Отдел", "g")
        .infobase("Бухгалтерия", kGuidA)
        .file(box.path("bases/acc"))
        .folder("/Отдел")
        .infobase("Склад", kGuidB)
        .server("s", "w")
        .write(box, test::Generation::V83);
}

} // namespace

TEST(InfobaseTreePage, TreeAppearsAtOnceAndSizesFollowFromTheWorker) {
    Sandbox box;
    writeCatalogue(box);
    InfobaseTreePage page(83);
    page.setListFile(box.path("~/.1C/1cestart/ibases.v8i"));
    QStringList captions;
    // Connected before the fill, because the caption is sent while TreeFill runs and is checked
    // with no event loop in between.
    QObject::connect(&page, &InfobaseTreePage::tabCaptionChanged,
                     [&](int, const QString& caption) { captions << caption; });
    EXPECT_TRUE(page.TreeFill({}).isEmpty());
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(captions[0], "1C:v8.3 (2)");
    EXPECT_EQ(page.listFileLabel()->text(), box.path("~/.1C/1cestart/ibases.v8i"));

    auto* model = page.model();
    // Two top-level rows: the favourites at 0 and the list root at 1. The other tests here rely on
    // that order.
    ASSERT_EQ(model->rowCount(), 2);
    const QModelIndex favorites = model->index(0, 0);
    EXPECT_EQ(favorites.data().toString(), "[Избранное]");
    EXPECT_TRUE(favorites.data(gui::DataTreeModel::BoldRole).toBool());
    EXPECT_FALSE(favorites.data(Qt::DecorationRole).value<QIcon>().isNull());
    const QModelIndex root = model->index(1, 0);
    EXPECT_TRUE(page.treeView()->isExpanded(root)); // top level opened by one level
    EXPECT_EQ(model->rowCount(root), 2);
    EXPECT_FALSE(page.treeView()->isExpanded(model->index(0, 0, root)));
    EXPECT_EQ(page.selectedPosition(), 0); // the first node is selected

    // The group was closed a moment ago; looking the node up with true also opens the groups above
    // it, which the next check confirms.
    catalogue::TreeNode* acc = page.GetNodeByDataID(kGuidA, true);
    ASSERT_NE(acc, nullptr);
    EXPECT_TRUE(page.treeView()->isExpanded(model->index(0, 0, root)));
    EXPECT_EQ(model->parent(model->indexOf(acc)), model->index(0, 0, root));
    page.selectNode(acc);
    // The worker's results land in the record of the node already held in acc. The pointer stays
    // usable since nothing refills the tree meanwhile.
    ASSERT_TRUE(waitFor([&] { return !page.sizesPending(); }));
    EXPECT_EQ(acc->record->CASHESIZE, 5000);
    EXPECT_EQ(acc->record->BASESIZE, 4096);
    // Lower-case "ск" finds "Склад", so the search ignores case; no other caption in the sample
    // contains these letters.
    EXPECT_EQ(page.FindNodeByText("ск", false)->record->DBID, kGuidB);
}

TEST(InfobaseTreePage, RefillWhileMeasuringDropsStaleSizes) {
    Sandbox box;
    writeCatalogue(box);
    InfobaseTreePage page(83);
    page.setListFile(box.path("~/.1C/1cestart/ibases.v8i"));
    // No events are handled between the fills, so results of an earlier measurement can arrive
    // when its tree has already been replaced.
    for (int i = 0; i < 5; ++i)
        page.TreeFill({});
    ASSERT_TRUE(waitFor([&] { return !page.sizesPending(); }));
    // The node is looked up after the last fill, as nodes from earlier fills may be gone. Exactly
    // 5000 also shows that repeated measurements are not added together.
    EXPECT_EQ(catalogue::GetNodeByDataID(page.tree(), kGuidA)->record->CASHESIZE, 5000);
}

using InfobaseTreesInWindow = test::MainWindowFixture;

// The list and the settings must exist before the window opens, since the opening fills the trees
// and reselects the saved ID. One written list feeds both the 8.3 and the 8.2 tab, which is why
// each counts two infobases.
TEST_F(InfobaseTreesInWindow, FirstActivationFillsTabsAndRefreshKeepsThePosition) {
    writeCatalogue(box);
    test::writeDefaultIni(box,
                          "[Default]\nv8version=0\n[ItemSelected]\nv83=" + kGuidB.toUtf8() + "\n");
    ASSERT_NO_FATAL_FAILURE(openWindow());
    gui::InfobaseTrees* trees = form->infobaseTrees();
    QTabWidget* tabs = form->PageControl1();
    EXPECT_EQ(tabs->tabText(0), "1C:v8.3 (2)");
    EXPECT_EQ(tabs->tabText(1), "1C:v8.2 (2)");
    EXPECT_EQ(tabs->tabText(2), "1C:8.1"); // no 8.1 list: the caption stays
    InfobaseTreePage* page83 = trees->page(83);
    ASSERT_NE(page83->selectedNode(), nullptr);
    EXPECT_EQ(page83->selectedNode()->record->DBID, kGuidB); // reselected

    // TreeRefresh takes no page as an argument, so the 8.3 tab is made current first.
    tabs->setCurrentIndex(0);
    page83->selectPosition(3);
    trees->TreeRefresh();
    EXPECT_EQ(page83->selectedPosition(), 3);
    page83->selectPosition(4);
    // The rewritten list leaves three nodes: the favourites, the list root and one infobase.
    // Position 4 no longer exists, and the selection falls back to 0 instead of the last node.
    test::CatalogueBuilder()
        .lf()
        .infobase("Склад", kGuidB)
        .connect("Srvr=\"s\";")
        .write(box, test::Generation::V83);
    ASSERT_EQ(trees->v8Refresh()->shortcut(), QKeySequence(Qt::Key_F5));
    trees->v8Refresh()->trigger();
    EXPECT_EQ(page83->selectedPosition(), 0); // fewer nodes now: the first node
    EXPECT_EQ(tabs->tabText(0), "1C:v8.3 (1)");
}

namespace {

// Events go straight to the widget and are handled before sendEvent returns, so the result can be
// checked on the next line without focus or a shown window.
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &release);
}

// A page filled from the sample list, with its top-level root and the group "Отдел" in it,
// both as the fill leaves them (the root open, the group closed).
struct FilledPage {
    // A constructor cannot use the ASSERT macros, because they return from the function; a failed
    // fill is therefore reported with EXPECT and the test goes on.
    explicit FilledPage(int v8Version)
        : page(v8Version) {
        writeCatalogue(box);
        page.setListFile(box.path("~/.1C/1cestart/ibases.v8i"));
        EXPECT_TRUE(page.TreeFill({}).isEmpty());
        root = page.model()->index(1, 0);
        group = page.model()->index(0, 0, root);
    }
    // Declared ahead of the page so that the folder outlives it: members are destroyed in reverse
    // order.
    Sandbox box;
    InfobaseTreePage page;
    // Plain model indexes, good only until the next fill; a test that refills the page has to
    // fetch them again.
    QModelIndex root;
    QModelIndex group;
};

} // namespace

TEST(InfobaseTreePage, HeaderButtonsExpandAndCollapseTheWholeTree) {
    // The version passed here also shows up in the button names, as V82 below.
    FilledPage filled(82);
    InfobaseTreePage& page = filled.page;
    auto* view = page.treeView();
    const QModelIndex root = filled.root, group = filled.group;
    ASSERT_EQ(group.data().toString(), "Отдел");

    EXPECT_EQ(page.expandButton()->objectName(), "SButtonV82FullExpand");
    EXPECT_EQ(page.expandButton()->toolTip(), "Развернуть список");
    EXPECT_EQ(page.collapseButton()->objectName(), "SButtonV82FullCollapse");
    EXPECT_EQ(page.collapseButton()->toolTip(), "Свернуть список");
    EXPECT_FALSE(page.expandButton()->icon().isNull());

    page.expandButton()->click();
    EXPECT_TRUE(view->isExpanded(group));
    // A tree left with updates off after the bulk change would stop repainting.
    EXPECT_TRUE(view->updatesEnabled());

    page.collapseButton()->click();
    EXPECT_FALSE(view->isExpanded(group));
    EXPECT_TRUE(view->isExpanded(root)) << "the top level stays opened by one level";
    EXPECT_TRUE(view->updatesEnabled());
}

TEST(InfobaseTreePage, KeypadPlusAndMinusWorkOnlyWithShiftAndCtrl) {
    FilledPage filled(83);
    InfobaseTreePage& page = filled.page;
    auto* view = page.treeView();
    const QModelIndex root = filled.root, group = filled.group;
    ASSERT_EQ(group.data().toString(), "Отдел");
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;

    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // QTreeView has its own handling of plus and star, but it acts on the current node, which is
    // the first one after a fill. The group would open only through the page's expand-all, so it
    // serves as the probe.
    const Case ignored[] = {
        {"keypad plus alone", Qt::Key_Plus, Qt::KeypadModifier},
        {"keypad plus with Ctrl", Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier},
        {"keypad plus with Shift", Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier},
        {"main keyboard plus with both", Qt::Key_Plus, both},
        {"keypad star with both", Qt::Key_Asterisk, Qt::KeypadModifier | both},
    };
    for (const Case& c : ignored) {
        pressKey(view, c.key, c.modifiers);
        EXPECT_FALSE(view->isExpanded(group)) << c.what;
    }

    pressKey(view, Qt::Key_Plus, Qt::KeypadModifier | both);
    EXPECT_TRUE(view->isExpanded(group));
    pressKey(view, Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_TRUE(view->isExpanded(group)) << "keypad minus without Shift";
    // Alt on top of Shift and Ctrl does not block the key: the two modifiers must be present, but
    // others may be held too.
    pressKey(view, Qt::Key_Minus, Qt::KeypadModifier | both | Qt::AltModifier);
    EXPECT_FALSE(view->isExpanded(group));
    EXPECT_TRUE(view->isExpanded(root));

    // Other keys still reach the tree.
    const int before = page.selectedPosition();
    pressKey(view, Qt::Key_Down, Qt::NoModifier);
    EXPECT_NE(page.selectedPosition(), before);
}

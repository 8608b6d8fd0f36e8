/*
 * Drives the main window's favorites, tray entries and run history against catalogues and settings
 * files in a sandbox. The fixture writes the catalogues and creates the window; a test then stores
 * keys in a generation's settings file, fills the trees and acts through actions, clicks or drag
 * calls. Results are read back from the tree nodes, the tray menu, the files and the recorded
 * messages. Order matters: a value must be stored before the fill that should show it, and the
 * history needs its own update after the trees are filled. Tests that really start something use a
 * fake platform that records its command lines.
 */
#include "core/MessageSink.h"
#include "core/catalogue/LastRunDate.h"
#include "core/diag/ErrorReport.h"
#include "core/diag/EventLog.h"
#include "core/ini/IniFile.h"
#include "core/settings/SettingsLocation.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/settings/SettingsPage.h"
#include "gui/tray/Tray.h"
#include "gui/tray/TrayQuickLaunch.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/FavoritesGroup.h"
#include "gui/trees/HistoryList.h"
#include "gui/trees/HistoryModel.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora;
using velmora::catalogue::TreeNode;
using velmora::gui::HistoryModel;
using velmora::gui::InfobaseTreePage;
using velmora::gui::TFormMain;
using velmora::test::CatalogueBuilder;
using velmora::test::FakePlatform;
using velmora::test::Generation;
using velmora::test::Sandbox;

namespace {

// These ids serve twice: as the DBID of a tree node and as the section name in a settings file.
// This is how a stored key finds its infobase.
const QString kAcc = "aaaaaaaa-0000-0000-0000-000000000001";   // 8.3, in the group Отдел
const QString kStock = "bbbbbbbb-0000-0000-0000-000000000002"; // 8.3
const QString kOld = "cccccccc-0000-0000-0000-000000000003";   // 8.1
const QString kPay = "dddddddd-0000-0000-0000-000000000004";   // 8.2

QDateTime at(int year, int month, int day, int h, int m, int s) {
    return QDateTime(QDate(year, month, day), QTime(h, m, s));
}

// Holds a complete main window for each test. The message sink, the executable path and the error
// report folder are global, so TearDown has to undo what SetUp changes.
class FavoritesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Error reports go beside an executable in the sandbox, and only for this test.
        settings::setExecutablePath(box.makeDir("app") + "/velmora");
        // Follows the change of path, here and in TearDown. The tray test later finds its report
        // in app/Error, beside the path set above.
        diag::resetErrorReportFolder();
        // "Бухгалтерия" lies in the group and the other two at the top level. "Зарплата" is an 8.2
        // infobase in this list, which lets the history show a row of generation 82 without a list
        // of its own.
        CatalogueBuilder()
            .group("Отдел", "g")
            .infobase("Бухгалтерия", kAcc)
            .server("s", "acc")
            .folder("/Отдел")
            .line("Version", "8.3")
            .infobase("Склад", kStock)
            .server("s", "stock")
            .line("Version", "8.3")
            .infobase("Зарплата", kPay)
            .server("s", "pay")
            .line("Version", "8.2")
            .write(box, Generation::V83);
        // The 8.1 infobase goes into a separate list, so tests can tell whether an action reached
        // the right generation's tree.
        CatalogueBuilder()
            .infobase("Старая", kOld)
            .server("s", "old")
            .line("Version", "8.1")
            .write(box, Generation::V81);
        // Created once the catalogues and the executable path are in place. The sink is installed
        // afterwards, so it is the last one set and receives the messages a test provokes.
        form = std::make_unique<TFormMain>();
        sink.install();
        sink.errorsAsMessages = true;
        form->settingsPageWidget()->ComboAfterRun->setCurrentIndex(3); // nothing after a start
        form->PageControl1()->setCurrentIndex(TFormMain::Tab83);
    }
    void TearDown() override {
        // The global pointer is cleared first, since the sink is a member of the fixture and dies
        // with it. The window goes next, while the sandbox and its paths still exist.
        setMessageSink(nullptr);
        form.reset();
        settings::setExecutablePath({});
        diag::resetErrorReportFolder();
        diag::InitLog(box.path("unused/"), false); // the window's log goes with the sandbox
    }
    // Generation 83 gives "ibases83.ini". No separator is added, so the settings folder must
    // already end with one.
    QString settingsFile(int generation) const {
        return box.settingsFolder() + "ibases" + QString::number(generation) + ".ini";
    }
    // Opens the file afresh, sets one key and saves, so several calls can build up one section.
    // Trees that are already filled do not notice the change until the next TreeFill().
    void store(int generation, const QString& id, const QString& key, const QString& value) {
        ini::IniFile file(settingsFile(generation));
        file.writeString(id, key, value);
        ASSERT_TRUE(file.save());
    }
    // The order decides the tray menu: the generation filled last has its block on top, so after
    // this call 83 comes first.
    void fillAll() {
        for (int generation : {81, 82, 83})
            form->infobaseTrees()->TreeFill(generation);
    }
    InfobaseTreePage* page(int generation) const { return form->infobaseTrees()->page(generation); }
    // Relies on the favorites group being the first node at the top level, which holds once the
    // tree was filled. The node is looked up on every call, so tests need not keep a pointer
    // across a refill.
    TreeNode* favoritesGroup(int generation) const {
        return page(generation)->tree().topLevel().front().get();
    }
    QStringList favoriteCaptions(int generation) const {
        QStringList out;
        for (const auto& child : favoritesGroup(generation)->children)
            out << child->caption;
        return out;
    }
    // The quick-launch entries from the top of the tray menu down to the first fixed item.
    QStringList quickLaunchNames() const {
        // Collects object names rather than captions, so separators show up as well. The walk ends
        // at the first fixed item, and the rest of the tray menu does not matter here.
        QStringList out;
        for (QAction* action : form->tray()->PopupMenuTray->actions()) {
            if (action == form->tray()->fixedItemsStart())
                break;
            out << action->objectName();
        }
        return out;
    }
    QAction* trayItem(const QString& name) const {
        return form->trayQuickLaunch()->PopupMenuTrayItemsFind(name);
    }
    void select(int generation, TreeNode* node) { page(generation)->selectNode(node); }
    TreeNode* infobase(int generation, const QString& id) const {
        // The infobase's own node: past the favorites group.
        TreeNode* found = nullptr;
        // Returning false ends the walk at the first match and true continues it. Picture 7 marks
        // an entry of the favorites group, which carries the same id as the infobase and comes
        // earlier in the tree. Groups can be found too, as "g" is in these tests; an unknown id
        // gives null.
        page(generation)->tree().forEach([&](TreeNode& node) {
            if (node.record && node.record->DBID == id && node.picture != 7) {
                found = &node;
                return false;
            }
            return true;
        });
        return found;
    }

    // Declared first, so it is built before the other members and destroyed after them. The fields
    // of the derived fixture depend on it as well.
    Sandbox box;
    velmora::test::RecordingSink sink;
    std::unique_ptr<TFormMain> form;
};

TEST_F(FavoritesWindowTest, AFillShowsTheStoredFavoritesAndBuildsTheTrayBlock) {
    // Three favorites are stored in three forms: one with its own name, one without a name and one
    // whose id is in no catalogue.
    store(83, kStock, "Favorites", "1");
    store(83, kStock, "FavoritesName", "Мой склад");
    store(83, kAcc, "Favorites", "1");
    store(83, "gone-id", "Favorites", "1");
    fillAll();
    // The favorite without a stored name appears as an unknown element, and the id missing from
    // the catalogue gets no node. The order is that of storing, although the catalogue lists
    // "Бухгалтерия" before "Склад".
    EXPECT_EQ(favoriteCaptions(83), (QStringList{"Мой склад", "<Неизвестный элемент>"}));
    const TreeNode* first = favoritesGroup(83)->children[0].get();
    EXPECT_EQ(first->picture, 7);
    EXPECT_TRUE(first->bold);
    EXPECT_TRUE(page(83)->treeView()->isExpanded(page(83)->model()->indexOf(favoritesGroup(83))));

    // Each generation has its block; the one filled last stands on top; within a block the last
    // favorite is first and the separator last.
    EXPECT_EQ(quickLaunchNames(),
              (QStringList{"V83N1", "V83N0", "Separator83", "Separator82", "Separator81"}));
    // An entry's name is built from the generation and the zero-based place among the favorites,
    // so V83N0 is the first favorite of 8.3. The generation is also kept as the action's data.
    EXPECT_EQ(trayItem("V83N0")->text(), "[83] Мой склад");
    EXPECT_EQ(trayItem("V83N0")->data().toInt(), 83);
    EXPECT_EQ(trayItem("V83N0")->property("imageIndex").toInt(), 3);
    EXPECT_TRUE(trayItem("Separator82")->isSeparator());
    EXPECT_EQ(trayItem("Separator82")->text(), "-");
    // Names compare without case and accelerator marks.
    EXPECT_EQ(trayItem("v83n&1"), trayItem("V83N1"));

    // A refill leaves one block of its generation.
    form->infobaseTrees()->TreeFill(83);
    form->infobaseTrees()->TreeFill(83);
    // The same five names after two more fills show that a fill first drops the old block of its
    // generation and then puts the new one on top.
    EXPECT_EQ(quickLaunchNames(),
              (QStringList{"V83N1", "V83N0", "Separator83", "Separator82", "Separator81"}));
    // An existing name is never added twice; removing a block leaves the others.
    form->trayQuickLaunch()->InsertPopupMenuTrayItems("v83n0", "дубль", 83, false);
    // Removes both entries and the separator of 83. Had the "v83n0" above been added as a second
    // entry, the lookup by name would have had two candidates.
    form->trayQuickLaunch()->DestroyPopupMenuTrayItems(83);
    EXPECT_EQ(quickLaunchNames(), (QStringList{"Separator82", "Separator81"}));
    // The fixed part of the menu must survive the removal of a block.
    EXPECT_EQ(form->tray()->PopupMenuTray->actions().last()->objectName(), "MenuItemExit");
}

TEST_F(FavoritesWindowTest, F8AddsAndRemovesAndTheMenuItemFollowsTheNode) {
    fillAll();
    QAction* item = form->favoritesGroup()->PopupMenuTree_AddFavorite();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Добавить в избранное");
    EXPECT_TRUE(form->PopupMenuTree->actions().contains(item));

    TreeNode* acc = infobase(83, kAcc);
    // Only the node in the tree is changed, not the catalogue. The checks below thus prove that a
    // new favorite takes the caption shown on screen as its name.
    acc->caption = "Бухгалтерия [3.0.1]";
    select(83, acc);
    // Called directly in place of opening the menu. The handler sets the item's text and picture
    // from the selected node, so it has to run again after each change of selection.
    form->favoritesGroup()->PopupMenuTreePopup();
    EXPECT_EQ(item->text(), "Добавить в избранные");
    EXPECT_EQ(item->property("imageIndex").toInt(), 8);

    form->favoritesGroup()->ActionAddFavorite()->trigger();
    EXPECT_EQ(favoriteCaptions(83), QStringList{"Бухгалтерия [3.0.1]"});
    // A second view of the file, loaded at this moment. It does not follow later writes, hence the
    // reload() before it is read again.
    ini::IniFile stored(settingsFile(83));
    EXPECT_EQ(stored.readString(kAcc, "Favorites"), "1");
    EXPECT_EQ(stored.readString(kAcc, "FavoritesName"), "Бухгалтерия [3.0.1]");
    EXPECT_EQ(quickLaunchNames().mid(0, 2), (QStringList{"V83N0", "Separator83"}));
    // The 8.2 file is not touched although 8.2 reads the same list.
    EXPECT_FALSE(ini::IniFile(settingsFile(82)).sectionExists(kAcc));

    // The entry in the favorites group is selected now, not the infobase itself, and that turns
    // the same menu item into a removal.
    select(83, favoritesGroup(83)->children[0].get());
    form->favoritesGroup()->PopupMenuTreePopup();
    EXPECT_EQ(item->text(), "Удалить из избранных");
    EXPECT_EQ(item->property("imageIndex").toInt(), 9);
    item->trigger();
    EXPECT_TRUE(favoriteCaptions(83).isEmpty());
    stored.reload();
    // Removing a favorite writes "0" and keeps its name in the file, so the section and the name
    // survive.
    EXPECT_EQ(stored.readString(kAcc, "Favorites"), "0");
    EXPECT_EQ(stored.readString(kAcc, "FavoritesName"), "Бухгалтерия [3.0.1]");
    // With its only favorite gone, the block of 83 shrinks to its separator but stays on top.
    EXPECT_EQ(quickLaunchNames().mid(0, 1), QStringList{"Separator83"});
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(FavoritesWindowTest, AGroupIsRefusedAndNothingIsWritten) {
    fillAll();
    // Taken as raw bytes, so even a rewrite with equal contents but another layout would be
    // noticed.
    const QByteArray before = box.readFile(settingsFile(83));
    // A group has a record with an id just like an infobase, so the refusal has to look at the
    // kind of the node.
    select(83, infobase(83, "g"));
    form->favoritesGroup()->PopupMenuTree_AddFavoriteClick();
    EXPECT_EQ(sink.shown, QStringList{"Выберите конфигурцаию!"});
    EXPECT_EQ(box.readFile(settingsFile(83)), before);
    EXPECT_TRUE(favoriteCaptions(83).isEmpty());

    // The top level (the favorites group, the list root) is no infobase: nothing at all.
    sink.shown.clear();
    select(83, favoritesGroup(83));
    form->favoritesGroup()->PopupMenuTree_AddFavoriteClick();
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(FavoritesWindowTest, AFileThatCannotBeReadIsNeverOverwritten) {
    fillAll();
    QFile::remove(settingsFile(83));
    // A folder under the file's name makes reading fail whatever rights the user running the test
    // has, which taking away permissions would not ensure.
    QDir().mkpath(settingsFile(83)); // a folder where the file should be
    select(83, infobase(83, kStock));
    form->favoritesGroup()->PopupMenuTree_AddFavoriteClick();
    ASSERT_EQ(sink.shown.size(), 1);
    // Only the beginning is compared, because the text that follows it is not fixed by this test.
    EXPECT_TRUE(sink.shown[0].startsWith("Избранное не изменено: ")) << sink.shown[0].toStdString();
    EXPECT_TRUE(QFileInfo(settingsFile(83)).isDir());
}

TEST_F(FavoritesWindowTest, DragRules) {
    // Stored before the fill, so the drag cases start with exactly one favorite.
    store(83, kAcc, "Favorites", "1");
    store(83, kAcc, "FavoritesName", "Избранная");
    fillAll();
    gui::FavoritesGroup* favorites = form->favoritesGroup();
    InfobaseTreePage* tree = page(83);

    // Drag over: infobases and favorites may be dropped, groups not.
    const struct {
        TreeNode* dragged;
        bool accepted;
    } over[] = {{infobase(83, kStock), true},
                {favoritesGroup(83)->children[0].get(), true},
                {infobase(83, "g"), false},
                {favoritesGroup(83), false},
                {tree->tree().topLevel()[1].get(), false}};
    // The dragged node is the selected one, so a case selects its node before asking. The table
    // ends with the favorites group and the list root, the second node at the top level, and both
    // are refused.
    for (const auto& c : over) {
        select(83, c.dragged);
        EXPECT_EQ(favorites->TreeViewDragOver(tree), c.accepted)
            << c.dragged->caption.toStdString();
    }
    // Changes the picture on the node itself to stand for the other look of an infobase. The
    // answer must not depend on one fixed picture number.
    TreeNode* stock = infobase(83, kStock);
    stock->picture = 5; // an infobase with a newer release is an infobase too
    select(83, stock);
    EXPECT_TRUE(favorites->TreeViewDragOver(tree));

    // An ordinary infobase onto another one: nothing.
    EXPECT_TRUE(favorites->TreeViewDragDrop(tree, infobase(83, kAcc)));
    // The drop above returned true although nothing was added: true means that the drop was dealt
    // with, not that the favorites changed.
    EXPECT_EQ(favoriteCaptions(83), QStringList{"Избранная"});
    // An infobase onto the favorites group: added.
    select(83, infobase(83, kStock));
    EXPECT_TRUE(favorites->TreeViewDragDrop(tree, favoritesGroup(83)));
    // The new favorite goes to the end of the group and takes the infobase's caption, as no other
    // name was stored for it.
    EXPECT_EQ(favoriteCaptions(83), (QStringList{"Избранная", "Склад"}));
    // A favorite onto an ordinary infobase: removed.
    select(83, favoritesGroup(83)->children[1].get());
    EXPECT_TRUE(favorites->TreeViewDragDrop(tree, infobase(83, kAcc)));
    EXPECT_EQ(favoriteCaptions(83), QStringList{"Избранная"});
    // Neither a target nor a dragged node: the drag ends without a drop.
    tree->treeView()->setCurrentIndex({});
    EXPECT_FALSE(favorites->TreeViewDragDrop(tree, nullptr));
}

TEST_F(FavoritesWindowTest, HistoryListsAllGenerationsNewestFirstWithFiveBoldRows) {
    // The program's own formatter writes the date, so the stored text has the form that the
    // history reads. The four dates lie in different years and are not stored in order, which
    // makes the sorting visible.
    store(83, kAcc, "LastRunDate", catalogue::FormatLastRunDate(at(2014, 12, 14, 9, 5, 3)));
    store(83, kStock, "LastRunDate", catalogue::FormatLastRunDate(at(2013, 1, 1, 10, 0, 0)));
    store(82, kPay, "LastRunDate", catalogue::FormatLastRunDate(at(2015, 6, 1, 12, 0, 0)));
    store(81, kOld, "LastRunDate", catalogue::FormatLastRunDate(at(2012, 3, 4, 5, 6, 7)));
    store(83, kAcc, "Favorites", "1");
    gui::HistoryList* history = form->historyList();
    // Before the trees are filled the history stays empty.
    form->historyList()->UpdateHistory();
    // Zero rows although the dates are already in the files: the history is built from the filled
    // trees.
    EXPECT_EQ(history->rowCount(), 0);
    fillAll();
    // Entering the history tab with an empty list fills it.
    form->PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    ASSERT_EQ(history->rowCount(), 4);
    const HistoryModel* model = history->model();
    // The columns are caption, generation, date of the last run, connection string and id, counted
    // from 0.
    const auto text = [&](int row, int column) {
        return model->index(row, column).data().toString();
    };
    // Sorted by date the rows come from 2015, 2014, 2013 and 2012, that is "Зарплата",
    // "Бухгалтерия", "Склад" and "Старая", whatever their generation.
    EXPECT_EQ(text(0, 0), "Зарплата");
    EXPECT_EQ(text(0, 1), "82");
    EXPECT_EQ(text(1, 0), "Бухгалтерия"); // once, although a favorite
    EXPECT_EQ(text(1, 2), "14.12.2014 09:05:03");
    EXPECT_EQ(text(1, 3), "Srvr=\"s\";Ref=\"acc\";");
    EXPECT_EQ(text(1, 4), kAcc);
    EXPECT_EQ(text(3, 1), "81");
    EXPECT_EQ(model->index(3, 0).data(HistoryModel::ImageRole).toInt(), 1);
    EXPECT_EQ(model->index(0, 0).data(HistoryModel::ImageRole).toInt(), 0);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Информационная база");
    QTableView* view = history->ListViewHistory();
    // The connection string and the id are hidden from the user but stay in the model, where code
    // can still read them for a row.
    EXPECT_TRUE(view->isColumnHidden(3));
    EXPECT_TRUE(view->isColumnHidden(4));
    EXPECT_EQ(view->columnWidth(0), 250);
    // 80 pixels, or wider where the style's font needs it for the whole caption "Платформа".
    EXPECT_EQ(view->columnWidth(1), std::max(80, view->horizontalHeader()->sectionSizeHint(1)));
    EXPECT_EQ(view->columnWidth(2), 150);
    QString id;
    int generation = 0;
    // No row was chosen by hand, so the list must have selected the newest one itself.
    ASSERT_TRUE(history->selectedEntry(&id, &generation));
    EXPECT_EQ(id, kPay);
    EXPECT_EQ(generation, 82);

    // Bold: the five newest rows.
    std::vector<favorites::HistoryRow> rows;
    // The dates run from 7 January at index 0 down to 1 January at index 6, so the rows are
    // already in the order in which the history shows them.
    for (int i = 0; i < 7; ++i)
        rows.push_back(
            {"База " + QString::number(i), 83, at(2020, 1, 7 - i, 0, 0, 0), "Srvr=x;", "id"});
    // Sets the rows directly, without trees or files, since seven rows are needed to see the bold
    // ones stop. Indexes 0 to 4 are bold, 5 and 6 are not.
    history->model()->setRows(rows);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(model->index(i, 2).data(HistoryModel::BoldRole).toBool(), i <= 4) << i;
}

TEST_F(FavoritesWindowTest, F2OnTheHistoryFindsTheInfobaseInItsTreeAndRefreshRebuilds) {
    store(81, kOld, "LastRunDate", catalogue::FormatLastRunDate(at(2012, 3, 4, 5, 6, 7)));
    fillAll();
    form->PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    gui::HistoryList* history = form->historyList();
    ASSERT_EQ(history->rowCount(), 1);

    // A start stamped meanwhile shows after "Обновить".
    store(83, kStock, "LastRunDate", catalogue::FormatLastRunDate(at(2016, 1, 1, 0, 0, 1)));
    form->infobaseTrees()->TreeFill(83);
    EXPECT_EQ(history->rowCount(), 1); // the list does not follow the trees by itself
    // Rebuilds the list from the trees. The fill of 83 had to come first, as the new date reaches
    // the history through the tree.
    history->ToolButRefresh()->click();
    ASSERT_EQ(history->rowCount(), 2);

    // Row 1 is "Старая": its run in 2012 is older than the one in 2016, which now stands in row 0.
    history->selectRow(1);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // The event goes straight to the view and is handled before the call returns, so the list
    // needs no focus and the tab can be checked at once.
    QApplication::sendEvent(history->ListViewHistory(), &f2);
    EXPECT_EQ(form->PageControl1()->currentIndex(), TFormMain::Tab81);
    ASSERT_NE(page(81)->selectedNode(), nullptr);
    EXPECT_EQ(page(81)->selectedNode()->record->DBID, kOld);

    EXPECT_EQ(history->ActionFindTreeNode()->text(), "Найти ИБ (F2)");
    EXPECT_EQ(history->ToolButRefresh()->text(), "Обновить");
}

TEST_F(FavoritesWindowTest, HistoryRowsCanBeNarrowedByAPredicate) {
    // Both infobases get the same time, so sorting by date does not settle which comes first. The
    // test therefore reads the caption of row 0 before it picks the row to select.
    for (const QString& id : {kAcc, kStock})
        store(83, id, "LastRunDate", catalogue::FormatLastRunDate(at(2016, 1, 1, 0, 0, 1)));
    fillAll();
    gui::HistoryList* history = form->historyList();
    history->UpdateHistory();
    ASSERT_EQ(history->rowCount(), 2);
    // The selected row is narrowed away: the selection moves to the first row shown.
    history->selectRow(history->model()->index(0, 0).data().toString() == "Склад" ? 1 : 0);
    // The predicate gets three strings for a row and here looks only at the caption. It has to
    // hide the selected "Бухгалтерия" and keep "Склад".
    history->setRowFilter([](const QString& caption, const QString&, const QString&) {
        return caption.startsWith("Склад");
    });
    EXPECT_EQ(history->ListViewHistory()->model()->rowCount(), 1);
    QString id;
    int generation = 0;
    ASSERT_TRUE(history->selectedEntry(&id, &generation));
    EXPECT_EQ(id, kStock);
    // An empty function takes the filter off, and both rows return without another update of the
    // history.
    history->setRowFilter({});
    EXPECT_EQ(history->ListViewHistory()->model()->rowCount(), 2);
}

// Adds a fake platform to the fixture. Its fields are initialised before SetUp runs, so the
// starter is already installed when the main window is created.
class QuickLaunchStartTest : public FavoritesWindowTest {
protected:
    // Uses the sandbox of the base class, which is complete by the time the fields of this class
    // are built.
    FakePlatform fake{box.platformRoot(), box.path("fake.log")};
    QString starter = fake.install("1cv8/common/1cestart");
};

TEST_F(QuickLaunchStartTest, ATrayEntryStartsItsFavoriteAndShiftCtrlStartsDesigner) {
    store(83, kStock, "Favorites", "1");
    store(83, kStock, "FavoritesName", "Мой склад");
    fillAll();
    // Starts from another tab on purpose, so that the switch to 8.3 below can only come from the
    // click.
    form->PageControl1()->setCurrentIndex(TFormMain::Tab82);
    QAction* entry = trayItem("V83N0");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "[83] Мой склад");

    // The second argument stands for Shift and Ctrl held down, which makes the mode "Config"
    // instead of "Enterprise".
    form->favoritesGroup()->PopupMenuTrayItemsClick(entry, true);
    EXPECT_EQ(form->PageControl1()->currentIndex(), TFormMain::Tab83);
    EXPECT_EQ(page(83)->selectedNode(), favoritesGroup(83)->children[0].get());
    // The starter runs as a process of its own, so the test waits for its record instead of
    // reading it at once.
    QVector<velmora::test::FakeRun> runs = fake.waitForRuns(1);
    // Checked before the first run is indexed. On failure the recorded messages are printed, as
    // they may tell why nothing started.
    ASSERT_EQ(runs.size(), 1) << sink.shown.join('\n').toStdString();
    EXPECT_EQ(runs[0].argv,
              QStringList({starter, "Config", "/IBConnectionString", "Srvr=\"s\";Ref=\"stock\";"}));

    // A click without both keys (as the menu sends it here) starts 1C:Enterprise, and the start
    // counts for the history at once, on the infobase's own row.
    entry->trigger();
    // The count includes earlier runs, so 2 means the Designer start and this one.
    runs = fake.waitForRuns(2);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].argv.value(1), "Enterprise");
    form->historyList()->UpdateHistory();
    // One row, although the infobase also has an entry in the favorites group.
    ASSERT_EQ(form->historyList()->rowCount(), 1);
    EXPECT_EQ(form->historyList()->model()->index(0, 0).data().toString(), "Склад");

    // An entry whose position has no node in the tree goes into an error report; nothing starts.
    form->trayQuickLaunch()->InsertPopupMenuTrayItems("V83N40", "[83] нет", 83, false);
    // The name asks for index 40 in a tree with a single favorite, so no node can be found for it.
    form->favoritesGroup()->PopupMenuTrayItemsClick(trayItem("V83N40"), false);
    EXPECT_EQ(fake.runs().size(), 2);
    EXPECT_TRUE(sink.shown.isEmpty());
    const QStringList reports = QDir(box.path("app/Error")).entryList(QDir::Files);
    // Exactly one file shows that the two successful starts left no report.
    ASSERT_EQ(reports.size(), 1);
    const QString report = QString::fromUtf8(box.readFile("app/Error/" + reports[0]));
    EXPECT_TRUE(report.contains("{3F5B02EA-ECCD-44B4-B684-6EB357A4A7FB}")) << report.toStdString();
    EXPECT_TRUE(report.contains("Ошибка запуска приложения !"));
}

TEST_F(FavoritesWindowTest, TheThirdFavoriteOf82SelectsTheNodeAtPositionThree) {
    CatalogueBuilder builder;
    // The ids are the lower-case letters and the captions their capitals, which keeps the two
    // apart in the checks.
    for (const char* id : {"a", "b", "c"})
        builder.infobase(QString(id).toUpper(), id).server("s", id).line("Version", "8.2");
    builder.write(box, Generation::V82);
    for (const char* id : {"a", "b", "c"})
        store(82, id, "Favorites", "1");
    fillAll();
    // Names count from 0 and tree positions count the favorites group first. V82N2 is index 2
    // among the favorites, and with the group at position 0 its node is at position 3.
    QAction* third = trayItem("V82N2");
    ASSERT_NE(third, nullptr);
    // No 8.2 platform is installed: the start fails after the selection.
    form->favoritesGroup()->PopupMenuTrayItemsClick(third, false);
    EXPECT_EQ(form->PageControl1()->currentIndex(), TFormMain::Tab82);
    EXPECT_EQ(page(82)->selectedPosition(), 3);
    EXPECT_EQ(page(82)->selectedNode()->record->DBID, "c");
}

} // namespace

TEST_F(FavoritesWindowTest, F8OnTheHistoryActsOnTheRowsInfobaseInItsOwnTreeOnScreen) {
    store(81, kOld, "LastRunDate", catalogue::FormatLastRunDate(at(2012, 3, 4, 5, 6, 7)));
    store(83, kStock, "LastRunDate", catalogue::FormatLastRunDate(at(2016, 1, 1, 0, 0, 1)));
    fillAll();
    // A missing file is treated as empty contents, here and in the comparison at the end, so the
    // check works whether or not the fill created the file.
    const QByteArray untouched82 =
        QFile::exists(settingsFile(82)) ? box.readFile(settingsFile(82)) : QByteArray();
    form->PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    gui::HistoryList* history = form->historyList();
    history->UpdateHistory();
    // Looks the row up by id instead of trusting the sort order. If no row matches, the value
    // stays -1 and the ASSERT stops the test before a selection is made.
    int oldRow = -1;
    for (int row = 0; row < history->rowCount(); ++row)
        if (history->model()->index(row, gui::HistoryModel::IdColumn).data().toString() == kOld)
            oldRow = row;
    ASSERT_GE(oldRow, 0);
    history->selectRow(oldRow);

    // With the history tab in front, the action takes its infobase from the selected history row
    // and not from the tree that was last on screen.
    form->favoritesGroup()->ActionAddFavorite()->trigger(); // F8
    EXPECT_EQ(form->PageControl1()->currentIndex(), TFormMain::Tab81) << "its own tree is shown";
    ASSERT_NE(page(81)->selectedNode(), nullptr);
    EXPECT_EQ(page(81)->selectedNode()->record->DBID, kOld);
    // The settings file of 81 is read anew from disk, so this proves that the favorite was saved
    // and not only shown.
    EXPECT_EQ(ini::IniFile(settingsFile(81)).readString(kOld, "Favorites"), "1");
    EXPECT_EQ(favoriteCaptions(81), QStringList{"Старая"});
    EXPECT_TRUE(favoriteCaptions(82).isEmpty()) << "the 8.2 tree, not on screen, is untouched";
    EXPECT_EQ(QFile::exists(settingsFile(82)) ? box.readFile(settingsFile(82)) : QByteArray(),
              untouched82);
    EXPECT_TRUE(sink.shown.isEmpty());
}

#include "core/catalogue/HistoryFilter.h"
#include "core/diag/EventLog.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/FilterField.h"
#include "gui/trees/FilterFieldController.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/ListFilterView.h"
#include "gui/trees/TreeFilterView.h"
#include "support/Sandbox.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using velmora::catalogue::TreeNode;
using velmora::gui::DataTreeModel;
using velmora::gui::FilterField;
using velmora::gui::InfobaseTreePage;
using velmora::gui::TFormMain;

namespace {

// The list of all three generations: two 8.3 infobases in groups and one at the top, one 8.2
// infobase (with a password in its connection string) and one 8.1 infobase.
QByteArray listBytes() {
    return "[Отдел]\nConnect=\nID=g1\nFolder=/\nVersion=8.3\n"
           "[Склад]\nConnect=\nID=g2\nFolder=/Отдел\nVersion=8.3\n"
           "[Бухгалтерия]\nConnect=Srvr=\"srv\";Ref=\"buh\";\nID=id-buh\nFolder=/Отдел\n"
           "Version=8.3\n"
           "[Ёлки склад]\nConnect=Srvr=\"srv\";Ref=\"elki\";\nID=id-elki\nFolder=/Отдел/Склад\n"
           "Version=8.3\n"
           "[Зарплата]\nConnect=Srvr=\"srv\";Ref=\"zup\";\nID=id-zup\nFolder=/\nVersion=8.3\n"
           "[Торговля]\nConnect=Srvr=\"srv\";Ref=\"ut\";Pwd=\"бух\";\nID=id-ut\nFolder=/\n"
           "Version=8.2\n"
           "[Старая бухгалтерия]\nConnect=File=\"/old/buh\";\nID=id-old\nFolder=/\n"
           "Version=8.1\n";
}

class InfobaseFilterWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.writeFile("~/.1C/1cestart/ibases.v8i", listBytes());
        box.writeFile("~/.1C/1cv81/ibases.v8i", listBytes()); // the 8.1 platform's own list
        form = std::make_unique<TFormMain>();
        form->resize(800, 600);
        form->show();
        for (int v : {81, 82, 83})
            form->infobaseTrees()->TreeFill(v);
        QApplication::processEvents(); // the filter reads each filled tree
        field = form->infobaseFilter()->EditFilter();
    }

    void TearDown() override {
        form.reset();
        // The window opened the event log in this sandbox: later tests must not write there.
        velmora::diag::InitLog(box.path("unused/"), false);
    }

    InfobaseTreePage* page(int v) { return form->infobaseTrees()->page(v); }
    QString tab(int index) { return form->PageControl1()->tabText(index); }

    // Captions shown in a tree, in tree order, nested ones after their parent.
    QStringList shown(int v) {
        QStringList out;
        const DataTreeModel* model = page(v)->model();
        const QTreeView* view = page(v)->treeView();
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                if (view->isRowHidden(row, parent))
                    continue;
                const QModelIndex index = model->index(row, 0, parent);
                out << index.data().toString();
                walk(index);
            }
        };
        walk({});
        return out;
    }

    QStringList expanded(int v) {
        QStringList out;
        const DataTreeModel* model = page(v)->model();
        page(v)->tree().forEach([&](const TreeNode& node) {
            if (page(v)->treeView()->isExpanded(model->indexOf(&node)))
                out << node.caption;
            return true;
        });
        return out;
    }

    void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(target, &press);
    }

    velmora::test::Sandbox box;
    std::unique_ptr<TFormMain> form;
    FilterField* field = nullptr;
};

TEST_F(InfobaseFilterWindowTest, FieldSitsAboveTheTabsAndDoesNothingWhileEmpty) {
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->objectName(), "EditFilter");
    EXPECT_TRUE(field->isVisible());
    EXPECT_LT(field->geometry().bottom(), form->PageControl1()->geometry().top());
    const QStringList before = shown(83);
    EXPECT_EQ(before, (QStringList{"[Избранное]", "Информационные базы (83)", "Зарплата", "Отдел",
                                   "Бухгалтерия", "Склад", "Ёлки склад"}));
    EXPECT_EQ(tab(TFormMain::Tab83), "1C:v8.3 (3)");
    field->setText("   ");
    EXPECT_EQ(shown(83), before);
    EXPECT_EQ(tab(TFormMain::Tab83), "1C:v8.3 (3)");
    EXPECT_FALSE(form->infobaseFilter()->active());
}

TEST_F(InfobaseFilterWindowTest, TypingNarrowsEveryTreeAndCountsInTheTabs) {
    field->setText("БУХ");
    // 8.3: the infobase with its group; 8.2: its password "buh" never matches; 8.1: by caption.
    EXPECT_EQ(shown(83), (QStringList{"Информационные базы (83)", "Отдел", "Бухгалтерия"}));
    EXPECT_EQ(shown(82), QStringList{});
    EXPECT_EQ(shown(81), (QStringList{"Информационные базы (81)", "Старая бухгалтерия"}));
    EXPECT_EQ(tab(TFormMain::Tab83), "1C:v8.3 (1 из 3)");
    EXPECT_EQ(tab(TFormMain::Tab82), "1C:v8.2 (0 из 1)");
    EXPECT_EQ(tab(TFormMain::Tab81), "1C:v8.1 (1 из 1)");
    // The history list is narrowed too; nothing has been started here, so it has no rows.
    EXPECT_EQ(tab(TFormMain::HistoryTab), "История (0 из 0)");
    // ё and е, a nested group opened to show the match.
    field->setText("елки");
    EXPECT_EQ(shown(83), (QStringList{"Информационные базы (83)", "Отдел", "Склад", "Ёлки склад"}));
    EXPECT_TRUE(expanded(83).contains("Склад"));
    // By connection string and by ID.
    field->setText("ref=\"zup");
    EXPECT_EQ(shown(83), (QStringList{"Информационные базы (83)", "Зарплата"}));
    field->setText("id-ut");
    EXPECT_EQ(shown(82), (QStringList{"Информационные базы (82)", "Торговля"}));
    EXPECT_EQ(tab(TFormMain::Tab83), "1C:v8.3 (0 из 3)");
}

TEST_F(InfobaseFilterWindowTest, EmptyingTheFieldGivesEverythingBackExactly) {
    const QStringList tabs = {tab(0), tab(1), tab(2), tab(3)};
    page(83)->treeView()->collapseAll();
    page(83)->treeView()->expand(page(83)->model()->index(1, 0)); // the list root only
    const QStringList before = shown(83);
    const QStringList openBefore = expanded(83);
    for (const char* text : {"с", "ск", "скл", "скла", "склад"})
        field->setText(QString::fromUtf8(text));
    EXPECT_EQ(shown(83), (QStringList{"Информационные базы (83)", "Отдел", "Склад", "Ёлки склад"}));
    EXPECT_NE(expanded(83), openBefore);
    field->clear();
    EXPECT_EQ((QStringList{tab(0), tab(1), tab(2), tab(3)}), tabs);
    EXPECT_EQ(shown(83), before);
    // The filter moved the selection to its match: it goes back to the node selected before
    // (the tree's first), and the tree is as it was.
    const TreeNode* selected = page(83)->selectedNode();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->caption, "[Избранное]");
    EXPECT_EQ(expanded(83), openBefore);
}

TEST_F(InfobaseFilterWindowTest, SelectionNeverStaysOnAHiddenNode) {
    page(83)->selectNode(page(83)->GetNodeByDataID("id-zup", true));
    field->setText("бух");
    const TreeNode* selected = page(83)->selectedNode();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->caption, "Бухгалтерия");
    field->setText("нет такой");
    EXPECT_EQ(page(83)->selectedNode(), nullptr);
}

TEST_F(InfobaseFilterWindowTest, RefillWhileFilteringIsNarrowedAgain) {
    field->setText("зарп");
    EXPECT_EQ(tab(TFormMain::Tab83), "1C:v8.3 (1 из 3)");
    box.writeFile("~/.1C/1cestart/ibases.v8i",
                  listBytes() + "[Зарплата 2]\nConnect=Srvr=\"s\";Ref=\"z2\";\nID=id-z2\n"
                                "Folder=/\nVersion=8.3\n");
    form->PageControl1()->setCurrentIndex(TFormMain::Tab83);
    form->infobaseTrees()->TreeRefresh();
    QApplication::processEvents();
    EXPECT_EQ(shown(83), (QStringList{"Информационные базы (83)", "Зарплата", "Зарплата 2"}));
    EXPECT_EQ(tab(TFormMain::Tab83), "1C:v8.3 (2 из 4)");
    field->clear();
    EXPECT_EQ(tab(TFormMain::Tab83), "1C:v8.3 (4)");
    EXPECT_EQ(shown(83).size(), 8);
}

TEST_F(InfobaseFilterWindowTest, CtrlFFocusesTheFieldAndEscEmptiesIt) {
    QAction* action = form->infobaseFilter()->ActionFilter();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(form->actions().contains(action));
    field->setText("бух");
    page(83)->treeView()->setFocus();
    action->trigger();
    EXPECT_EQ(form->focusWidget(), field);
    EXPECT_EQ(field->selectedText(), "бух");

    // Esc is the field's while it has text, ahead of any window shortcut.
    QKeyEvent overrideEsc(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(field, &overrideEsc);
    EXPECT_TRUE(overrideEsc.isAccepted());
    key(field, Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(tab(TFormMain::Tab83), "1C:v8.3 (3)");
    EXPECT_EQ(shown(83).size(), 7);
    // Esc in the empty field, Enter or the down arrow hand the keyboard to the list.
    for (int k : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Down)}) {
        form->PageControl1()->setCurrentIndex(TFormMain::Tab83);
        field->setFocus();
        key(field, k);
        EXPECT_EQ(form->focusWidget(), page(83)->treeView()) << k;
    }
    // On the settings page Ctrl+F does not reach for a field that is not shown.
    form->SButSettingClick();
    field->setText("бух");
    field->deselect();
    action->trigger();
    EXPECT_NE(form->focusWidget(), field);
    EXPECT_TRUE(field->selectedText().isEmpty());
}

TEST_F(InfobaseFilterWindowTest, HistoryListIsNarrowedAndCountedOnceInstalled) {
    // A stand-in history list: caption, generation, date, then the hidden connection and ID.
    QTreeWidget list;
    const QStringList rows[] = {{"Бухгалтерия", "83", "", R"(Srvr="srv";Ref="buh";)", "id-buh"},
                                {"Торговля", "82", "", R"(Srvr="srv";Pwd="бух";)", "id-ut"},
                                {"Старая бухгалтерия", "81", "", R"(File="/old";)", "id-old"}};
    for (const QStringList& row : rows)
        list.addTopLevelItem(new QTreeWidgetItem(row));
    auto* history = new velmora::gui::ListFilterView(
        [&] {
            std::vector<velmora::catalogue::HistoryFilterRow> out;
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = list.topLevelItem(i);
                out.push_back({item->text(0), item->text(3), item->text(4)});
            }
            return out;
        },
        [&](int row, bool on) { list.topLevelItem(row)->setHidden(!on); }, form.get());
    form->infobaseFilter()->setHistoryTarget(history);
    EXPECT_EQ(tab(TFormMain::HistoryTab), "История");

    field->setText("бух");
    EXPECT_FALSE(list.topLevelItem(0)->isHidden());
    EXPECT_TRUE(list.topLevelItem(1)->isHidden());
    EXPECT_FALSE(list.topLevelItem(2)->isHidden());
    EXPECT_EQ(tab(TFormMain::HistoryTab), "История (2 из 3)");

    // The list is rebuilt while filtering: it is read and narrowed again.
    list.clear();
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"Зарплата", "83", "", "", "id-zup"}));
    list.addTopLevelItem(new QTreeWidgetItem(rows[0]));
    history->reindex();
    EXPECT_TRUE(list.topLevelItem(0)->isHidden());
    EXPECT_FALSE(list.topLevelItem(1)->isHidden());
    EXPECT_EQ(tab(TFormMain::HistoryTab), "История (1 из 2)");

    field->clear();
    EXPECT_FALSE(list.topLevelItem(0)->isHidden());
    EXPECT_EQ(tab(TFormMain::HistoryTab), "История");
}

} // namespace

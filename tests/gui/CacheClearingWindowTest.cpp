// Cache clearing from the main window: the controls, the tree menu item, one infobase, a removed
// configuration, all infobases with the progress bar, and a refill in the middle of it.
#include "MainWindowFixture.h"
#include "core/cache/ClearCommands.h"
#include "core/catalogue/DataTree.h"
#include "core/diag/EventLog.h"
#include "core/settings/SettingsLocation.h"
#include "gui/cache/CacheClearingPanel.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/CatalogueBuilder.h"
#include "support/FixedRemovableProbe.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace velmora;
using gui::CacheClearingPanel;
using gui::InfobaseTreePage;

using velmora::test::waitFor;

namespace {

const QString kA = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kB = "bbbbbbbb-0000-0000-0000-000000000002";
// Has a cache folder but no catalogue entry, which makes it the removed configuration of these
// tests.
const QString kOrphan = "11111111-0000-0000-0000-00000000000e";

class CacheClearingWindow : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        data = box.path("~/.1cv8/1C/1cv8/");
        test::CatalogueBuilder()
            .lf()
            .infobase("Бухгалтерия", kA)
            .server("s", "a")
            .infobase("Склад", kB)
            .server("s", "b")
            .write(box, test::Generation::V83);
        test::writeDefaultIni(box, "[Default]\nv8version=0\nShowDelConfigs=1\n");
        // Two files per folder tell the modes apart: the soft mode takes cache.bin and leaves
        // user.pfl, the hard mode removes the whole folder.
        for (const QString& id : {kA, kB, kOrphan}) {
            box.writeFile("~/.1cv8/1C/1cv8/" + id + "/cache.bin", "x");
            box.writeFile("~/.1cv8/1C/1cv8/" + id + "/user.pfl", "x");
        }
        // Comes after the catalogue, the settings and the cache folders, so that the window finds
        // them all when it opens.
        ASSERT_NO_FATAL_FAILURE(openWindow());
        panel = form->cacheClearing();
        // Pauses this short keep the tests quick, yet leave room for a timer to look in while
        // clearing is under way.
        panel->setPauses(20, 20);
        // Collects every end of a clearing, so a test can tell that just one took place.
        QObject::connect(panel, &CacheClearingPanel::clearingFinished,
                         [this](cache::ClearResult r) { results << r; });
    }
    // Sorted names of files and folders. The list is empty for a missing folder too, so a removed
    // folder is checked with QFileInfo::exists instead.
    QStringList entries(const QString& id) const {
        QStringList e = QDir(data + id).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        e.sort();
        return e;
    }

    CacheClearingPanel* panel = nullptr;
    QString data;
    QVector<cache::ClearResult> results;
};

} // namespace

TEST_F(CacheClearingWindow, ControlsAndMenus) {
    QComboBox* mode = form->findChild<QComboBox*>("ComboClearMode");
    // The widget has to be found by its object name and be the same one the panel hands out.
    ASSERT_EQ(mode, panel->ComboClearMode());
    EXPECT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->itemText(0), "Мягкий режим");
    EXPECT_EQ(mode->itemText(1), "Жесткий режим");
    EXPECT_EQ(mode->currentIndex(), 0);
    // The blanks around the caption are part of the expected text.
    EXPECT_EQ(panel->SubButClearCache()->text(), " Очистить кэш  ");
    EXPECT_EQ(form->findChild<QPushButton*>("SubButClearCache"), panel->SubButClearCache());
    const QList<QAction*> items = panel->PopupMenuCLear()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Для текущий конфигурации");
    EXPECT_EQ(items[1]->text(), "Для всех конфигураций");
    EXPECT_TRUE(form->PopupMenuTree->actions().contains(panel->PopupMenuTree_ClearCache()));
    EXPECT_EQ(panel->PopupMenuTree_ClearCache()->text(), "Очистить кэш");
    EXPECT_TRUE(panel->ProgressBar1()->isHidden());
    // The button drops its menu down from its bottom-left corner (moved left only where the
    // screen ends).
    panel->SubButClearCacheClick();
    // The menu may open after the call has returned, so it gets up to two seconds to appear before
    // its position is read.
    ASSERT_TRUE(waitFor([&] { return panel->PopupMenuCLear()->isVisible(); }, 2000));
    const QPoint corner =
        panel->SubButClearCache()->mapToGlobal(QPoint(0, panel->SubButClearCache()->height()));
    EXPECT_EQ(panel->PopupMenuCLear()->pos().y(), corner.y());
    EXPECT_LE(panel->PopupMenuCLear()->pos().x(), corner.x());
    EXPECT_GE(panel->PopupMenuCLear()->geometry().right(), corner.x());
    panel->PopupMenuCLear()->hide();
    // On the history tab clearing is off.
    form->PageControl1()->setCurrentIndex(gui::TFormMain::HistoryTab);
    EXPECT_FALSE(panel->SubButClearCache()->isEnabled());
    EXPECT_FALSE(mode->isEnabled());
    form->PageControl1()->setCurrentIndex(gui::TFormMain::Tab83);
    EXPECT_TRUE(panel->SubButClearCache()->isEnabled());
}

TEST_F(CacheClearingWindow, TreeMenuItemClearsTheSelectedInfobaseInHardMode) {
    // Answers yes to the question. It is built after the window has been opened in SetUp, so it
    // receives what the panel asks.
    test::RecordingSink sink(true);
    select(kA);
    // Index 1 is the hard mode. The question has to name it, since it also takes user.pfl, which
    // the soft mode would leave.
    panel->ComboClearMode()->setCurrentIndex(1);
    panel->PopupMenuTree_ClearCache()->trigger();
    ASSERT_EQ(sink.asked.size(), 1);
    EXPECT_TRUE(sink.asked[0].endsWith("(Установлен жесткий режим очистки)"));
    EXPECT_FALSE(QFileInfo::exists(data + kA));
    EXPECT_TRUE(QFileInfo::exists(data + kB));
    // One entry, so the command ran once and reached its end.
    EXPECT_EQ(results, QVector<cache::ClearResult>({cache::ClearResult::Done}));
    const gui::ClearBalloon& balloon = panel->lastBalloon();
    EXPECT_EQ(balloon.title, "Бухгалтерия");
    EXPECT_EQ(balloon.text, "Удаление временных файлов конфигурации \r\nвыполнено успешно\r\n");
    const QRect tree = page->treeView()->geometry();
    EXPECT_EQ(balloon.globalPoint,
              page->treeView()->mapToGlobal(
                  QPoint(tree.left() + tree.width() + 55, tree.top() + tree.height() / 2 + 45)));
    EXPECT_NE(page->GetNodeByDataID(kA, false), nullptr); // the tree stays as it was
}

TEST_F(CacheClearingWindow, ARemovedConfigurationLeavesTheTree) {
    test::RecordingSink sink(true);
    select(kOrphan);
    panel->PopupMenuCLear_ForCurIB()->trigger();
    EXPECT_FALSE(QFileInfo::exists(data + kOrphan));
    // The node goes together with its folder, unlike that of a listed infobase, which stays in the
    // tree after clearing.
    EXPECT_EQ(page->GetNodeByDataID(kOrphan, false), nullptr);
    // The selected node was the one removed, so another has to be selected in its place.
    EXPECT_NE(page->selectedNode(), nullptr);
    EXPECT_EQ(panel->lastBalloon().text,
              "Очистка временных файлов удаленной \r\n конфигурации завершена\r\n");
}

TEST_F(CacheClearingWindow, AllInfobasesWithTheProgressBarAndCommandsOff) {
    test::RecordingSink sink(true);
    select(kB);
    InfobaseTreePage* page82 = form->infobaseTrees()->page(82);
    // Puts the 8.2 tree on a known position, so the last check can tell whether clearing moved it.
    page82->selectPosition(2);
    // Each default is the opposite of what is expected below, so the checks fail if the timer
    // never fires.
    struct Seen {
        bool busy = false, button = true, treeItem = true, refresh = true, progress = false;
    } seen;
    // The command below returns only when clearing has ended, but events are handled during its
    // pauses. A timer set beforehand is therefore what sees the state in between.
    QTimer::singleShot(10, [&] {
        seen = {panel->busy(), panel->SubButClearCache()->isEnabled(),
                panel->PopupMenuTree_ClearCache()->isEnabled(),
                form->infobaseTrees()->v8Refresh()->isEnabled(),
                panel->ProgressBar1()->isVisible()};
        // A second command started now is not run.
        panel->ClearCacheForAllConfigs();
    });
    panel->PopupMenuCLear_ForAllIB()->trigger();
    EXPECT_TRUE(seen.busy);
    EXPECT_FALSE(seen.button);
    EXPECT_FALSE(seen.treeItem);
    EXPECT_FALSE(seen.refresh);
    EXPECT_TRUE(seen.progress);
    // Only one question and one result: the command started from the timer neither asked nor ran.
    EXPECT_EQ(sink.asked, QStringList({"Удалить временные файлы для всех конфигураций?"}));
    EXPECT_EQ(results, QVector<cache::ClearResult>({cache::ClearResult::Done}));
    // The mode box still stands on soft, so listed infobases keep user.pfl. The removed
    // configuration loses its whole folder even in this mode.
    EXPECT_EQ(entries(kA), QStringList({"user.pfl"}));
    EXPECT_EQ(entries(kB), QStringList({"user.pfl"}));
    EXPECT_FALSE(QFileInfo::exists(data + kOrphan));
    EXPECT_TRUE(panel->ProgressBar1()->isHidden());
    EXPECT_TRUE(panel->SubButClearCache()->isEnabled());
    EXPECT_TRUE(form->infobaseTrees()->v8Refresh()->isEnabled());
    // An ASSERT, because the next check reads the record through this node.
    ASSERT_NE(page->selectedNode(), nullptr);
    EXPECT_EQ(page->selectedNode()->record->DBID, kB); // the selection is back
    EXPECT_EQ(panel->lastBalloon().title, "[Избранное]");
    EXPECT_EQ(panel->lastBalloon().text,
              "Очистка временных файлов всех конфигураций \r\nвыполнена\r\n");
    EXPECT_TRUE(page->treeView()->updatesEnabled()); // repainting is back
    EXPECT_EQ(page82->selectedPosition(), 2);        // the 8.2 tree was not touched
}

TEST_F(CacheClearingWindow, ARefillDuringThePausesStopsClearingSafely) {
    test::RecordingSink sink(true);
    // With pauses of 300 ms the refill at 100 ms falls in the middle of the clearing and not after
    // it.
    panel->setPauses(300, 300);
    // A refill replaces the tree the clearing is working through, so the clearing has to notice
    // this and stop instead of going on with the old nodes.
    QTimer::singleShot(100, [&] { form->infobaseTrees()->TreeRefresh(); });
    panel->ClearCacheForAllConfigs();
    // The end is still reported, once and as interrupted, and the bar and the busy state are reset
    // just as after a full run.
    EXPECT_EQ(results, QVector<cache::ClearResult>({cache::ClearResult::Interrupted}));
    EXPECT_TRUE(panel->ProgressBar1()->isHidden());
    EXPECT_FALSE(panel->busy());
    EXPECT_TRUE(QFileInfo::exists(data + kOrphan));            // stopped before its removal
    EXPECT_NE(page->GetNodeByDataID(kOrphan, false), nullptr); // the new tree shows it
}

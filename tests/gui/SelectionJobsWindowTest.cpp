// Several infobases selected in a tree: Ctrl+A takes the current node's group, and the clearing
// and saving commands become jobs in the panel below the trees, one question for all, while one
// selected infobase keeps the commands as they were.
#include "MainWindowFixture.h"
#include "core/catalogue/DataTree.h"
#include "core/jobs/JobQueue.h"
#include "gui/backup/ServiceActions.h"
#include "gui/cache/CacheClearingPanel.h"
#include "gui/jobs/JobsModel.h"
#include "gui/jobs/JobsPanel.h"
#include "gui/settings/SettingsPage.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/InfobaseTreePage.h"
#include "support/CatalogueBuilder.h"
#include "support/RecordingSink.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace velmora;
using velmora::test::waitFor;

namespace {

const QString kA = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kB = "bbbbbbbb-0000-0000-0000-000000000002";
const QString kC = "cccccccc-0000-0000-0000-000000000003";
const QString kD = "dddddddd-0000-0000-0000-000000000004";

// Sets up four infobases: kA stands outside the group, while kB, kC and kD share it. A group
// selection therefore holds three, and kA shows that nothing outside it was touched. kA and kB are
// file infobases with a database file on disk; kC and kD are server ones, which the saving test
// needs for its failing job.
class SelectionJobsWindow : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        for (const QString& name : {"Бухгалтерия", "Склад"}) {
            box.makeDir("bases/" + name);
            box.writeFile("bases/" + name + "/1Cv8.1CD", QByteArray(20000, 'x'));
        }
        test::CatalogueBuilder()
            .lf()
            .group("Отдел", "g")
            .infobase("Бухгалтерия", kA)
            .file(box.path("bases/Бухгалтерия"))
            .infobase("Склад", kB)
            .file(box.path("bases/Склад"))
            .folder("/Отдел")
            .infobase("Зарплата", kC)
            .server("s", "c")
            .folder("/Отдел")
            .infobase("Кадры", kD)
            .server("s", "d")
            .folder("/Отдел")
            .write(box, test::Generation::V83);
        // The files lie in a folder named after the infobase ID, so the fate of each infobase's
        // cache can be checked separately.
        for (const QString& id : {kA, kB, kC, kD}) {
            box.writeFile("~/.1cv8/1C/1cv8/" + id + "/cache.bin", "x");
            box.writeFile("~/.1cv8/1C/1cv8/" + id + "/user.pfl", "x");
        }
        // The window opens last, over a finished catalogue. A fatal failure inside openWindow()
        // returns from that function alone; the macro makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(openWindow());
    }
    QStringList selectedIds() const {
        QStringList ids;
        // Keeps the order selectedInfobases() gives, which is expected to be tree order and not
        // the order of selecting: kB selected first and kC added later still reads kC, kB.
        for (const catalogue::TreeNode* node : page->selectedInfobases())
            ids << node->record->DBID;
        return ids;
    }
    void addToSelection(const QString& id) {
        catalogue::TreeNode* node = page->GetNodeByDataID(id, true);
        ASSERT_NE(node, nullptr);
        // Select without Clear keeps the earlier selection and adds the whole row; the added node
        // also becomes the current one.
        page->treeView()->selectionModel()->setCurrentIndex(
            page->model()->indexOf(node), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void pressCtrlA() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        // sendEvent() delivers the key directly to the tree and returns after it is handled, so
        // the selection can be read straight away.
        QApplication::sendEvent(page->treeView(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(page->treeView(), &release);
    }
    bool cacheCleared(const QString& id) const {
        // A file that never existed would count as cleared too, so this relies on SetUp having
        // written cache.bin for the ID.
        return !QFileInfo::exists(box.path("~/.1cv8/1C/1cv8/" + id + "/cache.bin"));
    }
};

} // namespace

TEST_F(SelectionJobsWindow, CtrlAInATreeSelectsTheCurrentGroupOnly) {
    select(kC);
    page->treeView()->setFocus();
    pressCtrlA();
    // In tree order: the names are sorted.
    EXPECT_EQ(selectedIds(), QStringList({kC, kD, kB}));
    // The current node stays the one the single-infobase commands act on.
    EXPECT_EQ(page->selectedNode()->record->DBID, kC);
}

TEST_F(SelectionJobsWindow, ClearingSeveralAsksOnceAndQueuesAJobForEach) {
    test::RecordingSink sink(true);
    select(kC);
    pressCtrlA();
    ASSERT_EQ(selectedIds().size(), 3);
    form->cacheClearing()->PopupMenuTree_ClearCache()->trigger();

    // One question covers the three infobases. The size is asserted first because asked[0] is read
    // next.
    ASSERT_EQ(sink.asked.size(), 1);
    EXPECT_TRUE(sink.asked[0].contains("выбрано информационных баз: 3") &&
                sink.asked[0].contains("будут удалены"))
        << sink.asked[0].toStdString();
    jobs::JobQueue* queue = form->jobQueue();
    ASSERT_EQ(queue->count(), 3);
    EXPECT_TRUE(form->jobsPanel()->isVisible());
    // Jobs may still be running when trigger() returns, so their states and the files are looked
    // at after the queue is idle. Ended jobs stay in the queue and can be read at 0 to 2.
    ASSERT_TRUE(waitFor([&] { return !queue->busy(); }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(queue->at(i).state, jobs::JobState::Succeeded)
            << queue->at(i).outcome.text.toStdString();
    EXPECT_TRUE(cacheCleared(kB) && cacheCleared(kC) && cacheCleared(kD));
    EXPECT_FALSE(cacheCleared(kA));
    EXPECT_EQ(form->jobsPanel()->model()->data(
                  form->jobsPanel()->model()->index(0, gui::JobsModel::State), Qt::DisplayRole),
              "Готово");
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.shown.join('|').toStdString();
}

TEST_F(SelectionJobsWindow, SavingSeveralGoesIntoTheBackupFolderAndSaysWhyAServerOneWasNot) {
    test::RecordingSink sink(true);
    const QString dest = box.makeDir("backups");
    form->settingsPageWidget()->EditBackupPath->setText(dest);
    select(kB);
    addToSelection(kC);
    // The order matters below: jobs follow it, so job 0 is the server infobase kC and job 1 the
    // file infobase kB. The failure of job 0 must not keep job 1 from succeeding.
    ASSERT_EQ(selectedIds(), QStringList({kC, kB}));
    form->serviceActions()->SaveZIP();

    ASSERT_EQ(sink.asked.size(), 1);
    EXPECT_EQ(form->serviceActions()->FormSave(), nullptr); // no runner window for several
    jobs::JobQueue* queue = form->jobQueue();
    ASSERT_EQ(queue->count(), 2);
    ASSERT_TRUE(waitFor([&] { return !queue->busy(); }, 20000));
    EXPECT_EQ(queue->at(1).state, jobs::JobState::Succeeded)
        << queue->at(1).outcome.text.toStdString();
    // Compared as QDir, so a different spelling of the same folder, such as a trailing slash,
    // makes no difference.
    EXPECT_EQ(QDir(queue->at(1).outcome.folder), QDir(dest));
    EXPECT_EQ(QDir(dest).entryList({"*" + kB + "*.zip"}, QDir::Files).size(), 1);
    EXPECT_EQ(queue->at(0).state, jobs::JobState::Failed);
    EXPECT_TRUE(queue->at(0).outcome.text.contains("не файловая база"));

    // "Прервать" is for a running queue only; "Очистить" drops the ended rows.
    auto* clear = form->jobsPanel()->findChild<QPushButton*>("JobsClear");
    auto* cancel = form->jobsPanel()->findChild<QPushButton*>("JobsCancel");
    EXPECT_FALSE(cancel->isEnabled());
    ASSERT_TRUE(clear->isEnabled());
    clear->click();
    EXPECT_EQ(queue->count(), 0);
}

TEST_F(SelectionJobsWindow, OneSelectedInfobaseKeepsTheSingleCommand) {
    test::RecordingSink sink(true);
    select(kB);
    form->cacheClearing()->PopupMenuTree_ClearCache()->trigger();
    ASSERT_EQ(sink.asked.size(), 1);
    EXPECT_TRUE(sink.asked[0].startsWith("Будут удалены временные файлы конфигурации \"Склад\""));
    // A single infobase bypasses the queue: the question names it instead of giving a count, the
    // panel stays hidden, and the cache is already gone when trigger() returns, so there is
    // nothing to wait for.
    EXPECT_EQ(form->jobQueue()->count(), 0);
    EXPECT_TRUE(form->jobsPanel()->isHidden());
    EXPECT_TRUE(cacheCleared(kB));
}

/*
 * Checks that the trees the main window shows after starting match the list files on disk. Setup
 * writes one list for 8.3 and one for 8.1; a test then builds the window, waits until the trees
 * report themselves filled and turns them into text lines to compare or search. The lists have to
 * exist before the window is built; one test rewrites a list on purpose between building and
 * showing.
 */
#include "MainWindowFixture.h"

#include "core/catalogue/DataTree.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/CatalogueBuilder.h"
#include "support/WaitFor.h"

#include <QStringList>

using namespace velmora;
using velmora::catalogue::TreeNode;
using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::waitFor;

namespace {

const QString kAcc = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kStock = "bbbbbbbb-0000-0000-0000-000000000002";
const QString kPay = "cccccccc-0000-0000-0000-000000000003";
const QString kOld = "dddddddd-0000-0000-0000-000000000004";

// Every node of a tree as the user sees it, in tree order.
QStringList shown(const catalogue::DataTree& tree) {
    // Leading blanks give the node's level, so two lists are equal only if nesting, order,
    // captions, pictures, bold marks and IDs all agree. A node without a record ends with an empty
    // ID.
    QStringList lines;
    tree.forEach([&](const TreeNode& node) {
        lines << QString("%1%2 p%3 b%4 %5")
                     .arg(QString(node.level(), ' '), node.caption)
                     .arg(node.picture)
                     .arg(node.bold)
                     .arg(node.record ? node.record->DBID : QString());
        return true;
    });
    return lines;
}

class MainWindowStartFillTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        CatalogueBuilder()
            .group("Отдел", "g")
            .infobase("Бухгалтерия", kAcc)
            .server("s", "acc")
            .folder("/Отдел")
            .line("Version", "8.3")
            .setting("Version", "3.0.1")
            .setting("Favorites", "1")
            .infobase("Склад", kStock)
            .file(box.makeDir("bases/stock"))
            .line("Version", "8.3")
            .infobase("Зарплата", kPay)
            .server("s", "pay")
            .line("Version", "8.2")
            .write(box, Generation::V83);
        CatalogueBuilder()
            .infobase("Старая", kOld)
            .server("s", "old")
            .line("Version", "8.1")
            .write(box, Generation::V81);
    }
};

} // namespace

// The trees of the start are read while the window is being built; each must be the tree a
// refresh reads from the same files.
TEST_F(MainWindowStartFillTest, EveryTreeOfTheStartIsTheOneARefreshReads) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // openWindow() waits for the 8.3 tree alone, so the other two are awaited here before they are
    // read.
    ASSERT_TRUE(waitFor([&] { return form->treeFilled(82) && form->treeFilled(81); }));
    for (int v8Version : {83, 82, 81}) {
        gui::InfobaseTreePage* target = form->infobaseTrees()->page(v8Version);
        // Taken as text before TreeFill() reads the files into the same tree again; the copy keeps
        // the state of the start.
        const QStringList atStart = shown(target->tree());
        ASSERT_TRUE(target->TreeFill(form->infobaseTrees()->currentSettings()).isEmpty());
        EXPECT_EQ(atStart, shown(target->tree())) << v8Version;
    }
    const QString tree83 = shown(form->infobaseTrees()->page(83)->tree()).join('\n');
    EXPECT_TRUE(tree83.contains("Бухгалтерия [3.0.1]")) << tree83.toStdString();
    EXPECT_TRUE(tree83.contains("Склад")) << tree83.toStdString();
    EXPECT_TRUE(shown(form->infobaseTrees()->page(81)->tree()).join('\n').contains("Старая"));
}

// A list rewritten after the window was built and before it is shown is shown as rewritten,
// even when the new list has the same size.
TEST_F(MainWindowStartFillTest, AListRewrittenBeforeTheShowIsShownAsRewritten) {
    // Built directly, because openWindow() would show the window before the list could be
    // rewritten.
    form = std::make_unique<gui::TFormMain>();
    QByteArray list = box.readFile("~/.1C/1cestart/ibases.v8i");
    ASSERT_TRUE(list.contains(QString("Склад").toUtf8()));
    // Both names are five Cyrillic letters, ten bytes in UTF-8, so comparing file sizes alone
    // would miss the change.
    list.replace(QString("Склад").toUtf8(), QString("Склеп").toUtf8()); // the same size
    box.writeFile("~/.1C/1cestart/ibases.v8i", list);
    form->show();
    ASSERT_TRUE(waitFor([&] { return form->treeFilled(83); }));
    const QString tree83 = shown(form->infobaseTrees()->page(83)->tree()).join('\n');
    EXPECT_FALSE(tree83.contains("Склад")) << tree83.toStdString();
    EXPECT_TRUE(tree83.contains("Склеп")) << tree83.toStdString();
}

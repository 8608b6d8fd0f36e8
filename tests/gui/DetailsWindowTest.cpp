// The details of the selected infobase and the small commands of the trees in the real window:
// every kind of node with its texts and enable rules, copying, the folder links, saving a copy
// of the list file and the platform's own list editor.
#include "MainWindowFixture.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/LastRunDate.h"
#include "core/diag/EventLog.h"
#include "core/favorites/Favorites.h"
#include "core/ini/IniFile.h"
#include "core/launch/LaunchSession.h"
#include "core/settings/SettingsLocation.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/settings/SettingsPage.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/DetailsBar.h"
#include "gui/trees/FavoritesGroup.h"
#include "gui/trees/HistoryList.h"
#include "gui/trees/HistoryModel.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/widgets/LinkLabel.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/FixedRemovableProbe.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"
#include "support/ShownText.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

// Readable QStrings in failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace velmora;
using gui::InfobaseTreePage;
using gui::TFormMain;
using velmora::test::waitFor;

// Records the folders the window hands to the desktop.
class OpenedFolders : public QObject {
    Q_OBJECT
public:
    // Registers this object for the "file" scheme in the whole process, so
    // QDesktopServices::openUrl() on a folder calls open() here and no file manager starts. The
    // slot is found by its name, which is why the class needs Q_OBJECT and the moc include at the
    // end. Keep one instance alive at a time, since a second would take the scheme over.
    OpenedFolders() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // Gives the scheme back to the desktop, so the recording ends with the test that declared the
    // object.
    ~OpenedFolders() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList opened;
public slots:
    // Keeps local paths in the order of the calls, repeats included, so a test can tell one
    // opening from two.
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

namespace {

// The first three IDs are written to the list file in SetUp(). kOrphan never is: it has just a
// cache folder, which is how a removed configuration comes about here.
const QString kFile = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kServer = "bbbbbbbb-0000-0000-0000-000000000002";
const QString kNever = "cccccccc-0000-0000-0000-000000000003";
const QString kOrphan = "11111111-0000-0000-0000-00000000000e";
// The password is a word that occurs nowhere else in the data, so a search for it in a shown text
// finds a leak. Labels and messages must have ****** in its place, while the clipboard gets the
// string unchanged.
const QString kServerConnect = "Srvr=\"s\";Ref=\"b\";Usr=\"u\";Pwd=\"тайна\";";

class DetailsWindow : public test::MainWindowFixture {
protected:
    // Prepares the list, settings, caches and run stamps on disk before openWindow(), so the
    // window meets them at its start. Data changed later in a test needs an explicit refresh, as
    // the history test does with TreeFill() and UpdateHistory().
    void SetUp() override {
        MainWindowFixture::SetUp();
        base = box.makeDir("bases/Бухгалтерия");
        // 1536 bytes are 1.5 times 1024, which the size panel must show as "1,50 КБ". The
        // modification time of this file also serves as the last run of kFile, which gets no stamp
        // below.
        box.writeFile("bases/Бухгалтерия/1Cv8.1CD", QByteArray(1536, 'x'));
        test::CatalogueBuilder()
            .lf()
            .group("Отдел", "g")
            .infobase("Бухгалтерия", kFile)
            .file(base)
            .folder("/Отдел")
            .infobase("Склад", kServer)
            .connect(kServerConnect)
            .infobase("Новая", kNever)
            .server("s", "n")
            .write(box, test::Generation::V83);
        // The backup folder is only named here, not made: the test that saves the list checks that
        // its V8I subfolder does not exist before the first save.
        test::writeDefaultIni(box, "[Default]\nv8version=0\nShowDelConfigs=1\nBackupPath=" +
                                       box.path("backup").toUtf8() + "\n");
        // 2048 bytes give "2,00 КБ" for kFile and the 4096 below give "4,00 КБ" for kOrphan.
        // kServer and kNever have no cache folder and must show "0 байт".
        box.writeFile("~/.1cv8/1C/1cv8/" + kFile + "/cache.bin", QByteArray(2048, 'x'));
        box.writeFile("~/.1cv8/1C/1cv8/" + kOrphan + "/cache.bin", QByteArray(4096, 'x'));
        // One stamp covers three sources of the last-run text: kServer shows the stamp, kFile
        // falls back to the time of its database file, and kNever, with neither, shows "<не
        // запускалась>".
        ini::IniFile stamps(box.settingsFolder() + "ibases83.ini");
        stamps.writeString(
            kServer, "LastRunDate",
            catalogue::FormatLastRunDate(QDateTime(QDate(2014, 3, 15), QTime(9, 5, 7))));
        ASSERT_TRUE(stamps.save());

        // A fatal failure inside openWindow() would only return from that function. The macro ends
        // SetUp() too, before form and page are used.
        ASSERT_NO_FATAL_FAILURE(openWindow());
        // "Действия" is enabled by the selection like the launch actions.
        butActions = form->findChild<QWidget*>("ButActions");
        ASSERT_NE(butActions, nullptr);
        // The sizes arrive some time after the window opens. Without this wait the size panels
        // could be compared before their values are there.
        ASSERT_TRUE(waitFor([&] { return !page->sizesPending(); }));
    }
    QLabel* link() const { return form->details()->LabelFolderIB(); }
    QLabel* lastDate() const { return form->details()->LabelLastDate(); }
    QString panel(int i) const { return form->statusPanel(i)->text(); }
    // Looks the action up by object name and gives null for an unknown one. The callers use the
    // result unchecked, so a renamed menu item shows up as a crash in the test.
    QAction* cacheItem(const char* name) const {
        return form->infobaseTrees()->PopupMenuCache()->findChild<QAction*>(name);
    }

    QWidget* butActions = nullptr;
    QString base;
};

// Selects the node named in the case.
catalogue::TreeNode* nodeFor(InfobaseTreePage* page, const QString& key) {
    // The key takes several forms: "first" is the node at index 0, a leading bracket means a
    // search by caption, "group" and "orphan" stand for fixed nodes, and anything else is taken as
    // an ID. The bracket test has to come before the ID lookup at the end.
    if (key == "first")
        return page->tree().nodeAt(0);
    if (key.startsWith('['))
        return page->FindNodeByText(key, true);
    if (key == "group")
        return page->FindNodeByText("Отдел", true);
    if (key == "orphan")
        return catalogue::GetNodeByDataID(page->tree(), kOrphan);
    return page->GetNodeByDataID(key, true);
}

} // namespace

// Runs one table over seven nodes and compares the link, the last-run label, the panels and the
// launch commands after each selection. The link and the commands are separate states: removed
// configurations enable the commands although their link is disabled.
TEST_F(DetailsWindow, EachKindOfNodeShowsItsDetailsAndSetsTheCommands) {
    const QString choose = "Выберите конфигурацию";
    struct Case {
        QString node;
        QString link;
        bool linkEnabled;
        QString lastRun; // shown only when the link is enabled
        QStringList panels;
        // The expected state of the launch and cache commands, not whether the node is selected:
        // the first node and the group are selected as well, yet expect false.
        bool selected;
    };
    // Sizes use 1024 as the step and a decimal comma: 1536 bytes become "1,50 КБ". "N/A" is
    // expected where no database file can be measured, as for a group or a server infobase, while
    // removed configurations expect "0 байт".
    const Case cases[] = {
        {"first", choose, false, "", {choose, "", ""}, false},
        {"group", "", false, "", {"g", "Размер ИБ: N/A", "Размер кэш: 0 байт"}, false},
        {kFile,
         "File=\"" + base + "\";",
         true,
         "Последний запуск: " +
             QFileInfo(base + "/1Cv8.1CD").lastModified().toString("dd.MM.yyyy hh:mm:ss"),
         {kFile, "Размер ИБ: 1,50 КБ", "Размер кэш: 2,00 КБ"},
         true},
        {kServer,
         "Srvr=\"s\";Ref=\"b\";Usr=\"u\";Pwd=\"******\";",
         true,
         "Последний запуск: 15.03.2014 09:05:07",
         {kServer, "Размер ИБ: N/A", "Размер кэш: 0 байт"},
         true},
        {kNever,
         "Srvr=\"s\";Ref=\"n\";",
         true,
         "Последний запуск: <не запускалась>",
         {kNever, "Размер ИБ: N/A", "Размер кэш: 0 байт"},
         true},
        {"[Удаленные конфигурации]",
         "removed",
         false,
         "",
         {"0-0-0-0-0", "Размер ИБ: 0 байт", "Размер кэш: 0 байт"},
         true},
        {"orphan",
         "Конфигурация была удалена",
         false,
         "",
         {kOrphan, "Размер ИБ: 0 байт", "Размер кэш: 4,00 КБ"},
         true},
    };
    for (const Case& c : cases) {
        // The key goes into each failure message, since the same checks run for all rows.
        const std::string what = c.node.toStdString();
        // From a node of the other kind, so that every state is set, not left over.
        page->selectNode(nodeFor(page, c.selected ? "first" : kServer));
        // Looked up after the other selection has been made, and asserted, because a missing node
        // would make the remaining checks of the row meaningless.
        catalogue::TreeNode* node = nodeFor(page, c.node);
        ASSERT_NE(node, nullptr) << what;
        page->selectNode(node);

        EXPECT_EQ(link()->text(), c.link) << what;
        EXPECT_EQ(link()->isEnabled(), c.linkEnabled) << what;
        EXPECT_EQ(lastDate()->isEnabled(), c.linkEnabled) << what;
        EXPECT_EQ(lastDate()->isVisible(), c.linkEnabled) << what;
        if (c.linkEnabled) {
            EXPECT_EQ(lastDate()->text(), c.lastRun) << what;
        }
        // The fourth panel is left out, as it names the computer and does not depend on the node.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(panel(i), c.panels[i]) << what << " panel " << i;
        EXPECT_EQ(form->ActionEnterprise->isEnabled(), c.selected) << what;
        EXPECT_EQ(form->ActionConfig->isEnabled(), c.selected) << what;
        EXPECT_EQ(form->ToolButEnterp->isEnabled(), c.selected) << what;
        EXPECT_EQ(form->ToolButConfig->isEnabled(), c.selected) << what;
        EXPECT_EQ(butActions->isEnabled(), c.selected) << what;
        EXPECT_EQ(cacheItem("CacheRoaming1")->isEnabled(), c.selected) << what;
        EXPECT_EQ(cacheItem("CacheLocal1")->isEnabled(), c.selected) << what;
    }
}

// Panel 0 holds the ID of the selection on screen, so it serves as the probe for which tree the
// window is showing. Each page keeps a selection of its own, and a tab change must bring that one
// up.
TEST_F(DetailsWindow, TabsAndPagesShowTheirOwnTreesSelection) {
    select(kServer);
    EXPECT_EQ(panel(0), kServer);
    // The 8.2 tree reads the same list; its selection is still its first node.
    form->PageControl1()->setCurrentIndex(TFormMain::Tab82);
    EXPECT_EQ(panel(0), "Выберите конфигурацию");
    EXPECT_FALSE(form->ActionEnterprise->isEnabled());
    // A tree in the background changes nothing on the screen.
    InfobaseTreePage* page82 = form->infobaseTrees()->page(82);
    // The 8.3 tree is hidden at this point. The selection still takes effect in it and appears as
    // kFile once its tab is current again.
    page->selectNode(page->GetNodeByDataID(kFile, true));
    EXPECT_EQ(panel(0), "Выберите конфигурацию");
    page82->selectNode(page82->GetNodeByDataID(kNever, true));
    EXPECT_EQ(panel(0), kNever);
    form->PageControl1()->setCurrentIndex(TFormMain::Tab83);
    EXPECT_EQ(panel(0), kFile);
    EXPECT_TRUE(form->ActionEnterprise->isEnabled());

    // Back from the settings page, the status bar shows the selection again.
    form->SButSettingClick();
    // The settings page borrows the first panel for its title, so leaving the page has to restore
    // the ID and the size panel beside it.
    EXPECT_EQ(panel(0), "Параметры программы");
    form->BtnResturnClick();
    EXPECT_EQ(panel(0), kFile);
    EXPECT_EQ(panel(1), "Размер ИБ: 1,50 КБ");
}

TEST_F(DetailsWindow, ALongIdIsShortenedInTheFirstPanelAndWholeInItsTooltip) {
    // A narrow window is the precondition for the shortening below. The events are processed after
    // every resize or text change so that the layout has run before widths are read.
    form->resize(574, 588);
    QApplication::processEvents();
    auto* first = qobject_cast<gui::ElidedLabel*>(form->statusPanel(0));
    ASSERT_NE(first, nullptr);
    select(kServer);
    QApplication::processEvents();
    EXPECT_EQ(first->text(), kServer);
    // Panel 3 names the computer; with the two sizes beside it the ID has no room left.
    form->statusPanel(3)->setText("192.168.100.200 (buhgalteria-pc)");
    form->statusPanel(2)->setText("Размер кэш: 1023,99 МБ");
    QApplication::processEvents();
    // Asserted, because the tooltip checks make sense only when the text really is cut.
    ASSERT_TRUE(first->isElided()) << first->width();
    EXPECT_TRUE(first->shownText().endsWith("…"));
    // The tooltip is read after this event, since the label settles it when the tip is asked for.
    // The same event is sent again in the wide window, where the tip must have become empty.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), first->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(first, &help);
    EXPECT_EQ(test::shownToolTip(first->toolTip()), kServer);
    // The sizes stay whole; the computer's name gives way too.
    for (int i = 1; i < 3; ++i) {
        const QLabel* p = form->statusPanel(i);
        // The room inside the label is compared with the width of its full text: if it is smaller,
        // the text is cut on screen although text() still returns it whole.
        EXPECT_GE(p->contentsRect().width(), p->fontMetrics().horizontalAdvance(p->text()))
            << "panel " << i << " \"" << p->text().toStdString() << "\"";
    }
    // A wide window shows it whole, without a tooltip.
    form->resize(900, 588);
    QApplication::processEvents();
    EXPECT_FALSE(first->isElided());
    QApplication::sendEvent(first, &help);
    EXPECT_TRUE(first->toolTip().isEmpty());
}

TEST_F(DetailsWindow, CopyPathAndNameFromTheTreeOfTheActiveTab) {
    test::RecordingSink sink;
    QClipboard* clipboard = QApplication::clipboard();
    InfobaseTreePage* page82 = form->infobaseTrees()->page(82);
    // The 8.2 tree keeps kNever selected for the whole test, so the history rows of the table can
    // be told from the 8.3 tree, where kFile is selected.
    page82->selectNode(page82->GetNodeByDataID(kNever, true));
    struct Case {
        int tab;
        QString node;
        // A member pointer lets one table drive both copy commands on the real form.
        void (TFormMain::*command)();
        QString copied;
        bool done = true; // false: nothing copied, nothing shown
    };
    const Case cases[] = {
        {TFormMain::Tab83, kFile, &TFormMain::PopupMenuTree_BufCopyClick, base},
        {TFormMain::Tab83, kServer, &TFormMain::PopupMenuTree_BufCopyClick, kServerConnect},
        {TFormMain::Tab83, "first", &TFormMain::PopupMenuTree_BufCopyClick, "", false},
        // A group has a record: its path is its empty connection string.
        {TFormMain::Tab83, "group", &TFormMain::PopupMenuTree_BufCopyClick, ""},
        {TFormMain::Tab83, "[Удаленные конфигурации]", &TFormMain::PopupMenuTree_BufCopyClick, "",
         false}, // top level
        {TFormMain::Tab83, kServer, &TFormMain::PopupMenuTree_CopyNameClick, "Склад"},
        {TFormMain::Tab83, "group", &TFormMain::PopupMenuTree_CopyNameClick, "Отдел"},
        {TFormMain::Tab83, "first", &TFormMain::PopupMenuTree_CopyNameClick, "", false},
        // The history tab acts on the 8.2 tree.
        {TFormMain::HistoryTab, kFile, &TFormMain::PopupMenuTree_BufCopyClick,
         "Srvr=\"s\";Ref=\"n\";"},
        {TFormMain::HistoryTab, kFile, &TFormMain::PopupMenuTree_CopyNameClick, "Новая"},
    };
    for (const Case& c : cases) {
        const std::string what = c.node.toStdString() + " on tab " + std::to_string(c.tab);
        // The node is selected while the 8.3 tab is current, and the tab under test is opened
        // afterwards. For a history row this leaves kFile selected in the 8.3 tree, yet "Новая"
        // from the 8.2 tree must be copied.
        form->PageControl1()->setCurrentIndex(TFormMain::Tab83);
        page->selectNode(nodeFor(page, c.node));
        form->PageControl1()->setCurrentIndex(c.tab);
        // Starting from "old" makes an empty expectation meaningful: it holds only if the command
        // replaced or cleared the clipboard. This applies to the rows with done set to false as
        // well, where the text must also be empty afterwards.
        clipboard->setText("old");
        sink.shown.clear();
        (form.get()->*c.command)();
        EXPECT_EQ(clipboard->text(), c.copied) << what;
        if (!c.done) {
            EXPECT_TRUE(sink.shown.isEmpty()) << what;
            continue;
        }
        // Asserted, because the next check reads the first element.
        ASSERT_EQ(sink.shown.size(), 1) << what;
        // The message never shows a password; the clipboard has what was asked for.
        EXPECT_EQ(sink.shown[0],
                  "Скопировано в буфер обмена\r\n" + QString(c.copied).replace("тайна", "******"))
            << what;
    }
}

TEST_F(DetailsWindow, TreeMenuItemsAndTheirKeys) {
    const struct {
        const char* name;
        QString caption;
        QKeySequence key;
    } items[] = {
        {"PopupMenuTree_BufCopy", "Скопировать путь к ИБ в буфер обмена", Qt::Key_F11},
        {"PopupMenuTree_CopyName", "Скопировать наименование в буфер обмена",
         QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"PopupMenuTree_OpenDirIB", "Открыть каталог ИБ", QKeySequence(Qt::CTRL | Qt::Key_F2)},
    };
    const QList<QAction*> menu = form->PopupMenuTree->actions();
    for (const auto& item : items) {
        // Items are found by object name, so the caption can be checked separately.
        auto found = std::find_if(menu.begin(), menu.end(),
                                  [&](QAction* a) { return a->objectName() == item.name; });
        ASSERT_NE(found, menu.end()) << item.name;
        EXPECT_EQ((*found)->text(), item.caption) << item.name;
        EXPECT_EQ((*found)->shortcut(), item.key) << item.name;
        // The key works through the infobase page's own action.
        QAction* key = nullptr;
        for (QAction* a : form->infobasePage()->actions())
            if (a->shortcut() == item.key)
                key = a;
        ASSERT_NE(key, nullptr) << item.name;
        // With this context the key works while the focus is on the infobase page or a widget
        // inside it, and stays free for other pages.
        EXPECT_EQ(key->shortcutContext(), Qt::WidgetWithChildrenShortcut) << item.name;
    }
    // Copy path and copy name stand together after the update item's group.
    QStringList names;
    // Separators become "-", which allows the grouping to be checked by looking at neighbouring
    // names.
    for (QAction* a : menu)
        names << (a->isSeparator() ? "-" : a->objectName());
    // A missing item gives -1, and value() answers an index out of range with an empty string, so
    // the checks below fail without a crash.
    const qsizetype copy = names.indexOf("PopupMenuTree_BufCopy");
    EXPECT_EQ(names.value(copy + 1), "PopupMenuTree_CopyName");
    EXPECT_EQ(names.value(copy - 1), "-");

    test::RecordingSink sink;
    select(kServer);
    // Triggers the page's action directly, so the result does not depend on which window has the
    // keyboard focus.
    for (QAction* a : form->infobasePage()->actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_C))
            a->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Склад");
}

TEST_F(DetailsWindow, OpeningTheInfobaseFolder) {
    test::RecordingSink sink;
    // Must live until the end of the test; otherwise the folders would be opened on the real
    // desktop.
    OpenedFolders urls;
    select(kFile);
    form->PopupMenuTree_OpenDirIB->trigger();
    EXPECT_EQ(urls.opened, QStringList(base));
    EXPECT_TRUE(sink.shown.isEmpty());

    // A click on the link does the same.
    const QPoint at(3, link()->height() / 2);
    // A click needs both events. The release names the left button as the one that changed but has
    // no button still down, as a real mouse reports it.
    QMouseEvent press(QEvent::MouseButtonPress, at, link()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, link()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link(), &press);
    QApplication::sendEvent(link(), &release);
    EXPECT_EQ(urls.opened, QStringList({base, base}));

    select(kServer);
    form->PopupMenuTree_OpenDirIB->trigger();
    EXPECT_EQ(sink.shown, QStringList("Вы выбрали клиент-серверный вариант конфигурации!"));

    // Nothing for the first node or a removed configuration.
    sink.shown.clear();
    // These nodes have no folder and must stay silent, unlike the server infobase, which explains
    // itself with a message. The count of two below shows that no folder was opened either.
    for (const char* key : {"first", "orphan", "group"}) {
        page->selectNode(nodeFor(page, key));
        form->PopupMenuTree_OpenDirIB->trigger();
    }
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(urls.opened.size(), 2);

    // A folder that is gone is named.
    ASSERT_TRUE(QDir(base).removeRecursively());
    select(kFile);
    form->PopupMenuTree_OpenDirIB->trigger();
    EXPECT_EQ(sink.shown, QStringList("Каталог " + base + " не найден!"));
}

TEST_F(DetailsWindow, TheLinksShowThemselves) {
    auto* folder = static_cast<gui::LinkLabel*>(link());
    auto* caption = static_cast<gui::LinkLabel*>(page->listFileLabel());
    select(kFile);
    // The modifiers travel inside the event, so Ctrl can be held or released without touching the
    // keyboard state.
    const auto move = [](QWidget* w, Qt::KeyboardModifiers modifiers) {
        QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                      Qt::NoButton, modifiers);
        QApplication::sendEvent(w, &e);
    };
    const auto leave = [](QWidget* w) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    };
    // The folder link has the hand cursor before the mouse has moved, whereas the caption below
    // gets it just for the time Ctrl is held over it.
    EXPECT_EQ(folder->cursor().shape(), Qt::PointingHandCursor);
    move(folder, Qt::NoModifier);
    EXPECT_TRUE(folder->font().underline());
    leave(folder);
    EXPECT_FALSE(folder->font().underline());

    // The list-file caption is a link only while Ctrl is held.
    move(caption, Qt::NoModifier);
    EXPECT_FALSE(caption->font().underline());
    EXPECT_NE(caption->cursor().shape(), Qt::PointingHandCursor);
    move(caption, Qt::ControlModifier);
    EXPECT_TRUE(caption->font().underline());
    EXPECT_EQ(caption->cursor().shape(), Qt::PointingHandCursor);
    move(caption, Qt::NoModifier);
    EXPECT_FALSE(caption->font().underline());
    // Leaving with Ctrl still down is the harder case: no move without Ctrl comes to clear the
    // link look, so the leave event itself must reset both font and cursor.
    move(caption, Qt::ControlModifier);
    leave(caption);
    EXPECT_FALSE(caption->font().underline());
    EXPECT_NE(caption->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(DetailsWindow, TheListFileCaptionOpensItsFolderOnlyWithCtrl) {
    OpenedFolders urls;
    test::RecordingSink sink;
    auto* caption = static_cast<gui::LinkLabel*>(page->listFileLabel());
    EXPECT_EQ(caption->text(), box.path("~/.1C/1cestart/ibases.v8i"));
    // Sends press and release with the same modifiers, so the two clicks below differ in nothing
    // but Ctrl.
    const auto click = [&](Qt::KeyboardModifiers modifiers) {
        const QPoint at(3, 3);
        QMouseEvent press(QEvent::MouseButtonPress, at, caption->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QMouseEvent release(QEvent::MouseButtonRelease, at, caption->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(caption, &press);
        QApplication::sendEvent(caption, &release);
    };
    click(Qt::NoModifier);
    EXPECT_TRUE(urls.opened.isEmpty());
    click(Qt::ControlModifier);
    // The caption is the path of the file, but the folder containing it is what gets opened.
    EXPECT_EQ(urls.opened, QStringList(box.path("~/.1C/1cestart")));
    EXPECT_TRUE(sink.shown.isEmpty());
}

namespace {

// Answers the next file dialog with a name, or cancels it; remembers what it proposed.
struct SaveDialogAnswer {
    QString proposedFolder;
    QString proposedName;
    QString title;
    QStringList filters;
    bool noReplaceQuestion = false;
    // Call this before the click that opens the dialog: the click does not return while the modal
    // dialog runs, and the timer fires inside its event loop. An empty name cancels. The object
    // must outlive the timer, which holds a pointer to it.
    void answer(const QString& fileName) {
        QTimer::singleShot(50, [this, fileName] {
            // Relies on the dialog being up after the 50 ms. The assertion leaves just this
            // lambda, not the test that called answer().
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Recorded before the answer is given, so the proposals are known for a cancelled
            // dialog too.
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            proposedFolder = dialog->directory().absolutePath();
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                proposedName = edit->text();
            if (fileName.isEmpty()) {
                dialog->reject();
                return;
            }
            noReplaceQuestion = dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(fileName);
            // selectFile() leaves the name field alone while it has the focus, which depends on
            // the windows earlier tests left behind: the name is typed in as the user does.
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(QFileInfo(fileName).fileName());
            // QFileDialog declares done() protected, so it is called through QDialog; being
            // virtual, it still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted); // past "replace?"
        });
    }
};

} // namespace

TEST_F(DetailsWindow, SavingACopyOfTheListFile) {
    test::RecordingSink sink;
    const QString v8i = box.path("backup/V8I");
    // Read before any save, to compare the copy with the original byte for byte.
    const QByteArray list = box.readFile("~/.1C/1cestart/ibases.v8i");
    ASSERT_FALSE(QFileInfo::exists(v8i));
    QToolButton* save = page->saveListButton();
    EXPECT_EQ(save->objectName(), "ButV83EStart");
    EXPECT_EQ(save->toolTip(), "Сохранить список ИБ");

    SaveDialogAnswer dialog;
    dialog.answer(v8i + "/copy.v8i");
    save->click();
    EXPECT_EQ(dialog.title, "Имя файла списка конфигураций для сохранения");
    EXPECT_EQ(dialog.filters, QStringList({"Файлы списков конфигураций (*.v8i)", "Все файлы (*)"}));
    EXPECT_EQ(dialog.proposedFolder, v8i); // made for the dialog
    EXPECT_TRUE(dialog.noReplaceQuestion); // nothing is ever replaced, so nothing is asked
    // The digits change from run to run, so only the shape is fixed: eight digits, an underscore
    // and four digits, with no extension.
    EXPECT_TRUE(
        QRegularExpression("^ibases_v83_\\d{8}_\\d{4}$").match(dialog.proposedName).hasMatch())
        << dialog.proposedName.toStdString();
    EXPECT_EQ(sink.shown,
              QStringList("Файл списка информационных баз сохранен!\r\n" + v8i + "/copy.v8i"));
    EXPECT_EQ(box.readFile("backup/V8I/copy.v8i"), list);

    // An existing file is never replaced.
    box.writeFile("backup/V8I/old.v8i", "old");
    sink.shown.clear();
    dialog.answer(v8i + "/old.v8i");
    save->click();
    ASSERT_EQ(sink.shown.size(), 1);
    // Only the beginning is compared, since further text may follow the file name.
    EXPECT_TRUE(sink.shown[0].startsWith("Ошибка сохранения списка информационных баз!\r\n" + v8i +
                                         "/old.v8i"))
        << sink.shown[0].toStdString();
    EXPECT_EQ(box.readFile("backup/V8I/old.v8i"), "old");

    // Cancel: nothing.
    sink.shown.clear();
    // An empty name makes the helper reject the dialog, which must lead to neither a success nor
    // an error message.
    dialog.answer({});
    save->click();
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(DetailsWindow, EditIbStartsThePlatformsOwnList) {
    test::FakePlatform fake(box.platformRoot(), box.path("fake.log"));
    const QString starter = fake.install("1cv8/common/1cestart");
    form->BtnEditIB()->setVisible(true);
    EXPECT_EQ(form->BtnEditIB()->text(), " Редактировать ИБ");
    form->BtnEditIB()->click();
    // The starter runs as a separate process, so the test waits for its record before looking at
    // the arguments.
    const QVector<test::FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // The list begins with the path of the program itself, so the starter gets exactly one real
    // argument.
    EXPECT_EQ(runs[0].argv, QStringList({starter, "Enterprise"}));
}

TEST_F(DetailsWindow, OnTheHistoryPageTheLinkAndItsCommandsStandForTheRowShown) {
    {
        // Gives kFile a run in 2015, later than the 2014 stamp of kServer, which puts it in row 0
        // of the history. The window is already open, so the tree is filled again and the history
        // updated before the rows are used.
        ini::IniFile stamps(box.settingsFolder() + "ibases83.ini");
        stamps.writeString(
            kFile, "LastRunDate",
            catalogue::FormatLastRunDate(QDateTime(QDate(2015, 1, 2), QTime(3, 4, 5))));
        ASSERT_TRUE(stamps.save());
    }
    form->infobaseTrees()->TreeFill(83);
    // The tree's own selection is the server infobase; the history row shown is the file one.
    select(kServer);
    test::RecordingSink sink;
    OpenedFolders urls;
    gui::HistoryList* history = form->historyList();
    history->UpdateHistory();
    // Entering the page: the link shows its selected row at once.
    ASSERT_EQ(history->model()->index(0, gui::HistoryModel::IdColumn).data().toString(), kFile);
    history->selectRow(0);
    form->PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    EXPECT_EQ(link()->text(), "File=\"" + base + "\";");
    // Returns -1 for an ID that is not in the history; both IDs are asserted to be present before
    // their rows are selected.
    const auto rowOf = [&](const QString& id) {
        for (int row = 0; row < history->rowCount(); ++row)
            if (history->model()->index(row, gui::HistoryModel::IdColumn).data().toString() == id)
                return row;
        return -1;
    };
    ASSERT_GE(rowOf(kFile), 0);
    ASSERT_GE(rowOf(kServer), 0);
    history->selectRow(rowOf(kFile));
    EXPECT_EQ(link()->text(), "File=\"" + base + "\";");
    form->LabelFolderIBClick();
    EXPECT_EQ(urls.opened, QStringList(base)) << "the link opens the row's folder";
    form->PopupMenuTree_OpenDirIBClick(); // Ctrl+F2
    EXPECT_EQ(urls.opened, QStringList({base, base}));
    EXPECT_TRUE(sink.shown.isEmpty());

    history->selectRow(rowOf(kServer));
    EXPECT_FALSE(link()->text().contains("тайна")) << "the row's passwords are masked";
    EXPECT_TRUE(link()->text().startsWith("Srvr=\"s\";Ref=\"b\";"));
    form->PopupMenuTree_OpenDirIBClick();
    EXPECT_EQ(sink.shown, QStringList("Вы выбрали клиент-серверный вариант конфигурации!"));
    EXPECT_EQ(urls.opened.size(), 2);
}

TEST_F(DetailsWindow, ARemovedConfigurationIsNeitherAFavoriteNorStarted) {
    test::RecordingSink sink;
    // The whole file is kept as bytes, so an unchanged copy later proves that neither a favorite
    // nor a start was written to it.
    const QByteArray before = box.readFile(box.settingsFolder() + "ibases83.ini");
    page->selectNode(nodeFor(page, "orphan"));
    // Makes sure the removed configuration is really selected; otherwise the refusals below could
    // come from another node.
    ASSERT_EQ(page->selectedNode()->record->DBID, kOrphan);
    form->favoritesGroup()->PopupMenuTree_AddFavoriteClick();
    EXPECT_EQ(sink.shown, QStringList(QString::fromUtf8(favorites::kRemovedNoFavoriteText)));
    EXPECT_EQ(box.readFile(box.settingsFolder() + "ibases83.ini"), before);
    EXPECT_TRUE(page->tree().topLevel().front()->children.empty()) << "no favorite node";

    sink.shown.clear();
    form->RunV8Enterprise(nullptr, false, false);
    form->RunV8Config(nullptr, false, false);
    // Two start commands must give the same refusal twice, one message for each call.
    EXPECT_EQ(sink.shown, QStringList(2, QString::fromUtf8(launch::kRemovedNotStartedText)));
    EXPECT_EQ(box.readFile(box.settingsFolder() + "ibases83.ini"), before) << "no start stamped";
}

TEST_F(DetailsWindow, TextsFromOutsideAreShownAsText) {
    const QString markup = "<b style=\"color:red\">Жирная</b><img src=\"/etc/hosts\">";
    // The tree's and the history's tool tips.
    catalogue::TreeNode* node = page->GetNodeByDataID(kServer, true);
    // Set directly on the node, past the model, so nodeChanged() has to be called below for the
    // model to learn of it.
    node->caption = markup;
    const QModelIndex index = page->model()->indexOf(node);
    EXPECT_EQ(test::shownToolTip(index.data(Qt::ToolTipRole).toString()), markup);
    form->infobaseTrees()->page(83)->model()->nodeChanged(node);
    gui::HistoryList* history = form->historyList();
    history->UpdateHistory();
    int shown = -1;
    // The server infobase has a run stamp from SetUp(), so its caption must turn up in a row. Each
    // cell's tip, read as the user would see it, must equal the cell's own text.
    for (int row = 0; row < history->rowCount(); ++row) {
        if (history->model()->index(row, 0).data().toString() == markup)
            shown = row;
        for (int column = 0; column < gui::HistoryModel::ColumnCount; ++column) {
            const QModelIndex cell = history->model()->index(row, column);
            EXPECT_EQ(test::shownToolTip(cell.data(Qt::ToolTipRole).toString()),
                      cell.data(Qt::DisplayRole).toString())
                << "row " << row << ", column " << column;
        }
    }
    EXPECT_GE(shown, 0) << "the markup caption is in the history";

    // The connection link shortened, with its whole text in the tool tip.
    const QString connect = "Srvr=\"<h1>s</h1>\";Ref=\"" + QString(300, 'x') + "\";";
    form->details()->showConnection(connect);
    auto* shortened = qobject_cast<gui::ElidedLabel*>(link());
    ASSERT_NE(shortened, nullptr);
    ASSERT_TRUE(shortened->isElided());
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), link()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(link(), &help);
    EXPECT_EQ(test::shownToolTip(link()->toolTip()), connect);
    EXPECT_EQ(test::shownLabelText(*link()), connect);

    // The list file's caption and its tool tip.
    const QString listFile = box.path("<b>списки</b>/ibases.v8i");
    page->setListFile(listFile);
    EXPECT_EQ(test::shownLabelText(*page->listFileLabel()), listFile);
    EXPECT_EQ(test::shownToolTip(page->listFileLabel()->toolTip()), listFile);
}

#include "DetailsWindowTest.moc"

// The infobase page by keyboard and with long names: the Tab order, the keys of the filter field,
// a filter that matches nothing, the selection after the filter, middle-elided names.
#include "MainWindowFixture.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/LastRunDate.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/params/TFormParams.h"
#include "gui/settings/SettingsPage.h"
#include "gui/tray/Tray.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/EmptyViewNotice.h"
#include "gui/trees/FilterField.h"
#include "gui/trees/FilterFieldController.h"
#include "gui/trees/HistoryList.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeFilterView.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/RecordingSink.h"
#include "support/StartRecorder.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

// Readable QStrings in failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace velmora;
using gui::TFormMain;
using test::waitFor;

namespace {

// The tests compare these ids with selectedId() and with the first status panel, so no two
// infobases may share one.
const QString kStore = "aaaaaaaa-0000-0000-0000-00000000000a";
const QString kBooks = "bbbbbbbb-0000-0000-0000-00000000000b";
const QString kLong = "cccccccc-0000-0000-0000-00000000000c";
const QString kTrade = "dddddddd-0000-0000-0000-00000000000d";
// The tests that filter by "д" or "скла" depend on this text: it contains the first and not the
// second. "Бухгалтерия" contains neither, so both filters hide it.
const QString kLongName = "ООО Очень длинное наименование организации для проверки того, "
                          "что различающийся конец имени виден, филиал номер 17";

class WindowKeyboardTest : public test::MainWindowFixture {
protected:
    // The program to start, the catalogue and the ini file are put in place before openWindow(),
    // so the window finds them when it opens; the filter field can be fetched only after that
    // call.
    void SetUp() override {
        MainWindowFixture::SetUp();
        starter = fake.install("1cv8/common/1cestart");
        test::CatalogueBuilder()
            .infobase("Бухгалтерия", kBooks)
            .server("srv", "buh")
            .line("Version", "8.3")
            .setting("LastRunDate", started(3))
            .infobase("Склад", kStore)
            .server("srv", "sklad")
            .line("Version", "8.3")
            .setting("LastRunDate", started(2))
            .infobase(kLongName, kLong)
            .server("srv", "long")
            .line("Version", "8.3")
            .setting("LastRunDate", started(1))
            .infobase("Касса 1", "eeeeeeee-0000-0000-0000-000000000001")
            .server("srv", "k1")
            .line("Version", "8.3")
            .setting("LastRunDate", started(13))
            .infobase("Касса 2", "eeeeeeee-0000-0000-0000-000000000002")
            .server("srv", "k2")
            .line("Version", "8.3")
            .setting("LastRunDate", started(12))
            .infobase("Касса 3", "eeeeeeee-0000-0000-0000-000000000003")
            .server("srv", "k3")
            .line("Version", "8.3")
            .setting("LastRunDate", started(11))
            .infobase("Касса 4", "eeeeeeee-0000-0000-0000-000000000004")
            .server("srv", "k4")
            .line("Version", "8.3")
            .setting("LastRunDate", started(10))
            .infobase("Торговля", kTrade) // the history waits for the 8.2 tree
            .server("srv", "ut")
            .line("Version", "8.2")
            .write(box, test::Generation::V83);
        // The three bytes before the section name are a UTF-8 byte order mark, and the lines end
        // in CRLF as on Windows.
        box.writeFile("~/.config/1CVelmora/configid.ini",
                      "\xEF\xBB\xBF[RU]\r\nAccounting/20=Бухгалтерия предприятия\r\n");
        // A fatal failure inside openWindow() returns from that function only. The macro ends
        // SetUp() as well, before the lines below use a form that may not be there.
        ASSERT_NO_FATAL_FAILURE(openWindow());
        // One test starts several infobases in a row and goes on using the same window, so a start
        // must leave the window as it is.
        form->settingsPageWidget()->ComboAfterRun->setCurrentIndex(3); // nothing after a start
        field = form->infobaseFilter()->EditFilter();
        sink.install();
        sink.errorsAsMessages = true;
    }
    void TearDown() override {
        // The sink is a member of this fixture, so it is taken out while it still exists and
        // before the base class tears down the rest.
        setMessageSink(nullptr);
        MainWindowFixture::TearDown();
    }

    // A start on the given day of March 2014, for the history.
    static QString started(int day) {
        // The time is the same for each start, so the day alone decides the order: started(3) is 3
        // March 2014, 09:05:07.
        return catalogue::FormatLastRunDate(QDateTime(QDate(2014, 3, day), QTime(9, 5, 7)));
    }
    // sendEvent() delivers the press before it returns, so the effect can be checked on the next
    // line, and it does not take ownership, so the event may live on the stack. No release follows
    // the press.
    static void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(target, &press);
    }
    // The result is a null string when nothing is selected or the selected node carries no record,
    // so a comparison with an id fails instead of crashing.
    QString selectedId() const {
        const catalogue::TreeNode* node = page->selectedNode();
        return node && node->record ? node->record->DBID : QString();
    }
    // The notice is looked up among the children of the viewport, not of the view itself; the
    // result is null when there is none.
    gui::EmptyViewNotice* notice(QAbstractItemView* view) const {
        return view->viewport()->findChild<gui::EmptyViewNotice*>();
    }
    // isVisible() also needs the parents to be visible, so a notice inside a hidden view counts as
    // not shown.
    bool noticeShown(QAbstractItemView* view) const {
        const gui::EmptyViewNotice* line = notice(view);
        return line && line->isVisible();
    }

    // The sandbox belongs to the base class and is therefore built before this member, which takes
    // its paths from it.
    test::FakePlatform fake{box.platformRoot(), box.path("fake.log")};
    test::StartRecorder starts{false};
    test::RecordingSink sink;
    QString starter;
    // Points into the open window and is not owned here; it is null until SetUp() has opened the
    // window.
    gui::FilterField* field = nullptr;
};

// Where a control sits in the window, for "top to bottom, then left to right".
QPoint placeOf(const QWidget* widget, const QWidget* window) {
    // The window must be an ancestor of the widget for mapTo(). One common origin makes controls
    // from different panels comparable.
    return widget->mapTo(window, QPoint(0, 0));
}

bool inside(const QWidget* widget, const QWidget* container) {
    return container->isAncestorOf(widget);
}

// Records where the focus goes from the tabs until it returns to them, then reads the list once
// from front to back. The index "at" runs on through the command panel, the details bar and the
// bottom bar, so a control out of its area stops the walk early and the later checks fail.
TEST_F(WindowKeyboardTest, TabWalksThePageInReadingOrder) {
    QTabBar* tabBar = form->PageControl1()->tabBar();
    tabBar->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form->focusWidget(), tabBar);
    QList<QWidget*> walk{tabBar};
    // The limit of 40 steps ends the loop when the focus gets stuck or circles without the tabs;
    // the assertion after it then reports that.
    for (int step = 0; step < 40; ++step) {
        key(form->focusWidget(), Qt::Key_Tab);
        if (form->focusWidget() == tabBar)
            break;
        walk << form->focusWidget();
    }
    ASSERT_EQ(form->focusWidget(), tabBar) << "Tab comes round to the tabs again";
    // Guards the fixed indexes 1 and 2 below.
    ASSERT_GE(walk.size(), 3);
    EXPECT_EQ(walk[1], page->treeView());
    EXPECT_EQ(walk[2], field);

    // The command panel next, every control it shows, from top to bottom.
    QList<QWidget*> panel;
    // The expected set is gathered independently of the walk: shown, enabled and reachable by Tab.
    // Each control met in the walk is struck off, so what is left over was missed.
    for (QWidget* w : form->CommandPanel()->findChildren<QWidget*>())
        if (w->isVisibleTo(form.get()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            panel << w;
    ASSERT_FALSE(panel.isEmpty());
    int at = 3;
    // Lies above any place inside the window, so the first control passes the comparison whatever
    // its position.
    QPoint previous(-1, -1);
    for (; at < walk.size() && inside(walk[at], form->CommandPanel()); ++at) {
        const QPoint place = placeOf(walk[at], form.get());
        // A lower control may start further left: (10, 40) may follow (60, 10). On the same height
        // x has to grow, so (60, 40) may follow (10, 40) but not the other way round.
        EXPECT_TRUE(place.y() > previous.y() ||
                    (place.y() == previous.y() && place.x() > previous.x()))
            << walk[at]->objectName().toStdString() << " comes after the one above it";
        previous = place;
        panel.removeAll(walk[at]);
    }
    // The message is built only when the check fails, and then the list has a first element, so
    // value(0) is not null.
    EXPECT_TRUE(panel.isEmpty()) << "missed: " << panel.value(0)->objectName().toStdString();

    // Then the details bar, then the bottom bar from left to right; nothing else.
    for (; at < walk.size() && inside(walk[at], form->detailsBar()); ++at) {
    }
    QList<QWidget*> bottom;
    for (; at < walk.size() && inside(walk[at], form->StatusPanel()); ++at)
        bottom << walk[at];
    // Reaching the end means that each control of the walk lay in one of the expected areas. On
    // failure "at" is still a valid index, so the name can be printed.
    EXPECT_EQ(at, walk.size()) << walk.value(at)->objectName().toStdString();
    ASSERT_FALSE(bottom.isEmpty());
    EXPECT_EQ(bottom.last()->objectName(), "ButMenu");
    for (int i = 1; i < bottom.size(); ++i)
        EXPECT_GT(placeOf(bottom[i], form.get()).x(), placeOf(bottom[i - 1], form.get()).x());
}

TEST_F(WindowKeyboardTest, LongNamesAreShortenedInTheMiddleAndWhollyInTheTip) {
    for (int v : {81, 82, 83})
        EXPECT_EQ(form->infobaseTrees()->page(v)->treeView()->textElideMode(), Qt::ElideMiddle)
            << v;
    EXPECT_EQ(form->historyList()->ListViewHistory()->textElideMode(), Qt::ElideMiddle);

    const catalogue::TreeNode* node = page->GetNodeByDataID(kLong, true);
    ASSERT_NE(node, nullptr);
    const QModelIndex index = page->model()->indexOf(node);
    // The view cuts the middle out of a long name, so the tip is where the user can read it whole.
    EXPECT_TRUE(index.data(Qt::ToolTipRole).toString().contains(kLongName));
}

// Goes from a selected infobase to a filter without matches, then to one with a match, first in
// the tree and then in the history. Both views share the one filter field, and the launch commands
// have to follow whichever page is current.
TEST_F(WindowKeyboardTest, AFilterMatchingNothingSaysSoAndDisablesTheCommands) {
    select(kBooks);
    ASSERT_TRUE(form->ActionEnterprise->isEnabled());
    EXPECT_FALSE(noticeShown(page->treeView()));

    field->setText("нет такой базы");
    // Fatal, because the next two lines dereference the notice.
    ASSERT_TRUE(noticeShown(page->treeView()));
    EXPECT_EQ(notice(page->treeView())->text(), "Ничего не найдено");
    EXPECT_EQ(notice(page->treeView())->geometry(), page->treeView()->viewport()->rect());
    EXPECT_EQ(page->selectedNode(), nullptr);
    EXPECT_FALSE(form->ActionEnterprise->isEnabled());
    EXPECT_FALSE(form->ActionConfig->isEnabled());
    EXPECT_FALSE(form->ToolButEnterp->isEnabled());
    EXPECT_FALSE(form->ToolButConfig->isEnabled());

    // Enter on nothing starts nothing.
    field->setFocus();
    key(field, Qt::Key_Return);
    EXPECT_TRUE(starts.starts().isEmpty());

    // The selection was empty, so the match has to be selected by the filter itself. The small "с"
    // also finds "Склад" with its capital letter.
    field->setText("скла");
    EXPECT_FALSE(noticeShown(page->treeView()));
    EXPECT_EQ(selectedId(), kStore);
    EXPECT_TRUE(form->ActionEnterprise->isEnabled());
    EXPECT_TRUE(form->ToolButEnterp->isEnabled());

    // The history says so too, and its launch commands follow its rows.
    form->PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    QTableView* history = form->historyList()->ListViewHistory();
    // The history takes in the infobases of the other generations too, so their trees have to be
    // filled before its rows are counted.
    ASSERT_TRUE(waitFor([&] { return form->treeFilled(82) && form->treeFilled(81); }));
    form->historyList()->UpdateHistory();
    // Eight infobases less "Торговля", which has no date of a last start. The filter "скла" is
    // still set here: it hides rows and does not remove them, so the count stays at seven.
    ASSERT_EQ(form->historyList()->rowCount(), 7);
    EXPECT_FALSE(noticeShown(history));
    EXPECT_TRUE(form->ActionEnterprise->isEnabled());
    field->setText("нет такой базы");
    EXPECT_TRUE(noticeShown(history));
    EXPECT_FALSE(form->ActionEnterprise->isEnabled());
    EXPECT_FALSE(form->ActionConfig->isEnabled());
    // Esc empties the field, which brings the rows back and with them the launch commands.
    key(field, Qt::Key_Escape);
    EXPECT_FALSE(noticeShown(history));
    EXPECT_FALSE(noticeShown(page->treeView()));
    EXPECT_TRUE(form->ActionEnterprise->isEnabled());
    EXPECT_TRUE(form->ActionConfig->isEnabled());
}

// Three cases share one window, and each begins with the selection the one before it left: the
// filter moved the selection, the user moved it, nobody moved it.
TEST_F(WindowKeyboardTest, EscGivesTheSelectionBackUnlessTheUserChoseAnother) {
    select(kBooks);
    field->setFocus();
    field->setText("скла"); // hides the selected infobase: the filter moves the selection
    EXPECT_EQ(selectedId(), kStore);
    key(field, Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(selectedId(), kBooks);

    // Chosen while filtering: that choice stays.
    field->setText("д"); // the long name and "Склад"; the filter moves to the long name
    // The selection came back to "Бухгалтерия" above, which "д" hides. The long name stands before
    // "Склад" in the tree although SetUp() writes it later, so it is the first match.
    EXPECT_EQ(selectedId(), kLong);
    select(kStore);
    // Emptying the field from code has to follow the same rule as the Esc key used above.
    field->clear();
    EXPECT_EQ(selectedId(), kStore);

    // Shown all along: the filter moved nothing.
    select(kStore);
    field->setText("скла");
    field->clear();
    EXPECT_EQ(selectedId(), kStore);
}

TEST_F(WindowKeyboardTest, EscGivesTheHistoryItsSelectedRowBack) {
    form->PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    gui::HistoryList* history = form->historyList();
    ASSERT_TRUE(waitFor([&] { return form->treeFilled(82) && form->treeFilled(81); }));
    history->UpdateHistory();
    ASSERT_EQ(history->rowCount(), 7);
    const auto current = [&] { return history->ListViewHistory()->currentIndex().row(); };
    // Row 1 is "Касса 2", which the filter "скла" hides, so the selection cannot stay there.
    history->selectRow(1);
    field->setFocus();
    field->setText("скла"); // only the sixth row stays: the selection moves there
    // Row numbers are those of the model and do not close up when rows are hidden, hence 5 and not
    // 0 for the single row in sight.
    EXPECT_EQ(current(), 5);
    key(field, Qt::Key_Escape);
    EXPECT_EQ(current(), 1);
}

TEST_F(WindowKeyboardTest, FilterFieldKeysGoIntoTheMatchesAndStartThem) {
    select(kBooks);
    field->setFocus();
    field->setText("д"); // "Бухгалтерия" is hidden, the long name and "Склад" match
    // The second match is selected on purpose: Down has to go to the first match, and with the
    // long name already selected the test could not tell the difference.
    select(kStore);
    key(field, Qt::Key_Down);
    EXPECT_EQ(form->focusWidget(), page->treeView());
    EXPECT_EQ(selectedId(), kLong) << "the first match";

    // Enter on the number pad arrives with the keypad modifier and has to act like the plain key;
    // Shift chooses the other mode of the start.
    const struct {
        Qt::KeyboardModifiers modifiers;
        const char* mode;
    } starts_[] = {{Qt::NoModifier, "Enterprise"},
                   {Qt::KeypadModifier, "Enterprise"},
                   {Qt::ShiftModifier, "Config"}};
    for (const auto& start : starts_) {
        // The focus has moved to the tree by now, so it goes back to the field before each key.
        field->setFocus();
        const qsizetype before = starts.starts().size();
        key(field, Qt::Key_Return, start.modifiers);
        // Fatal, because last() on an empty list is not allowed. The messages caught by the sink
        // tell why a start did not happen.
        ASSERT_EQ(starts.starts().size(), before + 1) << sink.shown.join('\n').toStdString();
        const QStringList arguments = starts.starts().last().arguments;
        EXPECT_EQ(starts.starts().last().program, starter);
        EXPECT_EQ(arguments.value(0), QString::fromLatin1(start.mode));
        // "long" is the name SetUp() gives this infobase on its server, so finding it shows that
        // the match was started and not another one.
        EXPECT_TRUE(arguments.join(' ').contains("long")) << arguments.join(' ').toStdString();
    }

    // Alt+Enter opens the parameters of the match.
    QString shownCaption;
    // Has to be queued before the key press: the dialog is modal and the press returns only after
    // it is closed, so this runs in the event loop of the dialog. If no dialog is active, the
    // caption stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<gui::TFormParams*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownCaption = dialog->LblCaption->text();
        dialog->BtnCancel->click();
    });
    field->setFocus();
    key(field, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(shownCaption, kLongName);
    // The three starts are those of the table above.
    EXPECT_EQ(starts.starts().size(), 3) << "no start with Alt+Enter";

    // With the field empty, Enter only hands the keyboard to the tree.
    field->clear();
    field->setFocus();
    key(field, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), page->treeView());
    EXPECT_EQ(starts.starts().size(), 3);
}

TEST_F(WindowKeyboardTest, TheHistoryBoldsTheFirstRowsShownAndFitsItsHeader) {
    form->PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    gui::HistoryList* history = form->historyList();
    ASSERT_TRUE(waitFor([&] { return form->treeFilled(82) && form->treeFilled(81); }));
    history->UpdateHistory();
    ASSERT_EQ(history->rowCount(), 7);
    QTableView* view = history->ListViewHistory();
    const int platform = gui::HistoryModel::PlatformColumn;
    // The column has to hold its own header text, with 80 pixels as the least width in any case.
    EXPECT_GE(view->columnWidth(platform), view->horizontalHeader()->sectionSizeHint(platform));
    EXPECT_GE(view->columnWidth(platform), 80);

    // The five newest starts; "Склад" is the sixth.
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(history->isBoldRow(row), row < 5) << row;
    // Row 5 is not bold without a filter. Once rows 0 to 4 are hidden it becomes the first one
    // shown and has to turn bold, while the hidden rows lose it.
    field->setText("скла");
    const int shown = history->firstShownRow();
    ASSERT_EQ(shown, 5);
    EXPECT_TRUE(history->isBoldRow(shown)) << "the first row shown";
    for (int row = 0; row < 7; ++row)
        if (view->isRowHidden(row))
            EXPECT_FALSE(history->isBoldRow(row)) << row;
    field->clear();
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(history->isBoldRow(row), row < 5) << row;
}

// The hint has a label of its own, so the four panels must keep both their texts and their place
// while it is shown.
TEST_F(WindowKeyboardTest, HoverHintsLeaveTheStatusPanelsAlone) {
    select(kBooks);
    QStringList panels;
    for (int i = 0; i < 4; ++i)
        panels << form->statusPanel(i)->text();
    ASSERT_EQ(panels[0], kBooks);
    QWidget* updates = form->findChild<QWidget*>("ButUpdates");
    ASSERT_NE(updates, nullptr);
    // With an empty tip the comparison with the hint label would pass without any hint being
    // shown.
    ASSERT_FALSE(updates->statusTip().isEmpty());

    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(updates, &enter);
    EXPECT_EQ(form->hintLabel()->text(), updates->statusTip());
    EXPECT_TRUE(form->hintLabel()->isVisible());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(form->statusPanel(i)->isVisible()) << i;
        EXPECT_EQ(form->statusPanel(i)->text(), panels[i]) << i;
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(updates, &leave);
    EXPECT_TRUE(form->hintLabel()->text().isEmpty());
    EXPECT_FALSE(form->hintLabel()->isVisible());
}

TEST_F(WindowKeyboardTest, OnTheHistoryPageThePanelsSpeakOfTheSelectedRow) {
    select(kStore);
    ASSERT_TRUE(waitFor([&] { return form->treeFilled(82) && form->treeFilled(81); }));
    gui::HistoryList* history = form->historyList();
    history->UpdateHistory();
    form->PageControl1()->setCurrentIndex(TFormMain::HistoryTab);
    const auto idOf = [&](int row) {
        return history->model()->index(row, gui::HistoryModel::IdColumn).data().toString();
    };
    // None of these rows is "Склад" (row 5), which is selected in the tree, so a panel that still
    // followed the tree would fail at each step.
    for (int row : {4, 6, 0}) {
        history->selectRow(row);
        EXPECT_EQ(form->statusPanel(0)->text(), idOf(row)) << row;
    }
}

TEST_F(WindowKeyboardTest, TheTrayMenuNeverShowsTwoLinesInARow) {
    // No favorites: every generation's block is its separator alone.
    ASSERT_TRUE(waitFor([&] { return form->treeFilled(82) && form->treeFilled(81); }));
    // Each visible item becomes one word, a separator "-" and anything else its object name.
    // Joined with spaces, two separators in a row read "- -".
    QStringList shown;
    for (QAction* item : form->tray()->PopupMenuTray->actions())
        if (item->isVisible())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_NE(shown.first(), "-");
    EXPECT_FALSE(shown.join(' ').contains("- -")) << shown.join(' ').toStdString();
    // On a list, count() compares whole elements, so a hyphen inside an object name does not add
    // to the number.
    EXPECT_EQ(shown.count("-"), 2) << "the menu's own two";
}

TEST_F(WindowKeyboardTest, AllFourTabsStayInSightWithTheirWholeCaptionsInTheTips) {
    QTabBar* tabs = form->PageControl1()->tabBar();
    EXPECT_FALSE(tabs->usesScrollButtons());
    // At the default size every caption is whole; at the minimum and while filtering they may
    // give way from their start, never hiding a tab.
    const auto whole = [&](int tab) {
        // The text has to be strictly narrower than its tab.
        return tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)) <
               tabs->tabRect(tab).width();
    };
    // The rows run in this order on one window, and the last repeats the first to show that
    // captions and pictures return after the narrow and filtered states. False means that the
    // caption is not checked, not that it must be cut.
    const struct {
        QSize size;
        QString filter;
        bool whole;
    } cases[] = {{QSize(686, 600), {}, true},
                 {form->minimumSize(), {}, false},
                 {QSize(686, 600), "д", false},
                 {form->minimumSize(), "д", false},
                 {QSize(686, 600), {}, true}};
    for (const auto& c : cases) {
        field->setText(c.filter);
        form->resize(c.size);
        // Lets the layout follow the new size before the tab rectangles are read.
        QApplication::processEvents();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const QRect r = tabs->tabRect(tab);
            EXPECT_TRUE(tabs->rect().contains(r)) << tab << " at " << c.size.width();
            EXPECT_GT(r.width(), 40) << tab << " at " << c.size.width();
            EXPECT_EQ(tabs->tabToolTip(tab), tabs->tabText(tab));
            if (c.whole) {
                EXPECT_TRUE(whole(tab)) << tab;
                EXPECT_FALSE(tabs->tabIcon(tab).isNull()) << "pictures back at " << tab;
            }
        }
    }
}

} // namespace

/*
 * Checks the geometry and wheel behaviour of a settings page that is really laid out, so the
 * numbers come from a shown window and not from the form's declarations. The fixture applies a
 * style, shows the page at 600 by 300 and lets pending events run; each test then reads positions
 * mapped to the page's own coordinates. Anything that changes the layout later, such as unfolding
 * groups or showing the notice, needs another round of events before it is measured.
 */
#include "gui/settings/SettingsPage.h"
#include "gui/settings/SettingsPageGroup.h"
#include "gui/styles/StyleThemes.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

using velmora::gui::SettingsPage;
using velmora::gui::SettingsPageGroup;

namespace {

// A settings page shown in a window too low for all its groups, so that it scrolls.
class ShownPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Widths and fonts depend on the application-wide style, so it is fixed before the page is
        // laid out; otherwise the results would vary with the style an earlier test left active.
        velmora::gui::applyStyleByName("Silver");
        page.resize(600, 300);
        page.show();
        // Layout work is posted as events; without this round the widgets may still report sizes
        // and positions from before the layout.
        QApplication::processEvents();
    }

    // Turns the mouse wheel one notch down over a widget.
    void wheel(QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        // Qt counts wheel angles in eighths of a degree: -120 is 15 degrees, one usual notch,
        // towards the user.
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // QApplication passes a wheel event that a widget ignores on to its parents, which is how
        // a notch over a list can reach the scroll area.
        QApplication::sendEvent(w, &event);
    }

    QScrollBar* scrollBar() { return page.scrollArea()->verticalScrollBar(); }

    SettingsPage page;
};

// mapTo needs page to be an ancestor of w.
int leftInPage(const QWidget* page, const QWidget* w) {
    return w->mapTo(page, QPoint(0, 0)).x();
}

} // namespace

TEST_F(ShownPage, WheelOverAnUnfocusedListScrollsThePageAndKeepsTheSetting) {
    // A maximum of 0 would mean that the whole page fits, and then no wheel turn could prove
    // anything.
    ASSERT_GT(scrollBar()->maximum(), 0);
    for (QComboBox* list : {page.ComboBoxIBDefault, page.ComboAfterRun, page.ComboDblClick,
                            page.ComboBoxStyle, page.ComboSizeFont}) {
        page.scrollArea()->ensureWidgetVisible(list);
        // Each of these lists has an entry after index 1, so a notch taken by the list would show
        // up as index 2.
        list->setCurrentIndex(1);
        const int before = scrollBar()->value();
        ASSERT_FALSE(list->hasFocus());
        wheel(list);
        EXPECT_EQ(list->currentIndex(), 1) << list->objectName().toStdString();
        // A list near the end may leave the page scrolled to its bottom, where a further notch
        // cannot raise the value; then just the kept index is checked.
        if (before < scrollBar()->maximum()) {
            EXPECT_GT(scrollBar()->value(), before) << list->objectName().toStdString();
        }
    }
}

TEST_F(ShownPage, WheelNeverFocusesAList) {
    // StrongFocus takes focus by Tab and by click, while WheelFocus, the next wider policy, would
    // also take it from the wheel.
    EXPECT_EQ(page.ComboBoxStyle->focusPolicy(), Qt::StrongFocus);
}

TEST_F(ShownPage, FieldsLineUpAcrossGroups) {
    // The first field of every group starts at the same distance from the page's left edge.
    QList<QWidget*> fields{page.ComboBoxIBDefault, page.EditV81IBase, page.edtSnegopatExe,
                           page.ComboBoxStyle, page.EditUpdateWebAddress};
    // Fields in a folded group are hidden and may not have been placed yet, so the groups are
    // unfolded before comparing.
    for (SettingsPageGroup* group : page.groups())
        group->setExpanded(true);
    QApplication::processEvents();
    const int left = leftInPage(&page, fields.first());
    for (QWidget* field : fields)
        EXPECT_EQ(leftInPage(&page, field), left) << field->objectName().toStdString();
}

TEST_F(ShownPage, ShortListsKeepShortWidths) {
    // A list of four numbers is as wide as its numbers, not as the row.
    EXPECT_LT(page.ComboSizeFont->width(), 120);
    EXPECT_LT(page.ComboBoxStyle->width(), 160);
    EXPECT_GT(page.EditUpdateWebAddress->width(), 300); // a text field takes the row
}

TEST_F(ShownPage, TheMainListsShareOneWidth) {
    const int width = page.ComboBoxIBDefault->width();
    EXPECT_EQ(page.ComboAfterRun->width(), width);
    EXPECT_EQ(page.ComboDblClick->width(), width);
    // Equal widths alone would also pass if the lists were equally too narrow, so each must reach
    // its own size hint as well.
    for (QComboBox* list : {page.ComboBoxIBDefault, page.ComboAfterRun, page.ComboDblClick})
        EXPECT_GE(list->width(), list->sizeHint().width()) << list->objectName().toStdString();
}

TEST_F(ShownPage, CaptionsStartAtOneLineWhetherOrNotTheirTextBeginsWithABlank) {
    // Where the first letter of a caption is drawn, in the page's coordinates.
    const auto firstLetter = [this](const QLabel* label) {
        const QFontMetrics metrics = label->fontMetrics();
        const int blank = label->text().startsWith(' ') ? metrics.horizontalAdvance(' ') : 0;
        // QLabel reports a negative indent when none is set, hence the max. Left edge 20, indent 0
        // and a leading blank 4 wide give 24, the same as left edge 20, indent 4 and no blank.
        return label->mapTo(&page, label->contentsRect().topLeft()).x() +
               std::max(label->indent(), 0) + blank;
    };
    const QList<QLabel*> captions{page.Label18, page.Label23, page.Label16, page.Label19};
    for (const QLabel* label : captions)
        EXPECT_EQ(firstLetter(label), firstLetter(captions.first())) << label->text().toStdString();
    // The explanatory lines of the groups, too.
    QList<QLabel*> lines;
    // isVisibleTo leaves out lines hidden inside folded groups, whose positions may be stale.
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->property("explanatory").toBool() && label->isVisibleTo(&page))
            lines << label;
    // With a single line the loop below would compare it with itself and pass.
    ASSERT_GE(lines.size(), 2);
    // Measures from the label's parent instead of the page, so the result is the inset inside the
    // group.
    const auto inGroup = [&](const QLabel* label) {
        return firstLetter(label) - label->parentWidget()->mapTo(&page, QPoint(0, 0)).x();
    };
    for (const QLabel* label : lines)
        EXPECT_EQ(inGroup(label), inGroup(lines.first())) << label->text().toStdString();
}

TEST_F(ShownPage, SaveConfirmationSitsBesideItsButtonCoveringNothing) {
    page.showSavedBalloon();
    QApplication::processEvents();
    QLabel* notice = page.savedNotice();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("Параметры сохранены!")));
    const QRect noticeRect(notice->mapTo(&page, QPoint(0, 0)), notice->size());
    const QRect save(page.BtnSaveSetting->mapTo(&page, QPoint(0, 0)), page.BtnSaveSetting->size());
    const QRect back(page.BtnResturn->mapTo(&page, QPoint(0, 0)), page.BtnResturn->size());
    EXPECT_FALSE(noticeRect.intersects(back));
    EXPECT_FALSE(noticeRect.intersects(save));
    // QRect::right() is left + width - 1: a notice at 100 that is 50 wide ends at 149 and may
    // touch a button starting at 150.
    EXPECT_LE(noticeRect.right(), save.left());             // to the left of the save button
    EXPECT_GE(notice->width(), notice->sizeHint().width()); // and not cut
}

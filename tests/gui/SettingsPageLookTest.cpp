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
        velmora::gui::applyStyleByName("Silver");
        page.resize(600, 300);
        page.show();
        QApplication::processEvents();
    }

    // Turns the mouse wheel one notch down over a widget.
    void wheel(QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }

    QScrollBar* scrollBar() { return page.scrollArea()->verticalScrollBar(); }

    SettingsPage page;
};

int leftInPage(const QWidget* page, const QWidget* w) {
    return w->mapTo(page, QPoint(0, 0)).x();
}

} // namespace

TEST_F(ShownPage, WheelOverAnUnfocusedListScrollsThePageAndKeepsTheSetting) {
    ASSERT_GT(scrollBar()->maximum(), 0);
    for (QComboBox* list : {page.ComboBoxIBDefault, page.ComboAfterRun, page.ComboDblClick,
                            page.ComboBoxStyle, page.ComboSizeFont}) {
        page.scrollArea()->ensureWidgetVisible(list);
        list->setCurrentIndex(1);
        const int before = scrollBar()->value();
        ASSERT_FALSE(list->hasFocus());
        wheel(list);
        EXPECT_EQ(list->currentIndex(), 1) << list->objectName().toStdString();
        if (before < scrollBar()->maximum()) {
            EXPECT_GT(scrollBar()->value(), before) << list->objectName().toStdString();
        }
    }
}

TEST_F(ShownPage, WheelNeverFocusesAList) {
    EXPECT_EQ(page.ComboBoxStyle->focusPolicy(), Qt::StrongFocus);
}

TEST_F(ShownPage, FieldsLineUpAcrossGroups) {
    // The first field of every group starts at the same distance from the page's left edge.
    QList<QWidget*> fields{page.ComboBoxIBDefault, page.EditV81IBase, page.edtSnegopatExe,
                           page.ComboBoxStyle, page.EditUpdateWebAddress};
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
    EXPECT_LE(noticeRect.right(), save.left());             // to the left of the save button
    EXPECT_GE(notice->width(), notice->sizeHint().width()); // and not cut
}

#include "gui/mainwindow/TFormMain.h"
#include "gui/settings/SettingsPage.h"
#include "gui/styles/StyleThemes.h"
#include "gui/widgets/ElidedLabel.h"
#include "support/FixedRemovableProbe.h"
#include "support/Sandbox.h"

#include "core/diag/EventLog.h"
#include "core/settings/SettingsLocation.h"

#include "StyleTestNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

using velmora::gui::TFormMain;

namespace {

// The main window at its minimum size, in each of the six styles.
class AtMinimumSize : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override { velmora::settings::setRemovableDeviceProbe(&fixed); }
    void TearDown() override {
        velmora::settings::setRemovableDeviceProbe(nullptr);
        velmora::diag::InitLog(sandbox.path("unused/"), false);
    }

    // The window in the style of the test, at its minimum size.
    void showAtMinimumSize(TFormMain& form) {
        ASSERT_TRUE(velmora::gui::applyStyleByName(GetParam()));
        form.resize(574, 588);
        form.show();
        QApplication::processEvents();
    }

    velmora::test::Sandbox sandbox;
    velmora::test::FixedRemovableProbe fixed{false};
};

// The caption needs the text's width plus what the widget's style puts around it.
void expectWholeCaption(const QWidget* w, const QString& where) {
    const std::string name = (where + ": " + w->objectName()).toStdString();
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (Qt::mightBeRichText(label->text())) { // laid out as a document: its own size hint
            EXPECT_GE(label->width(), label->sizeHint().width()) << name;
            return;
        }
        const int text = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_GE(label->contentsRect().width(), text)
            << name << " \"" << label->text().toStdString() << "\"";
        return;
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        EXPECT_GE(button->width(), button->sizeHint().width())
            << name << " \"" << button->text().toStdString() << "\"";
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text())) << name;
    }
}

void expectWholeCaptionsIn(const QWidget* area, const QString& where) {
    for (const QWidget* w : area->findChildren<QWidget*>())
        if (w->isVisible())
            expectWholeCaption(w, where);
}

} // namespace

TEST_P(AtMinimumSize, NoCaptionIsCut) {
    TFormMain form;
    showAtMinimumSize(form);
    ASSERT_EQ(form.size(), QSize(574, 588));

    expectWholeCaptionsIn(form.StatusPanel(), "bottom bar");
    expectWholeCaptionsIn(form.detailsBar(), "details line");
    expectWholeCaptionsIn(form.CommandPanel(), "command panel");

    // The status panels with the longest texts each page gives them; the last one names the
    // computer, the infobase page shows the ID and the two sizes in the first three.
    const QString ip = QStringLiteral("192.168.100.200 (buhgalteria-pc)");
    const QStringList texts[] = {
        {QStringLiteral("Выберите приложение для запуска"), {}, {}, ip},
        {QStringLiteral("Параметры программы"), {}, {}, ip},
        {QStringLiteral("Выберите конфигурацию"), {}, {}, ip},
    };
    for (const QStringList& page : texts) {
        for (int i = 0; i < 4; ++i)
            form.statusPanel(i)->setText(page[i]);
        QApplication::processEvents();
        for (int i = 0; i < 4; ++i)
            expectWholeCaption(form.statusPanel(i), "status bar");
    }
    // With an infobase selected there is no room for everything: the sizes stay whole, the ID
    // and the computer's name give way (shortened, whole in their tooltips).
    const QStringList infobase = {QStringLiteral("0d3b5e0c-5f1e-4c1b-9a57-2f1c1d0e7a11"),
                                  QStringLiteral("Размер ИБ: 1023,99 МБ"),
                                  QStringLiteral("Размер кэш: 1023,99 МБ"), ip};
    for (int i = 0; i < 4; ++i)
        form.statusPanel(i)->setText(infobase[i]);
    QApplication::processEvents();
    for (int i : {1, 2})
        expectWholeCaption(form.statusPanel(i), "status bar");
    for (int i : {0, 3}) {
        auto* panel = qobject_cast<velmora::gui::ElidedLabel*>(form.statusPanel(i));
        ASSERT_NE(panel, nullptr) << i;
        EXPECT_GE(panel->width(), panel->minimumSizeHint().width()) << i;
        EXPECT_TRUE(panel->isElided() || panel->shownText() == infobase[i]) << i;
    }

    form.SButSettingClick();
    QApplication::processEvents();
    auto* page = form.settingsPageWidget();
    // The column of groups fits the page: nothing runs off its right edge.
    EXPECT_LE(page->scrollArea()->widget()->width(), page->scrollArea()->viewport()->width());
    page->showSavedBalloon();
    QApplication::processEvents();
    expectWholeCaption(page->savedNotice(), "settings");
    expectWholeCaption(page->BtnSaveSetting, "settings");
    expectWholeCaption(page->BtnResturn, "settings");
    EXPECT_LE(page->savedNotice()->geometry().right(), page->BtnSaveSetting->geometry().left());
}

TEST_P(AtMinimumSize, LaunchButtonsShareOneColumn) {
    TFormMain form;
    showAtMinimumSize(form);
    auto* enterprise = form.findChild<QToolButton*>(QStringLiteral("ToolButEnterp"));
    auto* designer = form.findChild<QToolButton*>(QStringLiteral("ToolButConfig"));
    ASSERT_NE(enterprise, nullptr);
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(enterprise->x(), designer->x());
    EXPECT_EQ(enterprise->width(), designer->width());
    EXPECT_EQ(enterprise->popupMode(), QToolButton::MenuButtonPopup);
}

INSTANTIATE_TEST_SUITE_P(Styles, AtMinimumSize,
                         ::testing::ValuesIn(velmora::gui::styleNames().toList()),
                         velmora::test::styleTestName);

/*
 * Pins the texts, lists, start states and signals of the settings page by driving its controls
 * directly, without a main window or settings files. Options go in through setSettings, land in
 * the controls and are read back by settings(), so a comparison of the two covers both directions.
 * Clicks are either the buttons' own click() or hand-made mouse events for labels, which have no
 * such method. Most tests never show the page, and therefore ask for isHidden and isEnabled rather
 * than for visibility on screen.
 */
#include "gui/settings/SettingsPage.h"
#include "gui/settings/SettingsPageGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using velmora::gui::SettingsPage;
using velmora::settings::ProgramSettings;

namespace {

// Sends a press and a release straight to the widget, near its top left corner. Delivery is
// synchronous, so the effect can be checked as soon as this returns.
void click(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The buttons argument gives the state after the event: the left button caused the release but
    // is no longer held, hence NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// Collects the texts of the labels marked with the dynamic property "explanatory". A label without
// the property yields an invalid QVariant, which toBool turns into false. The order is that of
// findChildren, so the expected list also depends on the order of the object tree.
QStringList explanatoryLines(const QWidget& page) {
    QStringList lines;
    for (const QLabel* l : page.findChildren<QLabel*>())
        if (l->property("explanatory").toBool())
            lines << l->text();
    return lines;
}

} // namespace

TEST(SettingsPage, SixGroupsInOrderWithTheirExplanatoryLines) {
    SettingsPage page;
    QStringList titles;
    for (const auto* g : page.groups())
        titles << g->header()->text();
    // Leading and doubled blanks belong to the expected texts here and below; trimming a caption
    // in the page breaks the comparison.
    EXPECT_EQ(titles, QStringList({"Основные параметры", " Альтернативные списки баз",
                                   "Настройки запуска Snegopat", "Оформление",
                                   "Параметры обновления ИБ", "Дополнительно"}));
    EXPECT_EQ(explanatoryLines(page),
              QStringList({" Параметры которые будут использованы по-умолчанию",
                           " Вы можете указать файл списка конфигураций (*.v8i)  который "
                           "необходимо использовать вместо стандартного списка",
                           " Выберите версию платформы для которой  необходимо запустить "
                           "Snegopat и выберите исполняемый файл",
                           " Выберите стиль и размер шрифта списка инф. баз для изменения "
                           "внешнего вида окна",
                           "Укажите интернет-ресурс для поиска обновлений",
                           " Дополнительные параметры"}));
    EXPECT_EQ(page.BtnSaveSetting->text(), "Сохранить  по-умолчанию");
    EXPECT_EQ(page.BtnSaveSetting->toolTip(), "Сохранить настройки");
    EXPECT_EQ(page.BtnResturn->text(), " Вернуться");
    EXPECT_EQ(page.BtnResturn->toolTip(), "Вернуться к списку");
}

TEST(SettingsPage, GroupsFoldAndUnfold) {
    SettingsPage page;
    auto* group = page.groups().at(3);
    // Folding first gives the header click a known state to reverse, whatever state the group
    // starts in.
    group->setExpanded(false);
    EXPECT_TRUE(group->content()->isHidden());
    group->header()->click();
    EXPECT_TRUE(group->isExpanded());
    EXPECT_FALSE(group->content()->isHidden());
}

TEST(SettingsPage, FixedListsWithTheirEntries) {
    SettingsPage page;
    // Reads the entries by index, so their order is compared too; options are stored as indexes
    // into these lists, and a reordered list would change the meaning of saved values.
    const auto entries = [](const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    for (const QComboBox* c : page.findChildren<QComboBox*>())
        EXPECT_FALSE(c->isEditable()) << c->objectName().toStdString();
    EXPECT_EQ(entries(page.ComboBoxIBDefault),
              QStringList({"1C:Предприятие 8.3", "1C:Предприятие 8.2", "1C:Предприятие 8.1"}));
    EXPECT_EQ(entries(page.ComboAfterRun),
              QStringList({"Свернуть в панель задач", "Свернуть в трэй", "Закрыть стартер",
                           "Ничего не делать"}));
    EXPECT_EQ(entries(page.ComboDblClick),
              QStringList({"1C:Предприятие", "1C:Предприятие с аутентификацией",
                           "1C:Предприятие с параметрами", "1C:Конфигуратор"}));
    EXPECT_EQ(entries(page.ComboBoxStyle), QStringList({"Стиль 1", "Стиль 2", "Стиль 3", "Стиль 4",
                                                        "Стиль 5", "Стиль 6", "Как в системе"}));
    EXPECT_EQ(entries(page.ComboSizeFont), QStringList({"8", "9", "10", "11"}));
}

TEST(SettingsPage, StartsWithTheStartStates) {
    SettingsPage page;
    // An untouched page must equal default-constructed settings; otherwise saving without a change
    // would alter options.
    EXPECT_EQ(page.settings(), ProgramSettings{});
    EXPECT_EQ(page.ComboBoxStyle->currentIndex(), 4);
    EXPECT_EQ(page.ComboBoxIBDefault->currentIndex(), 1);
    for (const QCheckBox* c : page.findChildren<QCheckBox*>())
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    // With its check box off, a list file's field and folder button stay disabled.
    EXPECT_FALSE(page.EditV81IBase->isEnabled());
    EXPECT_FALSE(page.ButtV83Folder->isEnabled());
}

TEST(SettingsPage, ControlsRoundTripEveryOption) {
    // Fields get values other than those a fresh page shows, for example index 0 where the page
    // starts at 1, so that an option lost on the way in or out cannot pass as its default.
    ProgramSettings s;
    s.v8version = 0;
    s.style = 5;
    s.backupPath = "/b";
    s.updateWebAddress = "http://u/";
    s.showDelConfigs = s.onMinimaze = s.autorun = true;
    s.onDblClick = 3;
    s.fontSize = 3;
    s.actionAfterRun = 2;
    s.check82 = true;
    s.v82 = "/x.v8i";
    // This path has no matching check, so it must survive the round trip while its field is
    // disabled.
    s.v81 = "/y.v8i";
    s.useSnegopat83 = true;
    s.snegopatExe = "/s/starter";
    s.useHotKeys = true;
    s.listViewStyle = 7;
    SettingsPage page;
    page.setSettings(s);
    EXPECT_EQ(page.settings(), s);
    // Loading settings must enable the fields just as a click on the check box does; only the 8.2
    // check is set among the two generations looked at here.
    EXPECT_TRUE(page.EditV82IBase->isEnabled());
    EXPECT_TRUE(page.ButtV82Folder->isEnabled());
    EXPECT_FALSE(page.EditV81IBase->isEnabled());
}

TEST(SettingsPage, IndexOutsideItsListShowsNoSelection) {
    ProgramSettings s;
    // The style list has seven entries, 0 to 6, so 9 points past its end.
    s.style = 9;
    SettingsPage page;
    page.setSettings(s);
    // -1 is Qt's index for no selection; the page neither clamps 9 to the last entry nor keeps the
    // previous style.
    EXPECT_EQ(page.ComboBoxStyle->currentIndex(), -1);
}

TEST(SettingsPage, CheckingAGenerationEnablesItsListFile) {
    SettingsPage page;
    // click() toggles the box and sends the signals a user's click would send; the second click
    // below must undo the first.
    page.CheckBoxV83->click();
    EXPECT_TRUE(page.EditV83IBase->isEnabled());
    EXPECT_TRUE(page.ButtV83Folder->isEnabled());
    page.CheckBoxV83->click();
    EXPECT_FALSE(page.EditV83IBase->isEnabled());
}

TEST(SettingsPage, LabelsToggleTheirCheckBoxesExceptHotKeys) {
    SettingsPage page;
    page.show();
    const struct {
        QLabel* label;
        QCheckBox* box;
        const char* caption;
    } cases[] = {
        {page.Label16, page.CheckWinPos, "Запоминать размеры и положение окна"},
        {page.Label18, page.CheckOnCloseMinimaze, " По кнопке закрытия прятать в трэй"},
        {page.Label19, page.CheckAutorun, " Запускать вместе с Windows"},
        {page.Label23, page.CheckOnMinimaze, "При сворачивании прятать в трэй"},
        {page.Label5, page.CheckSearchDelBases,
         " Искать временные файлы отсутствующих конфигураций"},
    };
    // Clicking each label twice shows that it toggles its box, and does not merely check it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.label->text(), QString::fromUtf8(c.caption));
        click(c.label);
        EXPECT_TRUE(c.box->isChecked()) << c.caption;
        click(c.label);
        EXPECT_FALSE(c.box->isChecked()) << c.caption;
    }
    // This label is looked up by its exact caption, leading blank included. The assertion stops
    // the test if the text has changed, before click would use a null pointer.
    QLabel* hotKeys = nullptr;
    for (QLabel* l : page.findChildren<QLabel*>())
        if (l->text() == " Использовать горячие клавиши")
            hotKeys = l;
    ASSERT_NE(hotKeys, nullptr);
    click(hotKeys);
    // The box starts unchecked, so one click on a label tied to it would leave it checked.
    EXPECT_FALSE(page.chkHotKeys->isChecked());
}

TEST(SettingsPage, ButtonsAndListsSignalTheWindow) {
    SettingsPage page;
    int saves = 0, returns = 0, style = -1;
    QObject::connect(&page, &SettingsPage::saveRequested, [&] { ++saves; });
    QObject::connect(&page, &SettingsPage::returnRequested, [&] { ++returns; });
    QObject::connect(&page, &SettingsPage::styleChosen, [&](int i) { style = i; });
    page.BtnSaveSetting->click();
    page.BtnResturn->click();
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // itself. The index must arrive unchanged in styleChosen.
    emit page.ComboBoxStyle->activated(2);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(style, 2);
}

/*
 * Checks that dialogs fit the screen, shorten long names, take their colours from the active style
 * and show keyboard focus, and that questions, the contact text and the in-window notice behave as
 * users see them. The parameterised tests run once per style name and put Silver back afterwards,
 * because the style is shared by the whole application. A widget is shown and pending events are
 * processed before its geometry is read, so that layout has settled. Colours are judged by
 * grabbing a widget into an image and comparing pixels with the active style's palette.
 */
#include "core/ini/IniFile.h"
#include "gui/backup/TFormSave.h"
#include "gui/cache/ClearBalloon.h"
#include "gui/dialogs/About.h"
#include "gui/dialogs/MessageBoxSink.h"
#include "gui/dialogs/TFormExecute.h"
#include "gui/params/TFormParams.h"
#include "gui/styles/ColorContrast.h"
#include "gui/styles/StyleThemes.h"
#include "gui/updates/TFormUpdate.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/TimedNotice.h"

#include "StyleTestNames.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace velmora::gui;

namespace {

// The pattern has 52 characters, so six copies make 312 and the cut leaves 250. The cut falls
// inside the fifth copy, after "организаци", so the text does not end in a space and its last
// three characters are "аци".
const QString kLongName =
    QString("ООО \"Очень длинное наименование организации\" филиал ").repeated(6).left(250);

// Sums the differences of the three channels and ignores alpha. The bound is exclusive:
// differences of 8, 8 and 7 add up to 23 and match, while 8, 8 and 8 make 24 and do not.
bool near(const QColor& a, const QColor& b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           tolerance;
}

// Adds one for each pixel within the default tolerance of near(), so blended edge pixels count
// only if they stay close to the colour. A null image has no rows and gives 0.
int pixelsNear(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), colour);
    return count;
}

// Compares sizes only, not the position. The frame geometry includes the window's title bar and
// borders, and the available geometry leaves out areas such as a task bar, so call this after the
// dialog is shown.
void expectWithinScreen(const QWidget& dialog) {
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_LE(dialog.frameGeometry().width(), screen.width()) << dialog.objectName().toStdString();
    EXPECT_LE(dialog.frameGeometry().height(), screen.height())
        << dialog.objectName().toStdString();
}

// Expects the label to keep the whole text while painting a shortened one. A label of another
// class ends this helper at the ASSERT, but the calling test still runs on.
void expectElidedWhole(const QLabel* label, const QString& whole) {
    const auto* elided = qobject_cast<const ElidedLabel*>(label);
    ASSERT_NE(elided, nullptr) << label->objectName().toStdString();
    EXPECT_EQ(elided->text(), whole);
    EXPECT_TRUE(elided->isElided()) << label->objectName().toStdString();
    EXPECT_TRUE(elided->shownText().contains(QStringLiteral("…")));
}

// The parameter is a style name. Leaving Silver behind matters because later tests in the same
// process would otherwise inherit the last style used here.
class DialogsInEveryStyle : public ::testing::TestWithParam<QString> {
protected:
    // A fatal failure in SetUp skips the test body, so an unknown style name cannot lead to checks
    // against the colours of the previous style.
    void SetUp() override { ASSERT_TRUE(applyStyleByName(GetParam())); }
    void TearDown() override { applyStyleByName(QStringLiteral("Silver")); }
};

// The header band of a dialog: the widget the style colours as a band.
QWidget* bandOf(QWidget& dialog) {
    // The search goes through nested children too and stops at the first match. A widget without
    // the property yields an invalid variant, which reads as false.
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (w->property("band").toBool())
            return w;
    return nullptr;
}

} // namespace

TEST(DialogFit, ALongNameNeverWidensADialogPastTheScreen) {
    velmora::test::Sandbox box;
    applyStyleByName(QStringLiteral("Silver"));

    TFormParams params;
    params.Init({QStringLiteral("9f1c2d3e-0000-4000-8000-00000000000a"), kLongName, "83"}, {}, 83);
    params.show();
    QApplication::processEvents();
    expectWithinScreen(params);
    expectElidedWhole(params.LblCaption, kLongName);
    // Maps the button's right edge into dialog coordinates. A caption that stretched the layout
    // would push the buttons out to the right, which the size check alone would not show.
    EXPECT_LE(params.BtnCancel->mapTo(&params, QPoint(params.BtnCancel->width(), 0)).x(),
              params.width());

    TFormSave runner(nullptr);
    // The runner lives on the stack, so Qt must not delete it when it is closed.
    runner.setAttribute(Qt::WA_DeleteOnClose, false);
    runner.SetParams({"Mode=Zip", "Title=СОХРАНЕНИЕ ИНФОРМАЦИОННОЙ БАЗЫ", "IBName=" + kLongName,
                      "DestPath=" + box.root()});
    runner.show();
    QApplication::processEvents();
    expectWithinScreen(runner);
    expectElidedWhole(runner.LabelCaption, kLongName);
    // Shortened in the middle: the name's end, which tells it from its neighbours, shows.
    EXPECT_TRUE(
        static_cast<ElidedLabel*>(runner.LabelCaption)->shownText().endsWith(kLongName.right(3)));

    TFormUpdate update(nullptr);
    // Set before show(), so the first layout already has to cope with the long text.
    update.LabelIBName->setText(kLongName);
    update.show();
    QApplication::processEvents();
    expectWithinScreen(update);
    expectElidedWhole(update.LabelIBName, kLongName);
}

TEST(DialogFit, EditableDropDownsShowTheirTextWhole) {
    velmora::test::Sandbox box;
    applyStyleByName(QStringLiteral("Silver"));
    // Init() is not called here, since only the height of the fields is checked and that does not
    // depend on their contents.
    TFormParams params;
    params.show();
    QApplication::processEvents();
    for (QLineEdit* field : {params.EditConfigID, params.EdtAppExe}) {
        // The field inside the drop-down is tall enough for a line of its text.
        EXPECT_GE(field->contentsRect().height(), field->fontMetrics().height())
            << field->objectName().toStdString();
    }
}

TEST(DialogFit, DisabledCredentialsHaveDisabledLabels) {
    velmora::test::Sandbox box;
    TFormParams params;
    // The order matters: the login box is ticked first, so the check shows that CheckRequire
    // disables the credentials even after a login mode was chosen.
    params.CheckLogin1->setChecked(true);
    params.CheckRequire->setChecked(true);
    for (QLabel* label : params.TabSheet2->findChildren<QLabel*>()) {
        // A label without a buddy would not be tied to any field, so the test stops there instead
        // of judging its state.
        ASSERT_NE(label->buddy(), nullptr) << label->text().toStdString();
        EXPECT_FALSE(label->isEnabled()) << label->text().toStdString();
    }
    params.CheckRequire->setChecked(false);
    // Ticked again so that the second half does not depend on whether CheckRequire cleared it.
    params.CheckLogin1->setChecked(true);
    EXPECT_TRUE(params.EdtUserName->isEnabled());
    int enabled = 0;
    for (QLabel* label : params.TabSheet2->findChildren<QLabel*>())
        enabled += label->isEnabled();
    EXPECT_EQ(enabled, 2); // the name and password of the 1C:Enterprise mode
}

TEST_P(DialogsInEveryStyle, EveryDialogHasTheStylesHeaderBand) {
    const StyleColours colours = activeStyleColours();
    velmora::test::Sandbox box;
    // Declared before the About dialog and therefore destroyed after it, so the settings outlive
    // the dialog that was given them.
    velmora::ini::IniFile noSettings(box.path("default.ini"));
    TFormExecute chooser;
    TFormParams params;
    TFormSave runner(nullptr);
    runner.setAttribute(Qt::WA_DeleteOnClose, false);
    TFormUpdate update(nullptr);
    TFormAbout about(nullptr, noSettings);
    const std::vector<QDialog*> dialogs{&chooser, &params, &runner, &update, &about};
    for (QDialog* dialog : dialogs) {
        dialog->show();
        QApplication::processEvents();
        QWidget* band = bandOf(*dialog);
        // Ends the test at the first dialog without a band, since the grab below needs a widget.
        ASSERT_NE(band, nullptr) << dialog->metaObject()->className();
        const QImage image = band->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // Samples one pixel in from the left and bottom edges, clear of the outermost row and
        // column. In an image 60 pixels high that is row 58, the last one being 59.
        const QColor pixel = image.pixelColor(1, image.height() - 2);
        EXPECT_TRUE(near(pixel, colours.band))
            << dialog->metaObject()->className() << " " << pixel.name().toStdString() << " "
            << colours.band.name().toStdString();
        dialog->hide();
    }
}

TEST_P(DialogsInEveryStyle, OutcomeColoursComeFromTheStyle) {
    const StyleColours colours = activeStyleColours();
    EXPECT_EQ(TFormSave::successColor(), colours.success);
    EXPECT_EQ(TFormSave::failureColor(), colours.failure);
    // Both backgrounds are tried because an outcome may stand on the window or on a field. A ratio
    // of 4.5 to 1 is the common minimum for readable text of ordinary size.
    for (const QColor& background : {colours.window, colours.base}) {
        EXPECT_GE(contrastRatio(colours.success, background), 4.5);
        EXPECT_GE(contrastRatio(colours.failure, background), 4.5);
    }
    // Green and red stay apart from the ordinary text: an outcome is seen at a glance.
    EXPECT_NE(colours.success, colours.text);
    // Only the dominant channel is fixed, which leaves a style free to choose its own shade of
    // green or red.
    EXPECT_GT(colours.success.green(), colours.success.red());
    EXPECT_GT(colours.failure.red(), colours.failure.green());
}

// Focus on each kind of control: a ring in the accent where there was none, and in a list a
// selection that changes from a quiet tint to the accent.
TEST_P(DialogsInEveryStyle, FocusIsVisible) {
    const StyleColours colours = activeStyleColours();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Кнопка"));
    auto* field = new QLineEdit(QStringLiteral("Текст"));
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Один"), QStringLiteral("Два")});
    auto* check = new QCheckBox(QStringLiteral("Флажок"));
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->addTopLevelItems({new QTreeWidgetItem({QStringLiteral("Первая база")}),
                            new QTreeWidgetItem({QStringLiteral("Вторая база")})});
    // Takes the focus away from the control being measured, so that its unfocused look can be
    // grabbed.
    auto* elsewhere = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{button, field, combo, check, tree, elsewhere})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    // Qt gives a widget the keyboard focus only in an active window, so without this wait the
    // focused and unfocused grabs could look alike.
    ASSERT_TRUE(velmora::test::waitFor([&] { return window.isActiveWindow(); }));
    tree->setCurrentItem(tree->topLevelItem(0));

    // Moves the focus first and then grabs the widget. The Tab reason matters, as Qt then treats
    // the window as driven by the keyboard, which styles may require before they draw a focus
    // mark.
    const auto accentPixels = [&](QWidget* w, bool focused) {
        (focused ? w : elsewhere)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        return pixelsNear(w->grab().toImage(), colours.accent);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{button, field, combo, check}) {
        // A two-pixel ring around the control, or around its caption for a check box.
        const QSize around = qobject_cast<QCheckBox*>(w)
                                 ? QSize(w->fontMetrics().horizontalAdvance(check->text()),
                                         w->fontMetrics().height())
                                 : w->size();
        // A lower bound of about half the ring's area, which leaves room for rounded corners and
        // blended pixels. A control of 100 by 30 needs 260 more accent pixels, while a full
        // two-pixel ring inside it has 504.
        const int ring = 2 * (around.width() + around.height());
        // Measured as a baseline, so accent pixels that the control shows without focus do not
        // count towards the ring.
        const int without = accentPixels(w, false);
        const int with = accentPixels(w, true);
        EXPECT_GE(with - without, ring)
            << w->metaObject()->className() << " " << with << " " << without;
    }

    const QRect row = tree->visualItemRect(tree->topLevelItem(0));
    // Near the right end of the row, where the short caption does not reach, so the pixel shows
    // the selection's background. The row rectangle is in viewport coordinates, hence the grab of
    // the viewport below.
    const QPoint inRow(row.right() - 4, row.center().y());
    const auto rowColour = [&](bool focused) {
        (focused ? static_cast<QWidget*>(tree) : elsewhere)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        return tree->viewport()->grab().toImage().pixelColor(inRow);
    };
    EXPECT_TRUE(near(rowColour(true), colours.accent)) << rowColour(true).name().toStdString();
    EXPECT_TRUE(near(rowColour(false), colours.quietSelection))
        << rowColour(false).name().toStdString();
}

// GoogleTest allows only letters, digits and underscores in these names, so a function supplies
// them instead of the raw style names.
INSTANTIATE_TEST_SUITE_P(Styles, DialogsInEveryStyle, ::testing::ValuesIn(styleNames().toList()),
                         velmora::test::styleTestName);

// The decision rests on the text alone. Replacing a shortcut and storing a password count as
// destructive along with deletions, while creating a shortcut or opening a folder does not.
TEST(Questions, ADestructiveQuestionDefaultsToNo) {
    const struct {
        const char* text;
        bool destructive;
    } cases[] = {
        {"Удалить приложение из списка?\r\n(Калькулятор)", true},
        {"Будут удалены временные файлы конфигурации \"Бух\" !\r\nПродолжать? ", true},
        {"Удалить временные файлы для всех конфигураций?", true},
        {"Ярлык с таким именем уже существует!\r\nЗаменить?", true},
        {"Вы разрешаете прописать пароль в ярлык для запуска конфигурации?", true},
        {"Создать ярлык для информационный базы\r\nБухгалтерия?", false},
        {"Копия экрана успешно создана!\r\nОткрыть каталог c изображением?\r\n/tmp/a.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageBoxSink::isDestructiveQuestion(QString::fromUtf8(c.text)), c.destructive)
            << c.text;

    // The box itself: Enter would answer "Нет".
    MessageBoxSink sink;
    // One destructive question and one harmless one, so the default button is seen in both states.
    for (const auto& c : {cases[0], cases[5]}) {
        bool noIsDefault = false;
        bool seen = false;
        // Queued before the question is asked, because askQuestion() does not return until the box
        // is answered. The timer fires inside the box's own event loop, while the captured locals
        // are still alive.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            // Read before the click, which closes the box.
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            box->button(QMessageBox::No)->click();
        });
        EXPECT_FALSE(sink.askQuestion(QString::fromUtf8(c.text)));
        EXPECT_TRUE(seen);
        EXPECT_EQ(noIsDefault, c.destructive) << c.text;
    }
}

TEST(About, SaysOnceThatNoContactIsSet) {
    velmora::test::Sandbox box;
    const auto shownTexts = [](const QDialog& about) {
        QStringList texts;
        // Asks whether the label would show if the dialog did, so the dialog need not be opened
        // and hidden labels are left out.
        for (const QLabel* label : about.findChildren<QLabel*>())
            if (label->isVisibleTo(&about))
                texts << label->text();
        return texts.join('\n');
    };
    {
        velmora::ini::IniFile settings(box.path("none.ini"));
        TFormAbout about(nullptr, settings);
        EXPECT_EQ(shownTexts(about).count(QStringLiteral("не указан")), 1);
    }
    {
        velmora::ini::IniFile settings(box.path("mail.ini"));
        // The dialog receives this same object, so the address needs no save() to be seen.
        settings.writeString("About", "Email", "team@example.org");
        TFormAbout about(nullptr, settings);
        EXPECT_EQ(shownTexts(about).count(QStringLiteral("не указан")), 0);
        EXPECT_TRUE(shownTexts(about).contains(QStringLiteral("team@example.org")));
    }
}

TEST(ClearBalloon, WithoutATrayANoticeStaysInTheWindowForItsTime) {
    QWidget window;
    window.resize(500, 400);
    auto* tree = new QTreeWidget(&window);
    tree->setGeometry(10, 10, 200, 300);
    window.show();
    QApplication::processEvents();

    const ClearBalloon shown = ShowClearBalloon(tree, QStringLiteral("[Бухгалтерия]"),
                                                QStringLiteral("Временные файлы удалены!\r\n"), 20);
    EXPECT_EQ(shown.title, "[Бухгалтерия]");
    // The guarded pointer turns null when the notice is deleted, which the later checks rely on.
    QPointer<TimedNotice> notice = window.findChild<TimedNotice*>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->title(), "[Бухгалтерия]");
    // The line break at the end of the message is gone from the notice.
    EXPECT_EQ(notice->text(), "Временные файлы удалены!");
    EXPECT_TRUE(window.rect().contains(notice->geometry()));
    // The interval is in milliseconds, so the notice stays for five seconds here.
    EXPECT_EQ(notice->closeTimer()->interval(), 5000);
    EXPECT_TRUE(notice->closeTimer()->isActive());

    // A message box that opens and closes over the window leaves the notice where it is.
    {
        QMessageBox question(QMessageBox::Question, "Вопрос", "Продолжать?",
                             QMessageBox::Yes | QMessageBox::No, &window);
        question.show();
        QApplication::processEvents();
        question.close();
        QApplication::processEvents();
    }
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());

    // A second balloon replaces the first; its time over, it closes.
    ShowClearBalloon(tree, QStringLiteral("[Зарплата]"), QStringLiteral("Готово"), 20);
    // A deferred deletion waits for the event loop, so it is forced here. Otherwise the old notice
    // could still be a child of the window and the search below might find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(notice);
    notice = window.findChild<TimedNotice*>();
    ASSERT_TRUE(notice);
    notice->closeTimer()->start(0); // its time is over at once
    // The deferred deletion is delivered on each poll, since the timer may close the notice in any
    // round.
    EXPECT_TRUE(velmora::test::waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return notice.isNull();
    }));
}

/*
 * Drives the launch dialog as a user would and reads the outcome from its public widgets and
 * GetResult(). Init() fills the dialog from a list of infobase parameters and the lines of a key
 * file; after that the grid adds keys to, or takes them out of, the editable line that GetResult()
 * returns. The tests also guard what must not be seen, namely the user and the passwords, and the
 * layout with long texts. Tests that send keys or measure geometry show the dialog first, the
 * others work on it unshown.
 */
#include "gui/dialogs/TFormExecute.h"
#include "gui/widgets/ElidedLabel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using velmora::gui::TFormExecute;

namespace {

// Only three of the six lines become rows: the section header, the line without "=" and the one
// with an empty key are dropped. Blanks before a key are trimmed, so the rows are 0 "/UC", 1
// "/ClearCache" and 2 "/L", which the tests below address by number.
const QStringList kKeys = {"[KEYS]",
                           "UC=Игнорирование блокировок",
                           "ClearCache=Очистка кэша клиент-серверных вызовов",
                           "no equals",
                           "=x",
                           "  L=Каталог локализованных ресурсов интерфейса (например,\"RU\")"};

// Init() reads these strings by position: 0 is the name, 1 the connection line, 3 the user, 4 the
// password and 5 the initial start keys. Tests that need another name or connection line replace
// that entry.
QStringList params(const QString& keys) {
    return {"Бухгалтерия", R"(Srvr="srv";Ref="acc";)", "83", "Иванов", "секретный-пароль", keys};
}

// The seven keys the program seeds "cmdkeys.ini" with.
const QStringList kSeededKeys = {"[KEYS]",
                                 "UC=Игнорирование блокировок",
                                 "ClearCache=Очистка кэша клиент-серверных вызовов",
                                 "DisableStartupMessages=Игнорирование предупреждающих сообщений",
                                 "Debug=Запук в режиме отладки",
                                 "L=Каталог локализованных ресурсов интерфейса (например,\"RU\")",
                                 "WA-=Запрет применения Windows-аутентификации при старте",
                                 "WA+=Обязательное применение Windows-аутентификации при старте"};

// A dialog shown and active, so that keys go to the widget with the focus.
void showActive(TFormExecute& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    // Lets the pending show, activation and layout events run before focus or geometry is relied
    // on.
    QApplication::processEvents();
}

// A key pressed and released with the focus on a widget: what the widget leaves goes to its
// parents, as with a real key.
void pressKey(QWidget* widget, int key) {
    // sendEvent delivers at once, so the effect of the key can be checked on the next line without
    // running the event loop.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void doubleClickRow(TFormExecute& form, int row) {
    // The handler takes no arguments and works on the current row, so the row has to be selected
    // before it is called.
    form.ValueListEditor1->setCurrentCell(row, 0);
    form.ValueListEditor1DblClick();
}

TEST(TFormExecute, ShowsTheInfobaseAndTheKnownKeys) {
    TFormExecute form;
    form.Init(params("/DisableStartupMessages"), kKeys);
    EXPECT_EQ(form.windowTitle(), "Запуск 1С:Предприятие 8 ");
    EXPECT_EQ(form.LabelCaption->text(), "Бухгалтерия");
    EXPECT_EQ(form.LabelPath->text(), R"(Srvr="srv";Ref="acc";)");
    EXPECT_EQ(form.EditParams->text(), "/DisableStartupMessages");
    ASSERT_EQ(form.ValueListEditor1->rowCount(), 3);
    EXPECT_EQ(form.ValueListEditor1->item(2, 0)->text(), "/L");
    EXPECT_EQ(form.ValueListEditor1->horizontalHeaderItem(0)->text(), "Параметр");
    EXPECT_EQ(form.ValueListEditor1->horizontalHeaderItem(1)->text(), "Краткое описание");
    EXPECT_EQ(form.BtnOK->text(), "  Запустить ");
    EXPECT_TRUE(form.BtnOK->isDefault());
    EXPECT_EQ(form.SpeedButton1->toolTip(), "Очистить");
    EXPECT_EQ(form.Shape1->maximumHeight(), 46);

    // A second Init starts the grid afresh.
    form.Init(params(""), kKeys.mid(0, 2));
    // Only "[KEYS]" and the UC line are passed this time; had the old rows stayed, there would be
    // 3 + 1 = 4.
    EXPECT_EQ(form.ValueListEditor1->rowCount(), 1);
}

TEST(TFormExecute, NeverShowsTheUserOrThePassword) {
    TFormExecute form;
    form.Init(params(""), kKeys);
    form.show();
    // Going through all child labels and edits, not just the named ones, means that a widget added
    // later is checked too.
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains("Иванов"));
        EXPECT_FALSE(label->text().contains("секретный-пароль"));
    }
    for (const QLineEdit* edit : form.findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->text().contains("секретный-пароль"));
    EXPECT_FALSE(form.windowTitle().contains("Иванов"));
}

// Both spellings are covered: a quoted Pwd keeps its quotes, a bare wsp has none. The mask is six
// asterisks for a five-letter password, so it does not give away the length. The user name in the
// line is left as it is.
TEST(TFormExecute, APasswordInTheConnectionLineIsMasked) {
    TFormExecute form;
    QStringList param = params("");
    param[1] = R"(Srvr="srv";Ref="acc";Usr="Иванов";Pwd="тайна";)";
    form.Init(param, kKeys);
    EXPECT_EQ(form.LabelPath->text(), R"(Srvr="srv";Ref="acc";Usr="Иванов";Pwd="******";)");
    param[1] = R"(ws="http://h/acc";wsn=u;wsp=тайна)";
    form.Init(param, kKeys);
    EXPECT_EQ(form.LabelPath->text(), R"(ws="http://h/acc";wsn=u;wsp=******)");
}

TEST(TFormExecute, ADoubleClickTogglesTheKey) {
    TFormExecute form;
    form.Init(params(""), kKeys);
    doubleClickRow(form, 0);
    EXPECT_EQ(form.GetResult(), "/UC");
    doubleClickRow(form, 0);
    EXPECT_EQ(form.GetResult(), "");

    // The key stands last here, after another one. Taking it out must also remove the blank
    // between them, so the result is "/ClearCache" with nothing trailing.
    form.EditParams->setText("/ClearCache /UC");
    doubleClickRow(form, 0);
    EXPECT_EQ(form.GetResult(), "/ClearCache");
    doubleClickRow(form, 2);
    EXPECT_EQ(form.GetResult(), "/ClearCache /L");
}

TEST(TFormExecute, TheClearButtonEmptiesTheLine) {
    TFormExecute form;
    form.Init(params("/UC /L"), kKeys);
    form.SpeedButton1->click();
    EXPECT_EQ(form.GetResult(), "");
    form.EditParams->setText("  /UC ");
    EXPECT_EQ(form.GetResult(), "  /UC ") << "the result is not trimmed";
}

TEST(TFormExecute, TheButtonsCloseWithTheirResult) {
    // click() runs the buttons' handlers directly, so neither dialog has to be shown or executed
    // for result() to be set.
    TFormExecute ok;
    ok.Init(params(""), kKeys);
    ok.BtnOK->click();
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    TFormExecute cancel;
    cancel.Init(params(""), kKeys);
    cancel.BtnCancel->click();
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
}

TEST(TFormExecute, KeysAreAddedByKeyboardAndEnterInTheLineStarts) {
    TFormExecute form;
    form.Init(params(""), kKeys);
    showActive(form);
    form.ValueListEditor1->setFocus();
    form.ValueListEditor1->setCurrentCell(0, 0);
    pressKey(form.ValueListEditor1, Qt::Key_Return);
    EXPECT_EQ(form.GetResult(), "/UC");
    // The start button is the dialog's default, so an Enter that the grid did not consume would
    // reach the dialog and start the infobase.
    EXPECT_TRUE(form.isVisible()) << "Enter on a row adds its key and starts nothing";
    // Down moves from row 0 to row 1, which is "/ClearCache". Space toggles the current row just
    // as Enter does.
    pressKey(form.ValueListEditor1, Qt::Key_Down);
    pressKey(form.ValueListEditor1, Qt::Key_Space);
    EXPECT_EQ(form.GetResult(), "/UC /ClearCache");
    pressKey(form.ValueListEditor1, Qt::Key_Enter); // the keypad's Enter takes it out
    EXPECT_EQ(form.GetResult(), "/UC");
    EXPECT_TRUE(form.isVisible());

    // Tab leaves the grid; Enter in the line starts.
    form.EditParams->setFocus();
    // The same key that toggled a row in the grid now accepts the dialog, because the focus is in
    // the line.
    pressKey(form.EditParams, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetResult(), "/UC");
}

TEST(TFormExecute, EveryRowAndTheLongestKeyAreVisible) {
    TFormExecute form;
    form.Init(params(""), kSeededKeys);
    showActive(form);
    QTableWidget* grid = form.ValueListEditor1;
    // Eight lines went in; the section header makes no row.
    ASSERT_EQ(grid->rowCount(), 7);
    // The last row lies wholly within the grid's viewport.
    const int lastBottom = grid->rowViewportPosition(6) + grid->rowHeight(6);
    // The position is relative to the viewport and turns negative when a row is scrolled off the
    // top, so both ends are checked.
    EXPECT_GE(grid->rowViewportPosition(6), 0);
    EXPECT_LE(lastBottom, grid->viewport()->height());
    // The key column holds its longest key.
    const int longest = grid->fontMetrics().horizontalAdvance("/DisableStartupMessages");
    EXPECT_GT(grid->columnWidth(0), longest);
    // A floor in pixels as well, for fonts in which the longest key is narrower than that.
    EXPECT_GE(grid->columnWidth(0), 150);
}

TEST(TFormExecute, ALongNameNeverWidensTheDialogPastTheScreen) {
    TFormExecute form;
    QStringList param = params("");
    // The phrase has 39 characters, so seven copies make 273 and are cut to exactly 250. The path
    // below adds 40 folders of 8 characters each.
    param[0] = QString("Очень длинное наименование организации ").repeated(7).left(250);
    param[1] = R"(File="/srv/)" + QString("каталог/").repeated(40) + R"(";)";
    form.Init(param, kSeededKeys);
    showActive(form);
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_LE(form.frameGeometry().width(), screen.width());
    // Maps the right edge of the Cancel button into the dialog's coordinates; a value beyond the
    // dialog's width would mean that the button is cut off.
    EXPECT_LE(form.BtnCancel->mapTo(&form, QPoint(form.BtnCancel->width(), 0)).x(), form.width());
    // The name is shortened, and whole in the label's text and its tooltip.
    auto* caption = qobject_cast<velmora::gui::ElidedLabel*>(form.LabelCaption);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isElided());
    EXPECT_TRUE(caption->shownText().contains(QStringLiteral("…")));
    // text() must still give the full name; only shownText() carries the shortened form.
    EXPECT_EQ(caption->text(), param[0]);
}

} // namespace

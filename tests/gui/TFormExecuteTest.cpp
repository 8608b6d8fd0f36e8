#include "gui/dialogs/TFormExecute.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using velmora::gui::TFormExecute;

namespace {

const QStringList kKeys = {"[KEYS]",
                           "UC=Игнорирование блокировок",
                           "ClearCache=Очистка кэша клиент-серверных вызовов",
                           "no equals",
                           "=x",
                           "  L=Каталог локализованных ресурсов интерфейса (например,\"RU\")"};

QStringList params(const QString& keys) {
    return {"Бухгалтерия", R"(Srvr="srv";Ref="acc";)", "83", "Иванов", "секретный-пароль", keys};
}

void doubleClickRow(TFormExecute& form, int row) {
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
    EXPECT_EQ(form.ValueListEditor1->rowCount(), 1);
}

TEST(TFormExecute, NeverShowsTheUserOrThePassword) {
    TFormExecute form;
    form.Init(params(""), kKeys);
    form.show();
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains("Иванов"));
        EXPECT_FALSE(label->text().contains("секретный-пароль"));
    }
    for (const QLineEdit* edit : form.findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->text().contains("секретный-пароль"));
    EXPECT_FALSE(form.windowTitle().contains("Иванов"));
}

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
    TFormExecute ok;
    ok.Init(params(""), kKeys);
    ok.BtnOK->click();
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    TFormExecute cancel;
    cancel.Init(params(""), kKeys);
    cancel.BtnCancel->click();
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
}

} // namespace

#include "gui/trees/HistoryListFilter.h"
#include "gui/trees/HistoryList.h"
#include "support/Sandbox.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace velmora::gui;

namespace {

// The run history with the window's own filter on it; the rows are hidden and shown in one
// batch per keystroke.
class HistoryListFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = std::make_unique<HistoryList>(nullptr);
        filter = new HistoryListFilter(list.get());
        std::vector<velmora::favorites::HistoryRow> rows;
        const QDateTime now = QDateTime::currentDateTime();
        const char* captions[] = {"Бухгалтерия", "Склад север", "Зарплата", "Склад юг", "Кадры"};
        for (int i = 0; i < 5; ++i)
            rows.push_back({QString::fromUtf8(captions[i]), 83, now.addSecs(-i),
                            QStringLiteral("Srvr=\"s\";Ref=\"b%1\";").arg(i),
                            QStringLiteral("id-%1").arg(i)});
        list->model()->setRows(std::move(rows));
        list->resize(400, 300);
        list->show();
        list->selectRow(0);
    }

    QTableView* view() const { return list->ListViewHistory(); }
    std::vector<int> shownRows() const {
        std::vector<int> shown;
        for (int row = 0; row < list->rowCount(); ++row)
            if (!view()->isRowHidden(row))
                shown.push_back(row);
        return shown;
    }

    velmora::test::Sandbox box;
    std::unique_ptr<HistoryList> list;
    HistoryListFilter* filter = nullptr;
};

} // namespace

TEST_F(HistoryListFilterTest, RowsShownAreTheMatchesLaidOutFromTheTopAndTheSelectionOnOne) {
    struct Case {
        const char* text;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"склад", {1, 3}},      {"склад ю", {3}},      {"нет такой", {}},
        {"а", {0, 1, 2, 3, 4}}, {"", {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        filter->applyFilter(QString::fromUtf8(c.text));
        EXPECT_EQ(shownRows(), c.shown) << c.text;
        // The first row shown is at the top of the list: the layout follows the batch.
        const int top = view()->rowAt(1);
        EXPECT_EQ(top, c.shown.empty() ? -1 : c.shown.front()) << c.text;
        if (c.shown.empty()) {
            EXPECT_FALSE(view()->selectionModel()->hasSelection()) << c.text;
        } else {
            const int current = view()->currentIndex().row();
            EXPECT_FALSE(view()->isRowHidden(current)) << c.text;
        }
    }
}

TEST_F(HistoryListFilterTest, SelectionStaysOnItsRowWhileThatRowIsShown) {
    list->selectRow(3);
    filter->applyFilter(QStringLiteral("склад"));
    EXPECT_EQ(view()->currentIndex().row(), 3);
    filter->applyFilter(QStringLiteral("север"));
    EXPECT_EQ(view()->currentIndex().row(), 1);
    // Emptied: the row the filter moved the selection off is selected again.
    filter->applyFilter(QString());
    EXPECT_EQ(view()->currentIndex().row(), 3);
    EXPECT_EQ(shownRows().size(), 5u);

    // A row the user chose while filtering stays chosen.
    list->selectRow(0);
    filter->applyFilter(QStringLiteral("склад")); // moves it off row 0 to row 1
    EXPECT_EQ(view()->currentIndex().row(), 1);
    list->selectRow(3);
    filter->applyFilter(QString());
    EXPECT_EQ(view()->currentIndex().row(), 3);
}

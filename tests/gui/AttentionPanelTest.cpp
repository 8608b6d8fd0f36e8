// The attention view on a sandbox catalogue: which infobases it lists with which reasons, how a
// row is chosen from the keyboard and the mouse, and the counts of the tab captions.
#include "gui/attention/AttentionPanel.h"
#include "core/catalogue/LastRunDate.h"
#include "core/catalogue/TreeFill.h"
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace velmora;
using velmora::attention::GenerationTree;
using velmora::attention::ReportRow;
using velmora::gui::AttentionPanel;
using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::Sandbox;

namespace {

// These IDs tie three sources together: the catalogue entry, the cache folder named after it and
// the copy status. The constants are named after the state SetUp gives each infobase.
const QString kMissing = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kNeverStarted = "aaaaaaaa-0000-0000-0000-000000000002";
const QString kLargeCache = "aaaaaaaa-0000-0000-0000-000000000003";
const QString kFine = "aaaaaaaa-0000-0000-0000-000000000004";
const QString kOnly82 = "aaaaaaaa-0000-0000-0000-000000000005";
const QString kOld81 = "aaaaaaaa-0000-0000-0000-000000000006";

// A catalogue of four infobases in the list that 8.2 and 8.3 share (one with its folder gone, one
// never started, one with a cache of 1.5 MiB, one fine), one for 8.2 alone and one for 8.1.
// Every infobase but the 8.1 one has a good copy of yesterday.
class AttentionPanelTest : public ::testing::Test {
protected:
    // The files and catalogues have to be in place before the trees are filled, because
    // FillGeneration reads them when it is called.
    void SetUp() override {
        // An entry without this setting counts as never started. That is how the two 8.3 and 8.2
        // entries without it, and the 8.1 one, get that reason.
        const QString started = catalogue::FormatLastRunDate(now_.addDays(-1));
        box_.writeFile("bases/big/1Cv8.1CD", QByteArray(4096, 'x'));
        box_.writeFile("bases/fine/1Cv8.1CD", QByteArray(4096, 'x'));
        // 1536 KiB make 1.5 MiB, above the limit of 1 MB set below. The fine infobase has 1 KiB
        // and stays under it.
        box_.writeFile("~/.1cv8/1C/1cv8/" + kLargeCache + "/c.bin", QByteArray(1536 * 1024, 'x'));
        box_.writeFile("~/.1cv8/1C/1cv8/" + kFine + "/c.bin", QByteArray(1024, 'x'));
        CatalogueBuilder()
            .group("Отдел", "g")
            .infobase("Пропавшая", kMissing)
            .file(box_.path("bases/gone"))
            .folder("/Отдел")
            .setting("LastRunDate", started)
            .infobase("Новая", kNeverStarted)
            .server("srv", "new")
            .infobase("Большая", kLargeCache)
            .file(box_.path("bases/big"))
            .setting("LastRunDate", started)
            .infobase("Исправная", kFine)
            .file(box_.path("bases/fine"))
            .setting("LastRunDate", started)
            .infobase("Только для 8.2", kOnly82)
            .server("srv", "old")
            .line("Version", "8.2.19.130")
            .write(box_, Generation::V83);
        CatalogueBuilder()
            .infobase("Давняя", kOld81)
            .server("srv", "81")
            .write(box_, Generation::V81);

        for (const int generation : {81, 82, 83})
            fills_.push_back(catalogue::FillGeneration(generation));
        // kOld81 gets no status here, and an infobase without one is reported as having no good
        // copy.
        for (const QString& id : {kMissing, kNeverStarted, kLargeCache, kFine, kOnly82}) {
            backup::CopyStatus copy;
            copy.id = id;
            copy.goodCopies = 1;
            copy.hasNewest = true;
            copy.newest.kind = "ZIP";
            copy.newest.ended = now_.addDays(-1);
            copy.newestPath = "/copies/" + id + ".zip";
            copies_ << copy;
        }
        // The other limits keep their defaults, under which a copy made yesterday raises no
        // reason.
        limits_.cacheLimitMB = 1;
    }

    // The trees as the window holds them, in its tab order.
    QVector<GenerationTree> trees() const {
        // The result holds addresses of trees inside fills_, so it is valid only until fills_ is
        // changed.
        QVector<GenerationTree> out;
        for (const catalogue::FillResult& fill : fills_)
            out << GenerationTree{fill.generation, &fill.tree};
        return out;
    }

    // Worked out anew at each call from fills_, copies_ and limits_. A change on disk shows only
    // after fills_ has been filled again.
    QVector<ReportRow> rows() const {
        return attention::AttentionRows(trees(), copies_, limits_, now_);
    }

    Sandbox box_;
    // Taken once, so that the dates written in SetUp and the report are measured from the same
    // moment.
    QDateTime now_ = QDateTime::currentDateTime();
    std::vector<catalogue::FillResult> fills_;
    QVector<backup::CopyStatus> copies_;
    settings::AttentionSettings limits_;
};

QString cellText(const AttentionPanel& panel, int row, int column) {
    return panel.model()->index(row, column).data().toString();
}

} // namespace

TEST_F(AttentionPanelTest, ListsTheInfobasesThatNeedCareWithTheirReasons) {
    AttentionPanel panel;
    panel.setRows(rows());

    // Five of the six infobases: only kFine gives no reason.
    EXPECT_EQ(panel.summaryLabel()->text(), "Требуют внимания: 5");
    QStringList headers;
    for (int c = 0; c < panel.model()->columnCount(); ++c)
        headers << panel.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Информационная база", "Поколение", "Причины"}));

    // By generation, the newest first, then in tree order; the fine infobase is left out.
    struct Expected {
        QString name, generation, reasons, id;
    };
    // Tree order differs from the order in which SetUp wrote the entries: "Большая" was written
    // third and comes first. Shared entries are shown once, as 8.3. The cache size is 1536 / 1024
    // = 1,50 with a decimal comma, and several reasons are joined by a semicolon.
    const QVector<Expected> expected = {
        {"Большая", "8.3", "кэш 1,50 МБ больше предела 1,00 МБ", kLargeCache},
        {"Новая", "8.3", "ни разу не запускалась", kNeverStarted},
        {"Пропавшая", "8.3", "нет каталога базы", kMissing},
        {"Только для 8.2", "8.2", "ни разу не запускалась", kOnly82},
        {"Давняя", "8.1", "нет ни одной хорошей копии; ни разу не запускалась", kOld81},
    };
    // An ASSERT, since the loop below reads as many rows as are expected.
    ASSERT_EQ(panel.model()->rowCount(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        SCOPED_TRACE(expected[r].name.toStdString());
        EXPECT_EQ(cellText(panel, r, AttentionPanel::NameColumn), expected[r].name);
        EXPECT_EQ(cellText(panel, r, AttentionPanel::GenerationColumn), expected[r].generation);
        EXPECT_EQ(cellText(panel, r, AttentionPanel::ReasonsColumn), expected[r].reasons);
        EXPECT_EQ(panel.model()->index(r, 0).data(AttentionPanel::IdRole).toString(),
                  expected[r].id);
    }
}

TEST_F(AttentionPanelTest, EnterAndDoubleClickChooseTheInfobase) {
    AttentionPanel panel;
    // Mouse positions are taken from the laid-out rows, so the view needs a size that shows the
    // fifth row and has to be shown.
    panel.resize(600, 300);
    panel.setRows(rows());
    panel.show();
    QList<std::pair<int, QString>> chosen;
    QObject::connect(&panel, &AttentionPanel::infobaseChosen,
                     [&](int generation, const QString& id) {
                         chosen.append({generation, id});
                     });

    // The first row is current at once, so Enter needs no click before it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent returns after the event has been handled, so the choice is already recorded when
    // the next key is sent.
    QApplication::sendEvent(panel.view(), &enter);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(panel.view(), &down);
    // Enter on the keypad is a different key code from Return, and both have to choose. The Down
    // key before it has moved the current row to row 1.
    QKeyEvent keypadEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(panel.view(), &keypadEnter);

    // The point lies in the reasons column of the fifth row, so choosing must not depend on
    // hitting the name.
    const QModelIndex last = panel.model()->index(4, AttentionPanel::ReasonsColumn);
    const QPoint at = panel.view()->visualRect(last).center();
    QWidget* viewport = panel.view()->viewport();
    // The events of a double click in the order Qt delivers them. The first press and release must
    // not choose by themselves, or kOld81 would be recorded twice.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The buttons argument tells what is held down after the event, hence no button for a
        // release.
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    EXPECT_EQ(chosen, (QList<std::pair<int, QString>>{
                          {83, kLargeCache}, {83, kNeverStarted}, {81, kOld81}}));
}

TEST_F(AttentionPanelTest, CountsPerGenerationTakeASharedEntryAs83s) {
    const QVector<ReportRow> all = rows();
    // The four entries shared by 8.2 and 8.3 include three that need care, and they count for 8.3
    // alone. Counted in both trees they would make 4 for 8.2 instead of 1.
    EXPECT_EQ(attention::AttentionCount(all, 83), 3);
    EXPECT_EQ(attention::AttentionCount(all, 82), 1);
    EXPECT_EQ(attention::AttentionCount(all, 81), 1);
    EXPECT_EQ(attention::AttentionCount({}, 83), 0);
}

TEST_F(AttentionPanelTest, AFreshListKeepsTheCurrentInfobaseAndNamesNoneWhenAllAreFine) {
    AttentionPanel panel;
    panel.setRows(rows());
    panel.view()->setCurrentIndex(panel.model()->index(2, 0)); // "Пропавшая"

    // Its folder is back and the large cache is cleared: both rows go, and with the current
    // infobase gone the first row becomes current.
    box_.writeFile("bases/gone/1Cv8.1CD", "");
    // Overwrites the large cache with an empty file, so its size falls from 1.5 MiB to 0, below
    // the limit.
    box_.writeFile("~/.1cv8/1C/1cv8/" + kLargeCache + "/c.bin", "");
    // Emptied first, or rows() would be given each generation twice, once with the old tree.
    fills_.clear();
    for (const int generation : {81, 82, 83})
        fills_.push_back(catalogue::FillGeneration(generation));
    QVector<ReportRow> fresh = rows();
    // Five rows less the two mended ones leave kNeverStarted, kOnly82 and kOld81. The ASSERT
    // protects the access to fresh[0].
    ASSERT_EQ(fresh.size(), 3);
    EXPECT_EQ(fresh[0].id, kNeverStarted);
    panel.setRows(fresh);
    EXPECT_EQ(panel.summaryLabel()->text(), "Требуют внимания: 3");
    EXPECT_EQ(panel.view()->currentIndex().row(), 0);
    EXPECT_EQ(panel.view()->currentIndex().data(AttentionPanel::IdRole).toString(), kNeverStarted);

    // A row before the current one goes: the current row follows its infobase.
    panel.view()->setCurrentIndex(panel.model()->index(1, 0)); // "Только для 8.2"
    // kOnly82 moves from row 1 to row 0. A panel that kept the row number instead of the ID would
    // end up on kOld81.
    fresh.removeFirst();
    panel.setRows(fresh);
    EXPECT_EQ(panel.view()->currentIndex().data(AttentionPanel::IdRole).toString(), kOnly82);

    // With no rows the summary is a sentence of its own and not a count of 0.
    panel.setRows({});
    EXPECT_EQ(panel.model()->rowCount(), 0);
    EXPECT_EQ(panel.summaryLabel()->text(), "Все информационные базы в порядке");
}

TEST_F(AttentionPanelTest, NamesFromOutsideStayPlainTextInTheirToolTips) {
    // Built by hand, without the catalogue, so that the caption can hold markup and be too long
    // for its column.
    ReportRow row;
    row.generation = 83;
    row.id = kFine;
    row.caption = "<b>Жирная</b> база с очень длинным именем, которое не помещается в столбец";
    row.reasons = {{attention::AttentionKind::NeverStarted, "ни разу не запускалась"}};
    AttentionPanel panel;
    panel.setRows({row});
    const QModelIndex name = panel.model()->index(0, AttentionPanel::NameColumn);
    // The cell keeps the caption unchanged. Only the tool tip is escaped, because Qt shows a tool
    // tip as rich text when its text looks like markup.
    EXPECT_EQ(name.data().toString(), row.caption);
    const QString tip = name.data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains("&lt;b&gt;Жирная&lt;/b&gt;")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("<b>"));
    // Eliding in the middle keeps both the start and the end of a long name readable.
    EXPECT_EQ(panel.view()->textElideMode(), Qt::ElideMiddle);
    // Focus given to the panel goes on to the view, which is where the Enter and arrow keys are
    // handled.
    EXPECT_EQ(panel.focusProxy(), panel.view());
    EXPECT_EQ(panel.view()->focusPolicy(), Qt::StrongFocus);
}

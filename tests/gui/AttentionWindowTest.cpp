// The infobases that need care in the main window: the toggle shows the list under the trees with
// its count, and choosing a row shows that infobase in its tree.
#include "MainWindowFixture.h"
#include "core/catalogue/DataTree.h"
#include "core/settings/AttentionSettings.h"
#include "gui/attention/AttentionPanel.h"
#include "gui/settings/SettingsPage.h"
#include "gui/trees/InfobaseTreePage.h"
#include "support/CatalogueBuilder.h"

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>

using namespace velmora;

namespace {

const QString kA = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kB = "bbbbbbbb-0000-0000-0000-000000000002";

// The two infobases differ in their folder: the first has one with a database file in it, the
// second names a folder that is never made and so gets a reason in the list.
class AttentionWindow : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        box.makeDir("bases/Есть");
        box.writeFile("bases/Есть/1Cv8.1CD", "data");
        test::CatalogueBuilder()
            .lf()
            .infobase("Есть", kA)
            .file(box.path("bases/Есть"))
            .infobase("Пропала", kB)
            .file(box.path("bases/Пропала"))
            .write(box, test::Generation::V83);
        // The window opens last, so that it finds the catalogue written above. A fatal failure in
        // a helper ends only that helper; the wrapper ends SetUp as well.
        ASSERT_NO_FATAL_FAILURE(openWindow());
    }
};

} // namespace

TEST_F(AttentionWindow, TheToggleListsTheInfobasesWithTheirReasonsAndShowsTheChosenOne) {
    QToolButton* toggle = form->ButAttention();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(form->attentionPanel()->isHidden());
    // Starts on the other infobase, so the later jump to kB is a real change of selection.
    select(kA);
    toggle->click();
    ASSERT_TRUE(form->attentionPanel()->isVisible());

    QStandardItemModel* model = form->attentionPanel()->model();
    QStringList ids, reasons;
    for (int row = 0; row < model->rowCount(); ++row) {
        ids << model->index(row, 0).data(gui::AttentionPanel::IdRole).toString();
        reasons << model->index(row, gui::AttentionPanel::ReasonsColumn).data().toString();
    }
    // Has to be an ASSERT: for a missing ID indexOf gives -1, which is no valid index into
    // reasons.
    ASSERT_TRUE(ids.contains(kB));
    EXPECT_TRUE(reasons[ids.indexOf(kB)].contains("нет каталога базы"))
        << reasons[ids.indexOf(kB)].toStdString();
    // The caption is compared with the model's own row count. Both infobases belong to 8.3, so the
    // tool tip gives that generation the same number.
    EXPECT_EQ(toggle->text(), QString("Внимание (%1)").arg(model->rowCount()));
    EXPECT_TRUE(toggle->toolTip().contains(QString("8.3: %1").arg(model->rowCount())));

    // Sends the panel's signal directly, in place of a key press or double-click on the row.
    emit form->attentionPanel()->infobaseChosen(83, kB);
    EXPECT_EQ(page->selectedNode()->record->DBID, kB);
    EXPECT_EQ(form->PageControl1()->currentIndex(), gui::TFormMain::Tab83);

    toggle->click();
    EXPECT_TRUE(form->attentionPanel()->isHidden());
}

TEST_F(AttentionWindow, TheLimitsAreSavedOnlyOnceChanged) {
    gui::SettingsPage* settings = form->settingsPageWidget();
    EXPECT_EQ(settings->attentionSettings(), settings::AttentionSettings{});
    // Also empty when the file cannot be opened, which is why the text is checked for content
    // before the absence of [Attention] means anything.
    const auto storedText = [&] {
        QFile file(box.settingsFolder() + "default.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The first save changes nothing, so the file is written without the section. The second, with
    // 30 and 0, has to store both.
    settings->BtnSaveSetting->click();
    EXPECT_FALSE(storedText().isEmpty());
    EXPECT_FALSE(storedText().contains("[Attention]"));
    settings->SpinBackupAge->setValue(30);
    // Zero is a value of its own and has to come back as 0, not as the default.
    settings->SpinCacheLimit->setValue(0);
    settings->BtnSaveSetting->click();
    const settings::AttentionSettings stored =
        settings::loadAttentionSettings(box.settingsFolder() + "default.ini");
    EXPECT_EQ(stored.backupAgeDays, 30);
    EXPECT_EQ(stored.cacheLimitMB, 0);
}

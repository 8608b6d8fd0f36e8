/*
 * Builds the real main window over a sandboxed settings folder and checks its command line
 * switches, page frame, title, start files and log. The fixture installs a removable device probe
 * before each test body builds a window, and afterwards puts the process-wide settings back. Log
 * tests act on the window first and then read the log file back through logLines, comparing
 * entries counted from its end. Question and portable tests put a substitute in place and look at
 * what the window does with it.
 */
#include "gui/mainwindow/TFormMain.h"
#include "core/diag/EventLog.h"
#include "core/settings/AppVersion.h"
#include "core/settings/SettingsLocation.h"
#include "support/FixedRemovableProbe.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using velmora::gui::TFormMain;
using velmora::test::Sandbox;

namespace {

using FixedProbe = velmora::test::FixedRemovableProbe;

class MainWindow : public ::testing::Test {
protected:
    // The probe has to be in place before a window exists, because each test builds its TFormMain
    // in its own body and the constructor already settles the caption and the settings files.
    void SetUp() override { velmora::settings::setRemovableDeviceProbe(&fixed); }
    void TearDown() override {
        // These settings outlive the fixture, so they are put back for the next test. The probe
        // pointer is dropped here while `fixed` still exists; the fixture's members are destroyed
        // only after TearDown.
        velmora::settings::setRemovableDeviceProbe(nullptr);
        velmora::settings::setExecutablePath({});
        velmora::settings::resetPortableMode();
        velmora::diag::InitLog(sandbox.path("unused/"), false);
    }
    // Empty parts are skipped, so the line break that ends the last entry does not yield an extra
    // item and lines[size - 1] is a real entry. An empty log gives an empty list.
    QStringList logLines() const {
        return QString::fromUtf8(sandbox.readFile(sandbox.settingsFolder() + "Log/tovrel.log"))
            .split("\r\n", Qt::SkipEmptyParts);
    }

    Sandbox sandbox;
    FixedProbe fixed{false};
};

} // namespace

// The later of two opposing switches wins: "-Edit", "-NoEdit" hides the button, the reverse order
// shows it. Unknown words and a lone space change nothing, and a longer word that merely starts
// with a switch does not count.
TEST_F(MainWindow, SwitchesIgnoreCaseAndMustMatchWhole) {
    const struct {
        QStringList arguments;
        bool editVisible;
        bool logging;
    } cases[] = {{{}, true, true},
                 {{"-noedit"}, false, true},
                 {{"-NoEditMore"}, true, true},
                 {{"-Edit", "-NoEdit"}, false, true},
                 {{"-NoEdit", "-EDIT"}, true, true},
                 {{" ", "other", "-nolog"}, true, false}};
    for (const auto& c : cases) {
        TFormMain form(c.arguments);
        // The form is not shown here, so isVisible() would be false for every button. isHidden()
        // reports only an explicit hide, which is what the switch does.
        EXPECT_EQ(!form.BtnEditIB()->isHidden(), c.editVisible)
            << c.arguments.join(' ').toStdString();
        EXPECT_EQ(form.loggingSwitch(), c.logging) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(MainWindow, FrameHasThreePagesFourTabsAndFourStatusPanels) {
    TFormMain form;
    EXPECT_EQ(form.PageControl2()->count(), 3);
    EXPECT_EQ(form.PageControl2()->currentWidget(), form.infobasePage());
    ASSERT_EQ(form.PageControl1()->count(), 4);
    const QStringList captions{"1C:8.3", "1C:8.2", "1C:8.1", "История"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form.PageControl1()->tabText(i), captions[i]);
    // Tabs run from the newest generation down: 83 at index 0, 82 at 1, 81 at 2. A generation
    // without a tab, such as 84, gives null.
    EXPECT_EQ(form.generationTab(83), form.PageControl1()->widget(0));
    EXPECT_EQ(form.generationTab(81), form.PageControl1()->widget(2));
    EXPECT_EQ(form.generationLayout(82)->parentWidget(), form.generationTab(82));
    EXPECT_EQ(form.generationTab(84), nullptr);
    EXPECT_EQ(form.historyTab(), form.PageControl1()->widget(3));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(form.statusPanel(i), nullptr);
    EXPECT_EQ(form.windowTitle(), "Velmora - " + velmora::settings::GetAppVersion());

    form.SButSettingClick();
    EXPECT_EQ(form.PageControl2()->currentWidget(), form.settingsPage());
    EXPECT_TRUE(form.StatusPanel()->isHidden());
    form.BtnResturnClick();
    EXPECT_EQ(form.PageControl2()->currentWidget(), form.infobasePage());
    EXPECT_FALSE(form.StatusPanel()->isHidden());
}

TEST_F(MainWindow, PortableCaptionNamesTheDrive) {
    FixedProbe removable(true);
    velmora::settings::setRemovableDeviceProbe(&removable);
    // The path must be set before the form is built: the caption and the ini files, expected here
    // in a folder beside the executable, come from construction.
    velmora::settings::setExecutablePath(sandbox.makeDir("stick") + "/velmora");
    TFormMain form;
    EXPECT_TRUE(form.windowTitle().startsWith("Velmora - " + velmora::settings::GetAppVersion() +
                                              "  [portable "));
    EXPECT_TRUE(form.windowTitle().endsWith(" ]"));
    EXPECT_EQ(sandbox.readFile("stick/1CVelmora/ibases81.ini"), "\xEF\xBB\xBF");
}

TEST_F(MainWindow, StartWritesFilesAndFirstLineAndEndOfSessionClosesInOrder) {
    {
        TFormMain form;
        form.show();
        for (const char* name : {"ibases81.ini", "ibases82.ini", "ibases83.ini"})
            EXPECT_EQ(sandbox.readFile(sandbox.settingsFolder() + name), "\xEF\xBB\xBF") << name;
        // No close() follows, so this call alone must set the force flag and close the window.
        form.WMQueryEndSession();
        EXPECT_TRUE(form.forceClose());
        EXPECT_FALSE(form.isVisible());
    }
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains(": Starting Application (step 1) ; MainForm ; "));
    // Counting from the end leaves room for other entries between start and close: with 7 lines,
    // mid(4) takes the last three.
    const QStringList closing = lines.mid(lines.size() - 3);
    EXPECT_TRUE(closing[0].endsWith(": WMQueryEndSession ; MainForm ; Shutdown Windows"));
    EXPECT_TRUE(
        closing[1].endsWith(": FormCloseQuery ; MainForm ; Before close form (ForceClose=.t.)"));
    EXPECT_TRUE(closing[2].endsWith(": FormClose ; MainForm ; Closing application"));
}

TEST_F(MainWindow, CloseButtonWithoutForceLogsItAndCloses) {
    TFormMain form;
    form.show();
    form.close();
    EXPECT_FALSE(form.isVisible());
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[lines.size() - 2].endsWith("Before close form (ForceClose=.f.)"));
    EXPECT_TRUE(lines[lines.size() - 1].endsWith("Closing application"));
}

TEST_F(MainWindow, NoLogWritesNoLines) {
    {
        TFormMain form({"-NoLog"});
        form.show();
        form.WMQueryEndSession();
    }
    // The switch silences the start entry as well as the closing ones, while the ini files are
    // still created.
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(sandbox.readFile(sandbox.settingsFolder() + "ibases83.ini"), "\xEF\xBB\xBF");
}

TEST_F(MainWindow, AskQuestionGoesThroughTheMessageSink) {
    TFormMain form;
    // The sink is not handed to the form; its construction alone makes questions reach it, and
    // true is the answer it gives.
    velmora::test::RecordingSink yes(true);
    EXPECT_TRUE(form.AskQuestion("Удалить?"));
    EXPECT_EQ(yes.asked, QStringList{"Удалить?"});
}

TEST_F(MainWindow, AnotherStartBringsAHiddenWindowBack) {
    TFormMain form;
    form.show();
    // Minimised and then hidden, the window needs both states undone: a plain show() would bring
    // it back still minimised.
    form.showMinimized();
    form.hide();
    form.bringToFront();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
}

// The window with settings files it cannot read or make: the start-up stops as the start-up
// failure it is, the window works on with its initial states, and nothing stored is overwritten.
#include "core/diag/EventLog.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/settings/SettingsPage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/PipeWatchdog.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>

using velmora::gui::TFormMain;
using velmora::test::Sandbox;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
// Expected opening of the start-up failure boxes. It is a narrow UTF-8 literal, so the tests pass
// it through QString::fromUtf8 before comparing.
const char kInitError[] = "Ошибка инициализации параметров: ";

// The window shows its messages in boxes that do not block; these are the ones open now.
QStringList openBoxes() {
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            texts << box->text();
    return texts;
}

// Boxes left open by earlier tests.
void closeBoxes() {
    // The list comes back by value, so closing boxes inside the loop cannot disturb the iteration.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->close(); // deleted on close
    // A box that deletes itself on close only posts a deferred delete, and no event loop is
    // running here to deliver it. Sending those events now destroys the boxes before the caller
    // goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the window showed while the test lived.
struct Shown {
    // Clearing at both ends lets a test count boxes from zero and leaves none to the next test.
    // The tests declare this after the Sandbox, so the boxes are closed before the sandbox object
    // is destroyed.
    Shown() { closeBoxes(); }
    ~Shown() { closeBoxes(); }
    QStringList now() const { return openBoxes(); }
};

// One way to make "default.ini" unreadable: make puts the obstacle at the given path, and
// reasonPart is a fragment that the failure message must contain.
struct UnreadableDefaults {
    const char* name;
    std::function<void(Sandbox&, const QString& path)> make;
    const char* reasonPart;
};

class UnreadableDefaultIni : public ::testing::TestWithParam<UnreadableDefaults> {};

TEST_P(UnreadableDefaultIni, EndsTheStartUpKeepsTheFileAndRefusesToSaveOverIt) {
    Sandbox box;
    Shown sink;
    const QString path = box.makeDir(box.settingsFolder()) + "default.ini";
    GetParam().make(box, path);
    // In the "folder" case there are no bytes to keep, so this stays empty and the end of the test
    // checks the kind of entry instead.
    const QByteArray before = QFileInfo(path).isFile() ? box.readFile(path) : QByteArray();
    {
        // The inner scope ends the window before the file is compared, so that anything written
        // while it closes is covered by the comparison too.
        TFormMain form;
        // This has to be an ASSERT, because the lines below index the list and an empty one would
        // be read out of range.
        ASSERT_EQ(sink.now().size(), 1) << sink.now().join('|').toStdString();
        EXPECT_TRUE(sink.now()[0].startsWith(QString::fromUtf8(kInitError)))
            << sink.now()[0].toStdString();
        EXPECT_TRUE(sink.now()[0].contains(QString::fromUtf8(GetParam().reasonPart)))
            << sink.now()[0].toStdString();
        // The start-up ended at that step: nothing after it was made.
        EXPECT_FALSE(QFileInfo::exists(box.settingsFolder() + "cmdkeys.ini"));
        // The window works with its initial states in memory.
        auto* page = form.settingsPageWidget();
        EXPECT_EQ(page->ComboBoxStyle->currentIndex(), 4);
        page->EditBackupPath->setText("/новое");
        page->BtnSaveSetting->click();
        // The start-up box does not block and may still be open beside the new one, so the boxes
        // are filtered by text instead of counting all of them.
        EXPECT_EQ(sink.now().filter("Не удалось сохранить настройки").size(), 1)
            << sink.now().join('|').toStdString();
        form.setForceClose();
        form.close();
    }
    // Also the placement written at the window's end was refused.
    if (QFileInfo(path).isFile()) {
        EXPECT_EQ(box.readFile(path), before);
    } else {
        // In the folder case "nothing overwritten" means that a directory still stands at the path
        // and no file has taken its place.
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
    velmora::diag::InitLog(box.path("unused/"), false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableDefaultIni,
    ::testing::Values(UnreadableDefaults{"legacyCodePage",
                                         [](Sandbox& b, const QString& p) {
                                             // The value's bytes are not valid UTF-8: \xE0 opens a
                                             // three-byte sequence, which needs a continuation
                                             // byte next, and \xF0 is not one.
                                             b.writeFile(
                                                 p, "[Default]\r\nBackupPath=/\xE0\xF0\xF5\r\n");
                                         },
                                         "кодировка не распознана"},
                      UnreadableDefaults{
                          "folder", [](Sandbox& b, const QString& p) { b.makeDir(p); }, "каталог"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening a named pipe for reading normally blocks until some process opens it for writing. A
// start-up that simply opened "default.ini" would therefore hang here; the watchdog tells whether
// it had to be rescued from that.
TEST(UnreadableDefaultIniPipe, DoesNotHoldTheWindow) {
    Sandbox box;
    Shown sink;
    box.makeDir(box.settingsFolder());
    velmora::test::PipeWatchdog pipe(box.settingsFolder() + "default.ini");
    ASSERT_TRUE(pipe.made());
    {
        TFormMain form;
        // Finishing the watch straight after the constructor limits it to the start-up, and it
        // comes before rescued() is asked.
        pipe.finish();
        EXPECT_FALSE(pipe.rescued()) << "the start-up waited for a writer";
        ASSERT_FALSE(sink.now().isEmpty());
        EXPECT_TRUE(sink.now()[0].contains("не обычный файл")) << sink.now()[0].toStdString();
        form.setForceClose();
        form.close();
    }
    velmora::diag::InitLog(box.path("unused/"), false);
}

// Two starts are needed. The first makes the complete set of files, so the second, in a read-only
// folder, lacks only those removed in between and fails on making the generation files, not on an
// earlier step.
TEST(StartUpFailures, AGenerationFileThatCannotBeMadeEndsTheStartUp) {
    Sandbox box;
    Shown sink;
    { TFormMain first; }                                // every file of a first start
    velmora::diag::InitLog(box.path("unused/"), false); // the first start's log is closed
    for (const char* name : {"ibases81.ini", "ibases82.ini", "ibases83.ini"})
        QFile::remove(box.settingsFolder() + name);
    // With the old log gone, a log found at the end could only have been made by the second start.
    QFile::remove(box.settingsFolder() + "Log/tovrel.log");
    {
        // Declared before the form, so it is destroyed after it: the window also closes while the
        // guard is still in place.
        velmora::test::ReadOnlyFolder readOnly(box.settingsFolder());
        if (!readOnly.active())
            GTEST_SKIP() << "this file system cannot make a folder read-only";
        TFormMain form;
        ASSERT_EQ(sink.now().size(), 1) << sink.now().join('|').toStdString();
        EXPECT_TRUE(sink.now()[0].startsWith(QString::fromUtf8(kInitError) +
                                             "Не удалось создать файл настроек"))
            << sink.now()[0].toStdString();
        form.setForceClose();
        form.close();
    }
    // The event log was never started: no start-up lines.
    EXPECT_FALSE(QFileInfo::exists(box.settingsFolder() + "Log/tovrel.log"));
    velmora::diag::InitLog(box.path("unused/"), false);
}

TEST(StartUpFailures, AnEventLogThatCannotBeStartedEndsTheStartUp) {
    Sandbox box;
    Shown sink;
    // The folder must exist first, since the pipe is made inside it under the log's own name.
    box.makeDir(box.settingsFolder() + "Log");
    velmora::test::PipeWatchdog pipe(box.settingsFolder() + "Log/tovrel.log");
    ASSERT_TRUE(pipe.made());
    {
        TFormMain form;
        pipe.finish();
        EXPECT_FALSE(pipe.rescued()) << "the start-up waited for a writer";
        ASSERT_EQ(sink.now().size(), 1) << sink.now().join('|').toStdString();
        EXPECT_TRUE(sink.now()[0].startsWith(QString::fromUtf8(kInitError) + "Журнал событий"))
            << sink.now()[0].toStdString();
        form.setForceClose();
        form.close();
    }
    velmora::diag::InitLog(box.path("unused/"), false);
}

TEST(TreeRefresh, AFailedRefreshGoesToTheApplicationWideHandler) {
    Sandbox box;
    Shown sink;
    box.makeDir("~/.1C/1cestart/ibases.v8i"); // a folder where the list should be
    {
        TFormMain form;
        form.PageControl1()->setCurrentIndex(TFormMain::Tab83);
        // EXPECT_THROW also accepts classes derived from std::exception. The exception has to
        // leave TreeRefresh itself; the empty box list checked next shows that nothing was
        // reported on the way, so reporting is left to the caller.
        EXPECT_THROW(form.infobaseTrees()->TreeRefresh(), std::exception);
        EXPECT_TRUE(sink.now().isEmpty()) << sink.now().join('|').toStdString();
        form.setForceClose();
        form.close();
    }
    velmora::diag::InitLog(box.path("unused/"), false);
}

} // namespace

// The service operations of the main window: the actions button and its menu, the tree menu item,
// the preconditions with their messages, and the runner window with its two pages, outcomes,
// colours, cancel and the auto-close countdown.
#include "MainWindowFixture.h"
#include "core/backup/BackupCatalogue.h"
#include "core/diag/EventLog.h"
#include "core/settings/SettingsLocation.h"
#include "gui/backup/ServiceActions.h"
#include "gui/backup/TFormSave.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/FixedRemovableProbe.h"
#include "support/HeldFile.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velmora;
using gui::ServiceActions;
using gui::TFormSave;
using test::FakePlatform;
using test::waitFor;

namespace {

const QString kFile = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kServer = "bbbbbbbb-0000-0000-0000-000000000002";

// Opens the main window over one file infobase and one server infobase in a group, with a fake
// platform that records its launches. A test selects a node and starts an operation through the
// form's ServiceActions; the runnerShown signal then puts the new window into runner, whose
// controls the test works directly. A null runner means that no window was opened or that it has
// been deleted.
class ServiceOperationsWindow : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The folder stays empty. A test that needs a database file writes it, and the one for the
        // zip error depends on its absence.
        base = box.makeDir("bases/Бухгалтерия");
        out = box.makeDir("out");
        test::CatalogueBuilder()
            .lf()
            .infobase("Бухгалтерия", kFile)
            .file(base)
            .folder("/Отдел")
            .group("Отдел", "cccccccc-0000-0000-0000-000000000003")
            .infobase("Склад", kServer)
            .server("s", "b")
            .folder("/Отдел")
            .write(box, test::Generation::V83);
        // BackupPath is where the runner's EditPath gets its initial value, so it must be written
        // before the window opens.
        test::writeDefaultIni(box, "[Default]\nv8version=0\nBackupPath=" + out.toUtf8() + "\n");
        exe = fake.install("1cv8/x86_64/8.3.20.1/1cv8");
        ASSERT_NO_FATAL_FAILURE(openWindow());
        actions = form->serviceActions();
        // The pointer is replaced each time a runner is shown, so after a second operation it
        // refers to the newer window.
        QObject::connect(actions, &ServiceActions::runnerShown,
                         [this](TFormSave* f) { runner = f; });
    }
    void TearDown() override {
        // A runner still open at the end of a test is deleted before the main window's teardown.
        // Its timer is stopped first so that the countdown cannot act on it meanwhile; a runner
        // already closed has left the pointer null.
        if (runner) {
            runner->Timer1->stop();
            delete runner.data();
        }
        MainWindowFixture::TearDown();
    }
    // Runs the operation of the open runner and waits for its outcome.
    void execute() {
        ASSERT_TRUE(runner);
        bool done = false;
        // Connected before the click so that the end of a short operation cannot be missed.
        QObject::connect(runner, &TFormSave::operationFinished, [&] { done = true; });
        runner->ButExecute->click();
        // Checked before the wait: the click itself must switch to the second page and disable the
        // button, without waiting for the operation to end.
        EXPECT_EQ(runner->PageControl1->currentIndex(), 1);
        EXPECT_FALSE(runner->ButExecute->isEnabled());
        // A timeout ends execute() alone; the calling test goes on with its own checks.
        ASSERT_TRUE(waitFor([&] { return done; }));
    }
    QString messageColor() const { return runner->LabelWatMessage->styleSheet(); }
    // Builds the exact style sheet text to compare with, for instance "color: #008000;" for
    // QColor(0, 128, 0). Even a different spacing in the label's sheet would fail the comparison.
    static QString colorSheet(const QColor& c) { return "color: " + c.name() + ";"; }

    // box belongs to the base class and is therefore constructed before this member, which reads
    // its paths.
    FakePlatform fake{box.platformRoot(), box.path("fake.log")};
    ServiceActions* actions = nullptr;
    QPointer<TFormSave> runner;
    QString base;
    QString out;
    QString exe;
};

} // namespace

TEST_F(ServiceOperationsWindow, ActionsButtonMenuAndTreeItem) {
    QToolButton* button = form->findChild<QToolButton*>("ButActions");
    ASSERT_EQ(button, actions->ButActions());
    EXPECT_EQ(button->text(), "Действия");
    QStringList items;
    // Flattens the menu to "name:text" strings with "-" for a separator, so one comparison fixes
    // order, grouping, object names and captions.
    for (QAction* a : actions->PopupMenuUpload()->actions())
        items << (a->isSeparator() ? "-" : a->objectName() + ":" + a->text());
    EXPECT_EQ(items, QStringList({"PopupMenuUpload_Save:Сохранить данные (zip)", "-",
                                  "PopupMenuUpload_ItemDT:Выгрузить данные (dt)",
                                  "PopupMenuUpload_ItemCF:Выгрузить конфигурацию (cf)", "-",
                                  "PopupMenuUpload_TestAndCheck:Тестирование и исправление", "-",
                                  "PopupMenuUpload_Cchdbflexe:Запустить chdbfl.exe"}));
    EXPECT_TRUE(form->PopupMenuTree->actions().contains(actions->PopupMenuTree_TestCheck()));
    EXPECT_EQ(actions->PopupMenuTree_TestCheck()->text(), "Тестирование и исправление");
    // The menu drops down from the button's bottom-left corner.
    form->serviceActions()->ButActionsClick();
    ASSERT_TRUE(waitFor([&] { return actions->PopupMenuUpload()->isVisible(); }, 2000));
    // The mapped point lies at the button's lower edge in screen coordinates; just its y is
    // compared, leaving the horizontal position unchecked.
    EXPECT_EQ(actions->PopupMenuUpload()->pos().y(),
              button->mapToGlobal(QPoint(0, button->height())).y());
    actions->PopupMenuUpload()->hide();
    form->PageControl1()->setCurrentIndex(gui::TFormMain::HistoryTab);
    // isHidden() reads the button's own hidden state, so the result does not depend on whether its
    // parent windows are on the screen.
    EXPECT_TRUE(button->isHidden());
    form->PageControl1()->setCurrentIndex(gui::TFormMain::Tab83);
    EXPECT_FALSE(button->isHidden());
}

TEST_F(ServiceOperationsWindow, RefusalsShowTheirMessageAndNoRunner) {
    test::RecordingSink sink;
    const QString lock = box.writeFile("~/.1cv8/1C/1cv8/" + kFile + "/1Cv8.lck", "");
    // Held through a pointer so that the lock can be released in mid-test: the first four calls
    // meet it, and the later ones, made on other nodes, run without it.
    auto holder = std::make_unique<test::HeldFile>(lock);
    ASSERT_TRUE(holder->held());
    select(kFile);
    for (int mode = 0; mode < 3; ++mode)
        form->serviceActions()->DumpConfig(mode);
    form->serviceActions()->SaveZIP();
    holder.reset();
    select(kServer);
    form->serviceActions()->SaveZIP();
    // A group is no infobase.
    page->selectNode(page->GetNodeByDataID(kServer, true)->parent);
    form->serviceActions()->DumpConfig(0);
    form->serviceActions()->SaveZIP();
    const QString locked = "В настоящий момент конфигурация заблокирована!\r\nЗакройте "
                           "конфигурацию и попробуйте еще раз.!";
    // Seven messages in call order: three from DumpConfig with modes 0 to 2 on the locked
    // infobase, one from SaveZIP on it in different words, one from SaveZIP on the server
    // infobase, then DumpConfig and SaveZIP on the group.
    EXPECT_EQ(sink.shown,
              QStringList({locked, locked, locked,
                           "В настоящий момент конфигурация занята!\r\nЗакройте конфигурацию и "
                           "попробуйте еще раз.",
                           "Сохранение данных для выбранной конфигурации недоступно!",
                           "Выгрузка данных для выбранной конфигурации недоступна!",
                           "Сохранение данных для выбранной конфигурации недоступно!"}));
    EXPECT_FALSE(runner);
}

TEST_F(ServiceOperationsWindow, TestFromEitherMenuPreparesTheSameRunner) {
    select(kServer);
    QStringList seen;
    for (QAction* trigger :
         {actions->PopupMenuTree_TestCheck(),
          actions->PopupMenuUpload()->findChild<QAction*>("PopupMenuUpload_TestAndCheck")}) {
        ASSERT_NE(trigger, nullptr);
        trigger->trigger();
        ASSERT_TRUE(runner);
        EXPECT_TRUE(runner->isVisible());
        EXPECT_EQ(runner->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(runner->mode(), backup::ServiceMode::Test);
        EXPECT_EQ(runner->windowTitle(), "ТЕСТИРОВАНИЕ ИНФОРМАЦИОННОЙ БАЗЫ");
        EXPECT_EQ(runner->LabelTitle->text(), "ТЕСТИРОВАНИЕ ИНФОРМАЦИОННОЙ БАЗЫ");
        EXPECT_EQ(runner->LabelCaption->text(), "Склад");
        EXPECT_EQ(runner->Label5->text(), "Сохранить log-файл в каталог:");
        EXPECT_EQ(runner->BtnOpenDestFolder->text(), "Каталог с log-файлами");
        EXPECT_FALSE(runner->PanelUser->isHidden());
        // The test mode offers the folder with a trailing slash, whereas the zip save offers it
        // without one.
        EXPECT_EQ(runner->EditPath->text(), out + "/");
        EXPECT_EQ(runner->EditPassword->echoMode(), QLineEdit::Password);
        seen << runner->LabelCaption->text() + runner->EditPath->text();
        // A second pointer to this window, since runner will be moved to the next one in the
        // following pass.
        QPointer<TFormSave> first = runner;
        runner->Button1->click();
        // The closed window goes away through a deferred delete, which would otherwise wait for
        // the event loop. Sending these events now lets the QPointer turn null within the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(first) << "a closed runner is gone; every operation gets a fresh one";
    }
    EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(ServiceOperationsWindow, UnloadSucceedsInGreenAndClosesOnTheFifteenthTick) {
    select(kFile);
    form->serviceActions()->DumpConfig(1);
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->windowTitle(), "Сохранение данных");
    EXPECT_EQ(runner->LabelTitle->text(), "ВЫГРУЗКА ИНФОРМАЦИОННОЙ БАЗЫ");
    EXPECT_EQ(runner->PageControl1->currentIndex(), 0);
    // The padding must be trimmed before use: the output path is expected to begin with out +
    // "/d83_".
    runner->EditPath->setText("  " + out + "  ");
    runner->EditLogin->setText("Админ");
    runner->EditPassword->setText("тайна");
    int alerts = 0; // the main window asks for attention once the operation ends
    // Installed before execute(), so that the notice is in place when the operation ends; exactly
    // one call is expected.
    runner->setEndNotice([&] { ++alerts; });
    execute();
    EXPECT_EQ(alerts, 1);
    const QString cf = runner->outcome().output;
    EXPECT_TRUE(cf.startsWith(out + "/d83_")) << cf.toStdString();
    EXPECT_TRUE(QFileInfo(cf).isFile());
    EXPECT_EQ(runner->LabelWatMessage->text(), "Сохранение завершено!\n" + cf);
    EXPECT_EQ(messageColor(), colorSheet(TFormSave::successColor()));
    EXPECT_TRUE(runner->ProgressBar1->isHidden());
    EXPECT_FALSE(runner->PanelCommands->isHidden());
    EXPECT_TRUE(runner->Timer1->isActive());
    EXPECT_EQ(runner->Timer1->interval(), 1000);
    const QVector<test::FakeRun> runs = fake.runs();
    ASSERT_EQ(runs.size(), 1);
    // Just the first five arguments are fixed: the executable, the mode word, the file infobase's
    // path and the login and password typed above. What follows them is not compared.
    EXPECT_EQ(runs[0].argv.mid(0, 5),
              QStringList({exe, "config", "/F" + base, "/NАдмин", "/Pтайна"}));

    // The countdown: "Закрыть (14)" after one second, closed on the fifteenth tick.
    runner->Timer1->stop(); // ticks are given by hand
    QStringList captions;
    // Tick n leaves 15 - n in the caption: the first gives 14, the fourteenth gives 1 with the
    // window still open, and the next call closes it.
    for (int tick = 1; tick <= 14; ++tick) {
        runner->Timer1Timer();
        captions << runner->ButClose->text();
    }
    EXPECT_EQ(captions.first(), "Закрыть (14)");
    EXPECT_EQ(captions.last(), "Закрыть (1)");
    EXPECT_TRUE(runner->isVisible());
    runner->Timer1Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(runner);
}

TEST_F(ServiceOperationsWindow, FailedRunIsRedAndRunningWindowCannotBeClosed) {
    select(kServer);
    form->serviceActions()->DumpConfig(0);
    ASSERT_TRUE(runner);
    runner->EditPath->setText(out);
    // The fake platform takes its exit code and delay from the environment, so both are set before
    // the click that launches it. The 600 ms leave time to look at the window while the operation
    // runs.
    qputenv("FAKE1C_EXIT", "1");
    qputenv("FAKE1C_SLEEP_MS", "600");
    bool done = false;
    // execute() is not used here because it returns after the end of the operation, and the checks
    // below need the time before it.
    QObject::connect(runner, &TFormSave::operationFinished, [&] { done = true; });
    runner->ButExecute->click();
    // While the platform runs the window stays and has no close control.
    EXPECT_TRUE(runner->running());
    EXPECT_TRUE(runner->PanelCommands->isHidden());
    EXPECT_EQ(runner->ProgressBar1->maximum(), 0) << "a busy bar while the platform runs";
    // Two ways out are tried: close() is what the window's close box leads to, and reject() is
    // what Escape calls in a QDialog. Neither may hide the window during a run.
    runner->close();
    runner->reject();
    EXPECT_TRUE(runner->isVisible());
    // The name of the output file is generated, so the text is checked from both ends around it.
    EXPECT_TRUE(runner->LabelWatMessage->text().startsWith("Выполняется сохранение данных..\n" +
                                                           out + "/d83_"));
    EXPECT_TRUE(runner->LabelWatMessage->text().endsWith("\nДождитесь завершения операции."));
    ASSERT_TRUE(waitFor([&] { return done; }));
    // Removed once the run is over, so that platforms launched by later tests in the same process
    // do not inherit the failure and the delay.
    qunsetenv("FAKE1C_EXIT");
    qunsetenv("FAKE1C_SLEEP_MS");
    EXPECT_EQ(runner->LabelWatMessage->text(),
              "Данные не сохранены!\nПлатформа завершилась с кодом 1.");
    EXPECT_EQ(messageColor(), colorSheet(TFormSave::failureColor()));
    EXPECT_FALSE(runner->PanelCommands->isHidden());
    runner->ButClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(runner);
}

TEST_F(ServiceOperationsWindow, ZipSaveWithRealProgress) {
    // Three MiB of filler, 3145728 bytes, give the archiver something to read and the bar
    // something to count. The file is written after the window opened but before the save starts.
    box.writeFile("bases/Бухгалтерия/1Cv8.1CD", QByteArray(3 * 1024 * 1024, 'z'));
    select(kFile);
    form->serviceActions()->SaveZIP();
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->LabelTitle->text(), "СОХРАНЕНИЕ ИНФОРМАЦИОННОЙ БАЗЫ");
    EXPECT_TRUE(runner->PanelUser->isHidden());
    EXPECT_EQ(runner->EditPath->text(), out);
    execute();
    const QString zip = runner->outcome().output;
    EXPECT_TRUE(QFileInfo(zip).fileName().startsWith("arc83_"));
    EXPECT_EQ(runner->LabelWatMessage->text(), "Сохранение завершено!\n" + zip);
    EXPECT_EQ(messageColor(), colorSheet(TFormSave::successColor()));
    // The bar shows the bytes read and stays at the end; the cancel button is gone.
    EXPECT_FALSE(runner->ProgressBar1->isHidden());
    // Compared with the bar's own maximum and not with a byte count, so the scale of the bar is
    // free to change.
    EXPECT_EQ(runner->ProgressBar1->value(), runner->ProgressBar1->maximum());
    EXPECT_TRUE(runner->ButCancel->isHidden());
    EXPECT_FALSE(runner->PanelCommands->isHidden());
    // The save is in the folder's backup catalogue under the infobase's ID and name.
    const velmora::backup::CatalogueRead read = velmora::backup::ReadCatalogue(out);
    // Exactly one entry is expected, and entries[0] is read below only if it is there.
    ASSERT_EQ(read.entries.size(), 1);
    EXPECT_EQ(read.entries[0].file, QFileInfo(zip).fileName());
    EXPECT_EQ(read.entries[0].id, kFile);
    EXPECT_EQ(read.entries[0].caption, "Бухгалтерия");
    EXPECT_TRUE(read.entries[0].good());
    // The recorded size is that of the archive on disk, not of the 3 MiB database that went into
    // it.
    EXPECT_EQ(read.entries[0].size, QFileInfo(zip).size());
}

TEST_F(ServiceOperationsWindow, ZipErrorIsShownInRedWithTheCloseControls) {
    select(kFile); // the folder holds no database file
    form->serviceActions()->SaveZIP();
    ASSERT_TRUE(runner);
    // operationFinished has to come for a failed save as well; otherwise the wait inside would
    // time out.
    execute();
    EXPECT_FALSE(runner->outcome().ok);
    EXPECT_TRUE(runner->LabelWatMessage->text().startsWith("Данные не сохранены!\n"));
    EXPECT_EQ(messageColor(), colorSheet(TFormSave::failureColor()));
    EXPECT_FALSE(runner->PanelCommands->isHidden());
    // No archive; the backup catalogue alone records the failed save.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({"velmora-backups.json"}));
}

TEST_F(ServiceOperationsWindow, LastUserAndFolderChooser) {
    // The file starts with a UTF-8 byte order mark and wraps the name in braces and quotes; the
    // login field must show the bare name. The brace also ends the \xBF escape, as it is no hex
    // digit.
    box.writeFile("~/.1cv8/1C/1cv8/" + kServer + "/def.usr", "\xEF\xBB\xBF{\"Петров\"}\r\n");
    select(kServer);
    form->serviceActions()->DumpConfig(0);
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->EditLogin->text(), "Петров");
    QString offered;
    // The chooser receives the current folder by reference and returns whether a choice was made.
    // It first answers false, as for a cancelled dialog.
    runner->setFolderChooser([&](QString& folder) {
        offered = folder;
        return false;
    });
    runner->EditPath->setText("  /some/where  ");
    runner->SpeedButton3Click();
    EXPECT_EQ(offered, "/some/where");
    // A cancelled choice keeps the folder, yet the field now holds the trimmed text that was
    // offered to the chooser.
    EXPECT_EQ(runner->EditPath->text(), "/some/where");
    runner->setFolderChooser([](QString& folder) {
        folder = "/chosen";
        return true;
    });
    runner->SpeedButton3Click();
    EXPECT_EQ(runner->EditPath->text(), "/chosen");
}

TEST_F(ServiceOperationsWindow, FileDatabaseChecker) {
    test::RecordingSink sink;
    // With no checker installed the lookup falls back to the bare name, and the same name appears
    // in the message.
    EXPECT_EQ(ServiceActions::CheckerExe(), "chdbfl");
    form->serviceActions()->PopupMenuUpload_CchdbflexeClick();
    EXPECT_EQ(sink.shown, QStringList({"Файл не найден!\rchdbfl"}));

    // Beside the last 8.2 platform, whatever tab is active.
    fake.install("1cv82/x86_64/8.2.19.130/1cv8");
    const QString checker = fake.install("1cv82/x86_64/8.2.19.130/chdbfl");
    // The answer changes from "chdbfl" to a full path after the install, so the lookup must be
    // made anew on each call and not kept from the first one.
    EXPECT_EQ(ServiceActions::CheckerExe(), checker);
    form->serviceActions()->PopupMenuUpload_CchdbflexeClick();
    // The checker has no runner window whose end could be awaited, so the test waits for the
    // launch to be recorded.
    const QVector<test::FakeRun> runs = fake.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].argv, QStringList({checker}));
    // Still the one message from the first attempt: a successful start shows none.
    EXPECT_EQ(sink.shown.size(), 1);
}

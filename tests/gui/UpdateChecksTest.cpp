/*
 * Drives the update checks of a real main window against a local HTTP server, with the infobase
 * list and its ini records written to a sandbox beforehand. A single check goes from the selected
 * tree node through the menu command to a reusable dialog, which asks the server and signals
 * checkFinished. The check of all reads the marked records, queries the server without a dialog
 * and reports through the progress bar, the tree and the tray balloon. Both run on the event loop,
 * so tests connect to the finish signal and wait. Messages land in a recording sink.
 */
#include "gui/updates/UpdateChecks.h"
#include "core/catalogue/DataTree.h"
#include "core/ini/IniFile.h"
#include "core/updates/GroupCheck.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/settings/SettingsPage.h"
#include "gui/styles/StyleThemes.h"
#include "gui/tray/Tray.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/updates/TFormUpdate.h"
#include "support/CatalogueBuilder.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"
#include "support/ShownText.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using velmora::catalogue::TreeNode;
using velmora::gui::TFormMain;
using velmora::gui::TFormUpdate;

// Takes the addresses the program hands to the desktop instead of opening them.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // URL handlers belong to the whole process and find their receiver's slot by the name "open",
    // so that slot must keep its name and the class its Q_OBJECT.
    OpenedUrls() {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedUrls() override {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

namespace {

using velmora::test::waitFor;

// Each id is both the infobase's id in the list and its section in ibases83.ini, which ties a tree
// node to its record.
const QString kAcc = "11111111-aaaa-bbbb-cccc-000000000001";
const QString kOld = "22222222-aaaa-bbbb-cccc-000000000002";
const QString kNoId = "33333333-aaaa-bbbb-cccc-000000000003";
const QString kMarkup = "44444444-aaaa-bbbb-cccc-000000000004";
// A name and server texts that look like markup: large red text and a picture from the disk.
const char kMarkupName[] = "<b style=\"color:red\">Жирная</b>";
const char kMarkupDate[] =
    "<h1 style=\"color:red;font-size:60px\">5 июня</h1><img src=\"/etc/hosts\">";
const char kMarkupFrom[] = "<i>3.0.51.1</i>";

class UpdateChecksTest : public ::testing::Test {
protected:
    // The list, the ini records and the server answers come first, so the window and the tree fill
    // find them ready. The sink follows the form, and the tree is filled last.
    void SetUp() override {
        velmora::test::CatalogueBuilder list;
        for (const auto& [name, id] : {std::pair{"Бухгалтерия", kAcc},
                                       {"Старая версия", kOld},
                                       {"Без идентификатора", kNoId},
                                       {kMarkupName, kMarkup}})
            list.infobase(QString::fromUtf8(name), id).server("srv", id).line("Version", "8.3");
        list.write(sandbox, velmora::test::Generation::V83);
        // The settings folder is created by hand because no window has run yet to make it, and the
        // ini file is saved there.
        QDir().mkpath(sandbox.settingsFolder());
        velmora::ini::IniFile f(sandbox.settingsFolder() + "ibases83.ini");
        // Three records are marked for checking, but kNoId has no configuration id, so a check of
        // all can query only kAcc and kOld. Those two share one configuration and thus one server
        // answer; they differ in the installed version.
        record(f, kAcc, true, "Accounting/20", "3.0.52.39");
        record(f, kOld, true, "Accounting/20", "8.3.4");
        record(f, kNoId, true, "", "1.0.0.0");
        record(f, kMarkup, false, "Markup", "3.0.52.39");
        ASSERT_TRUE(f.save());
        // The request path is the web address, then the ConfigID, the generation and the file
        // name: "/cfg/" + "Accounting/20" + "/83/UpdInfo.txt".
        server.setResponse("/cfg/Accounting/20/83/UpdInfo.txt",
                           "Version=3.0.52.40\r\nUpdateDate=05.06.2026\r\n"
                           "FromVersions=;3.0.51.1;\r\n");
        server.setResponse("/cfg/Accounting/20/83/news.htm", "<html>news</html>");
        server.setResponse("/cfg/Markup/83/UpdInfo.txt",
                           QByteArray("Version=3.0.52.40\r\n"
                                      "UpdateDate=") +
                               kMarkupDate + "\r\nFromVersions=" + kMarkupFrom + "\r\n");

        form = std::make_unique<TFormMain>();
        sink = std::make_unique<velmora::test::RecordingSink>();
        // The spaces around the address are deliberate input: requests match the paths set above
        // only if they are trimmed, and the trailing slash must not be doubled.
        form->settingsPageWidget()->EditUpdateWebAddress->setText(" " + server.base() + "/cfg/ ");
        // The 83 tab is made current so that the update command acts on the same tree in which the
        // tests select nodes.
        form->PageControl1()->setCurrentIndex(TFormMain::Tab83);
        form->infobaseTrees()->TreeFill(83);
        page = form->infobaseTrees()->page(83);
        checks = form->updateChecks();
    }
    static void record(velmora::ini::IniFile& f, const QString& id, bool check,
                       const QString& configId, const QString& version) {
        f.writeBool(id, "CheckUpdate", check);
        f.writeString(id, "ConfigID", configId);
        f.writeString(id, "Version", version);
    }
    TreeNode* node(const QString& id) {
        return velmora::catalogue::GetNodeByDataID(page->tree(), id);
    }
    // Returns null when the command opened no dialog, as for an infobase without a configuration
    // id. Otherwise it waits for a running check, so callers see the final texts.
    TFormUpdate* openDialog(const QString& id) {
        page->selectNode(node(id));
        form->updateChecks()->PopupMenuTree_UpdateClick();
        TFormUpdate* dialog = checks->FormUpdate();
        if (dialog && dialog->checking()) {
            bool done = false;
            // The dialog is reused and emits checkFinished again on later checks. Without this
            // context object the lambda would then write to `done` after it has gone out of scope.
            QObject scope; // the connection ends with this function
            QObject::connect(dialog, &TFormUpdate::checkFinished, &scope, [&] { done = true; });
            waitFor([&] { return done; });
        }
        return dialog;
    }

    // Members are destroyed in reverse order: the sink, then the window, and only then the server
    // and the folder that the window works with.
    velmora::test::Sandbox sandbox;
    velmora::test::LoopbackHttpServer server;
    std::unique_ptr<TFormMain> form;
    std::unique_ptr<velmora::test::RecordingSink> sink;
    velmora::gui::InfobaseTreePage* page = nullptr;
    velmora::gui::UpdateChecks* checks = nullptr;
};

TEST_F(UpdateChecksTest, DialogShowsTheFoundRelease) {
    TFormUpdate* dialog = openDialog(kAcc);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->LabelIBName->text(), "Бухгалтерия [3.0.52.39]");
    EXPECT_EQ(dialog->EditCurrVer->text(), "3.0.52.39");
    EXPECT_FALSE(dialog->LabelWarning->isVisibleTo(dialog));
    EXPECT_EQ(dialog->EditLastVer->text(), "3.0.52.40");
    EXPECT_EQ(dialog->LabelLastVer->text(), " от 05.06.2026 для вер. 3.0.51.1");
    EXPECT_EQ(velmora::test::shownToolTip(dialog->LabelLastVer->toolTip()),
              dialog->LabelLastVer->text());
    EXPECT_EQ(dialog->LabelInfo->text(), "Обнаружено обновление конфигурации!");
    EXPECT_TRUE(dialog->LabelInfo->styleSheet().contains(
        velmora::gui::activeStyleColours().success.name())); // the style's green
    // A check started by opening the dialog reports nothing through the sink; only the button's
    // repeated check below announces that the data was refreshed.
    EXPECT_TRUE(sink->shown.isEmpty());
    EXPECT_EQ(node(kAcc)->record->EDITION, "3.0.52.39");

    bool done = false;
    QObject::connect(dialog, &TFormUpdate::checkFinished, [&] { done = true; });
    dialog->ButUpdateClick();
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(sink->shown, QStringList{"Данные обновлены!"});
    // One request came from opening the dialog and one from the button, so a check does not fetch
    // the news page.
    EXPECT_EQ(server.requests().size(), 2);
    dialog->BtnCloseClick();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(UpdateChecksTest, TheDialogShowsNamesAndServerTextsAsText) {
    TFormUpdate* dialog = openDialog(kMarkup);
    ASSERT_NE(dialog, nullptr);
    using velmora::test::shownLabelText;
    using velmora::test::shownToolTip;
    const QString name = QString::fromUtf8(kMarkupName);
    const QString dates = QStringLiteral(" от ") + QString::fromUtf8(kMarkupDate) +
                          QStringLiteral(" для вер. ") + QString::fromUtf8(kMarkupFrom);
    // The caption is the name followed by the version in brackets, hence the comparison of its
    // beginning only.
    ASSERT_TRUE(node(kMarkup)->caption.startsWith(name));
    // The label's text() returns the string as it was set, whether or not it is drawn as markup,
    // so the comparison goes through shownLabelText instead.
    EXPECT_EQ(shownLabelText(*dialog->LabelIBName), node(kMarkup)->caption);
    EXPECT_EQ(shownLabelText(*dialog->LabelLastVer), dates);
    EXPECT_EQ(shownToolTip(dialog->LabelLastVer->toolTip()), dates);
    EXPECT_EQ(shownLabelText(*dialog->LabelInfo), "Обнаружено обновление конфигурации!");
    dialog->close();
}

TEST_F(UpdateChecksTest, TheReusedDialogForgetsTheFoundVersionWhenACheckStarts) {
    TFormUpdate* dialog = openDialog(kAcc);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->EditLastVer->text(), "3.0.52.40");
    dialog->close();

    // Answers are held before the command starts, which keeps the dialog in its checking state for
    // the assertions below.
    server.setHoldAnswers(true);
    page->selectNode(node(kMarkup));
    // The command is called directly because openDialog would wait for a finish that cannot come
    // until the answers are released.
    form->updateChecks()->PopupMenuTree_UpdateClick();
    ASSERT_EQ(checks->FormUpdate(), dialog) << "the dialog is reused";
    ASSERT_TRUE(dialog->checking());
    EXPECT_EQ(dialog->EditLastVer->text(), "") << "nothing found yet for this infobase";
    EXPECT_EQ(dialog->LabelLastVer->text(), "");
    EXPECT_EQ(dialog->LabelLastVer->toolTip(), "");
    bool done = false;
    QObject scope; // the connection ends with this test
    QObject::connect(dialog, &TFormUpdate::checkFinished, &scope, [&] { done = true; });
    server.release();
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(dialog->EditLastVer->text(), "3.0.52.40");
    dialog->close();
}

TEST_F(UpdateChecksTest, MalformedVersionWarnsAndReportsTheFormat) {
    TFormUpdate* dialog = openDialog(kOld);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->LabelWarning->isVisibleTo(dialog));
    EXPECT_EQ(dialog->LabelInfo->text(), "Обновление для конфигурации не обнаружено");
    EXPECT_EQ(sink->shown, QStringList{"Ошибка! Неправильный формат строки версии!"});
}

TEST_F(UpdateChecksTest, SingleCheckMessages) {
    // With an empty ConfigID there is no path to ask for, so the command stops with a message
    // before any dialog is created.
    openDialog(kNoId);
    EXPECT_EQ(checks->FormUpdate(), nullptr);
    ASSERT_EQ(sink->shown.size(), 1);
    EXPECT_TRUE(sink->shown[0].startsWith("Не определен идентификатор конфигурации!\r\n"));
    sink->shown.clear();

    // The list root: nothing at all.
    page->selectNode(page->tree().topLevel().back().get());
    form->updateChecks()->PopupMenuTree_UpdateClick();
    EXPECT_TRUE(sink->shown.isEmpty());
    // The count covers both halves of the test: neither the missing id nor the list root reached
    // the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateChecksTest, NewsOpensTheDownloadedDescription) {
    // The handlers must be in place before the news button is pressed, or the page would go to the
    // real desktop.
    OpenedUrls opened;
    TFormUpdate* dialog = openDialog(kAcc);
    ASSERT_NE(dialog, nullptr);
    dialog->ButNewsClick();
    // The page is downloaded first and opened afterwards, so the address arrives later than the
    // click. In the file name the slash of "Accounting/20" is dropped.
    ASSERT_TRUE(waitFor([&] { return !opened.urls.isEmpty(); }));
    EXPECT_EQ(opened.urls[0],
              QUrl::fromLocalFile(sandbox.settingsFolder() + "Upd/news_Accounting20.htm"));
}

TEST_F(UpdateChecksTest, CheckOfAllMarksFoundInfobasesWithoutBlockingTheWindow) {
    server.setHoldAnswers(true);
    form->updateChecks()->CheckUpdateForAll();
    // The call returned at once and the window's events keep flowing while the server is silent.
    ASSERT_NE(checks->groupCheck(), nullptr);
    // The timer can fire only if the event loop runs during the check, so a blocking request would
    // leave this false.
    bool ticked = false;
    QTimer::singleShot(20, [&] { ticked = true; });
    // Both requests arrive while no answer has been given, which shows that the second does not
    // wait for the first.
    ASSERT_TRUE(waitFor([&] { return ticked && server.requests().size() == 2; }));
    EXPECT_TRUE(checks->progressBar()->isVisibleTo(form.get()));
    // The maximum counts the infobases that can be queried: of four, kMarkup is unmarked and kNoId
    // has no configuration id.
    EXPECT_EQ(checks->progressBar()->maximum(), 2);

    // An empty optional means the signal has not come yet, which a plain pair of zeros could not
    // tell from a finished check. It is connected before the answers are released.
    std::optional<std::pair<int, int>> totals;
    QObject::connect(checks, &velmora::gui::UpdateChecks::groupCheckFinished,
                     [&](int count, int updates) {
                         totals = {count, updates};
                     });
    server.release();
    ASSERT_TRUE(waitFor([&] { return totals.has_value(); }));
    EXPECT_EQ(*totals, std::make_pair(2, 1));
    EXPECT_FALSE(checks->progressBar()->isVisibleTo(form.get()));
    EXPECT_EQ(node(kAcc)->picture, velmora::catalogue::PictureNewRelease);
    EXPECT_TRUE(node(kAcc)->bold);
    // The test selected nothing itself; the check moves the selection to the infobase it found.
    EXPECT_EQ(page->selectedNode(), node(kAcc));
    EXPECT_NE(node(kOld)->picture, velmora::catalogue::PictureNewRelease);
    EXPECT_EQ(form->tray()->balloonTitle(), "Проверка обновлений");
    EXPECT_EQ(form->tray()->balloonHint(),
              "Найдены конфигурации (1) требующие обновлений \r\nВсего проверено конфигураций: 2");
    EXPECT_EQ(form->tray()->balloonTimeout(), 2000);
    // The malformed version of kOld, which raises a message in a single check, passes silently
    // here.
    EXPECT_TRUE(sink->shown.isEmpty());
}

TEST_F(UpdateChecksTest, CheckOfAllWithNothingMarked) {
    // The marks are cleared after the window was built and the tree filled, so the check has to
    // read them from the file when it starts. kMarkup is already unmarked.
    velmora::ini::IniFile f(sandbox.settingsFolder() + "ibases83.ini");
    for (const QString& id : {kAcc, kOld, kNoId})
        f.writeBool(id, "CheckUpdate", false);
    ASSERT_TRUE(f.save());
    std::optional<int> count;
    // Connected before the call, so the signal is caught even if it comes during it. It is sent
    // although there was nothing to check.
    QObject::connect(checks, &velmora::gui::UpdateChecks::groupCheckFinished,
                     [&](int c, int) { count = c; });
    form->updateChecks()->CheckUpdateForAll();
    ASSERT_TRUE(waitFor([&] { return count.has_value(); }));
    EXPECT_EQ(sink->shown, QStringList{"В списке не найдены конфигурации с установленным\r\n"
                                       "признаком проверки обновлений"});
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateChecksTest, MenusAndReleasePages) {
    EXPECT_EQ(form->findChild<QToolButton*>("ButUpdates"), checks->ButUpdates());
    QStringList items;
    for (QAction* a : checks->PopupMenuUpdates()->actions())
        items << a->text();
    EXPECT_EQ(items,
              QStringList({"Поиск для текущей конфигурации", "Поиск для всех конфигураций"}));
    ASSERT_NE(checks->PopupMenuTree_Update(), nullptr);
    EXPECT_TRUE(form->PopupMenuTree->actions().contains(checks->PopupMenuTree_Update()));
    EXPECT_EQ(checks->PopupMenuTree_Update()->text(), "Проверить обновления");
    EXPECT_EQ(checks->PopupMenuTree_Update()->shortcut(), QKeySequence(Qt::Key_F9));

    OpenedUrls opened;
    auto* releases = form->PopupMenuService()->findChild<QMenu*>("PopupMenuService_Releases");
    ASSERT_NE(releases, nullptr);
    QStringList captions;
    for (QAction* a : releases->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"Конфигурации для России", "Конфигурации для Казахстана",
                                     "Конфигурации для Украины"}));
    releases->actions().at(0)->trigger();
    // The first page was opened before this setting existed and uses the default site. The next
    // two follow the new address without a restart, so it is read at each click.
    form->SettingsIniFile().writeString("Default", "ReleaseWebAddress", "https://example.test/");
    releases->actions().at(1)->trigger();
    releases->actions().at(2)->trigger();
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_EQ(opened.urls[0].toString(),
              "http://users.v8.1c.ru/rus/support/release/categ.jsp?GroupID=88");
    EXPECT_EQ(opened.urls[1].toString(),
              "https://example.test/rus/support/release/categ.jsp?GroupID=104");
    EXPECT_EQ(opened.urls[2].toString(),
              "https://example.test/rus/support/release/categ.jsp?GroupID=97");
}

} // namespace

#include "UpdateChecksTest.moc"

/*
 * Takes the infobase parameters dialog from stored record to saved record, first alone and then
 * through the main window's command. The dialog tests share one path: store() writes keys into the
 * settings file, Init() loads them into the fields, BtnSaveClick() writes them back and settings()
 * reads the file again. The window tests add a catalogue and a live window, and answer the modal
 * dialog from a timer queued before the command runs. Messages to the user land in a recording
 * sink, except in the test of the message box sink itself.
 */
#include "core/catalogue/DataTree.h"
#include "core/diag/EventLog.h"
#include "core/ini/IniFile.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/SettingsLocation.h"
#include "gui/dialogs/MessageBoxSink.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/params/TFormParams.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "platform/SecretStore.h"
#include "support/CatalogueBuilder.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"
#include "support/ShownText.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using velmora::gui::TFormMain;
using velmora::gui::TFormParams;

namespace {

// The same ID names the record's section in the settings file and the infobase in the catalogue,
// which ties a tree node to its stored release in the window tests.
const QString kId = "9f1c2d3e-0000-4000-8000-00000000000a";
const QString kRemovedId = "9f1c2d3e-0000-4000-8000-00000000000b";

class ParamsDialogTest : public ::testing::Test {
protected:
    // The folder is made first so that store() has a place to save the settings file.
    void SetUp() override { QDir().mkpath(sandbox.settingsFolder()); }
    // Makes a new IniFile for each call, so a check after saving reads the file and not values
    // held from before. The generation picks the file: 83 gives ibases83.ini.
    velmora::ini::IniFile settings(int generation = 83) const {
        return velmora::ini::IniFile(sandbox.settingsFolder() +
                                     QStringLiteral("ibases%1.ini").arg(generation));
    }
    // Stores a record key by key, as the file holds it.
    void store(const QStringList& keyValues, int generation = 83) {
        // All keys go into one IniFile object and reach the disk with the single save() below;
        // keys already in the section and not named in the list stay.
        velmora::ini::IniFile f = settings(generation);
        // The split is at the first equals sign only, so a value may contain more of them:
        // "UserPassword=abc==" gives the key UserPassword and the value "abc==".
        for (const QString& kv : keyValues)
            f.writeString(kId, kv.section('=', 0, 0), kv.section('=', 1));
        ASSERT_TRUE(f.save());
    }

    // Declared before the sink, and before the window of the derived fixture, so the sandbox is
    // destroyed last of them.
    velmora::test::Sandbox sandbox;
    velmora::test::RecordingSink sink;
};

// One row of the truth table: three ticks to make, then the state expected of the switches and
// fields. The last two members differ from the first two where ticking CheckRequire takes the
// login ticks away again.
struct EnableCase {
    bool login1, login2, require; // ticked in this order
    bool switches;                // CheckLogin1 and CheckLogin2 enabled
    bool enterpriseFields;        // EdtUserName, EdtUserPassoword
    bool designerFields;          // EdtConfigUserName, EdtConfigUserPassoword
    bool login1Checked, login2Checked;
};

TEST_F(ParamsDialogTest, TheAuthenticationPageFollowsItsEnablingRules) {
    const EnableCase cases[] = {
        {false, false, false, true, false, false, false, false},
        {true, false, false, true, true, false, true, false},
        {false, true, false, true, false, true, false, true},
        {true, true, false, true, true, true, true, true},
        // "Always ask" unticks and disables both switches and all four fields.
        {true, true, true, false, false, false, false, false},
        {false, false, true, false, false, false, false, false},
    };
    // Each row gets a new dialog, so no tick is carried over from the row before.
    for (const EnableCase& c : cases) {
        TFormParams dialog;
        dialog.Init({kId, "База", "83"}, {}, 83);
        // The order matters: CheckRequire disables both switches, so it comes last, as a user
        // would have to do it. setChecked(false) on an unticked box emits no toggle, so the first
        // row checks the state Init() itself leaves.
        dialog.CheckLogin1->setChecked(c.login1);
        dialog.CheckLogin2->setChecked(c.login2);
        dialog.CheckRequire->setChecked(c.require);
        // The row's index in the table, 0 to 5, names the failing case in the messages.
        const std::string at = std::to_string(&c - cases);
        EXPECT_EQ(dialog.CheckLogin1->isEnabled(), c.switches) << at;
        EXPECT_EQ(dialog.CheckLogin2->isEnabled(), c.switches) << at;
        EXPECT_EQ(dialog.EdtUserName->isEnabled(), c.enterpriseFields) << at;
        EXPECT_EQ(dialog.EdtUserPassoword->isEnabled(), c.enterpriseFields) << at;
        EXPECT_EQ(dialog.EdtConfigUserName->isEnabled(), c.designerFields) << at;
        EXPECT_EQ(dialog.EdtConfigUserPassoword->isEnabled(), c.designerFields) << at;
        EXPECT_EQ(dialog.CheckLogin1->isChecked(), c.login1Checked) << at;
        EXPECT_EQ(dialog.CheckLogin2->isChecked(), c.login2Checked) << at;
        // The two buttons that fetch the last user stay usable in each row, even when the name
        // fields are disabled.
        EXPECT_TRUE(dialog.ButSetLastUser->isEnabled() && dialog.SpeedButton1->isEnabled()) << at;
        if (c.require) {
            // Unticking it enables the switches again, still unticked.
            dialog.CheckRequire->setChecked(false);
            EXPECT_TRUE(dialog.CheckLogin1->isEnabled() && dialog.CheckLogin2->isEnabled()) << at;
            EXPECT_FALSE(dialog.CheckLogin1->isChecked() || dialog.CheckLogin2->isChecked()) << at;
            EXPECT_FALSE(dialog.EdtUserName->isEnabled()) << at;
        }
    }
}

// A record can hold "always ask" together with a login switch: the switch shows ticked but
// disabled, its fields stay disabled, and saving keeps both as they stand.
TEST_F(ParamsDialogTest, AStoredLoginSwitchUnderAlwaysAskStaysTickedButDisabled) {
    // Ticking CheckRequire by hand would clear the login switch, so this combination can only be
    // set up through the file.
    store({"CheckRequire=1", "CheckLogin=1", "UserName=Иванов"});
    TFormParams dialog;
    dialog.Init({kId, "База", "83"}, {}, 83);
    EXPECT_TRUE(dialog.CheckLogin1->isChecked());
    EXPECT_FALSE(dialog.CheckLogin1->isEnabled());
    EXPECT_FALSE(dialog.EdtUserName->isEnabled());
    EXPECT_FALSE(dialog.EdtUserPassoword->isEnabled());
    // Saving has to go by the tick and the text, not by whether a control is enabled; otherwise
    // opening and saving such a record would lose its login.
    dialog.BtnSaveClick();
    EXPECT_EQ(settings().readString(kId, "CheckRequire"), "1");
    EXPECT_EQ(settings().readString(kId, "CheckLogin"), "1");
    EXPECT_EQ(settings().readString(kId, "UserName"), "Иванов");
}

TEST_F(ParamsDialogTest, TheOwnExecutableControlsFollowTheirSwitch) {
    TFormParams dialog;
    dialog.Init({kId, "База", "83"}, {}, 83);
    // The second true checks that the controls come back after having been disabled.
    for (const bool use : {true, false, true}) {
        dialog.CheckUseAppExe->setChecked(use);
        EXPECT_EQ(dialog.EdtAppExe->isEnabled(), use);
        EXPECT_EQ(dialog.ComboAppList->isEnabled(), use);
        EXPECT_EQ(dialog.BuySelectAppExe->isEnabled(), use);
    }
}

TEST_F(ParamsDialogTest, InitLoadsTheStoredRecordAndTheLists) {
    // An empty file is enough for the list of executables, which is expected to hold this path
    // after Init(), so the file has to be written before it.
    const QString installed = sandbox.writeFile("opt/1cv8/x86_64/8.3.25.1257/1cv8", "");
    // V8Platform is 82 while Init() is given 83 below, so the two sources can be told apart. One
    // login switch is on and the other off for the same reason: a mix-up between the two sets of
    // fields would show.
    store({"CheckUpdate=1", "Version=3.0.1.1", "ConfigID=Accounting/20", "V8Platform=82",
           "BackupPath=/backups", "BackupPrefix=acc_", "UserName=Иванов",
           "UserPassword=" + velmora::params::ProtectPassword("пароль"), "ConfigUserName=Админ",
           "ConfigUserPassword=", "CheckRequire=0", "CheckLogin=1", "ConfigCheckLogin=0",
           "DataProcFile=/e/start.epf", "CommandLine=/UC код", "UseAppExe=1", "AppExe=/alt/1cv8"});
    TFormParams dialog;
    // Of the five lines, [RU] and [KZ] are section headings and give no entry, which leaves three:
    // indexes 0 and 1 from the first section and 2 from the second.
    dialog.Init({kId, "Бухгалтерия [3.0.1.1]", "83"},
                {"[RU]", "Accounting/20=Бухгалтерия предприятия", "HRM/30=ЗУП", "[KZ]",
                 "Acc/10=Бухгалтерия для Казахстана"},
                83);
    EXPECT_EQ(dialog.windowTitle(), "Параметры конфигурации");
    EXPECT_EQ(dialog.LblCaption->text(), "Бухгалтерия [3.0.1.1]");
    EXPECT_TRUE(dialog.CheckUpdate->isChecked());
    EXPECT_EQ(dialog.EdtVersion->text(), "3.0.1.1");
    EXPECT_EQ(dialog.EditConfigID->text(), "Accounting/20") << "filling the list keeps the field";
    EXPECT_EQ(dialog.ComboV8version->currentText(), "82") << "the stored platform wins";
    EXPECT_EQ(dialog.EdtBackupPath->text(), "/backups");
    EXPECT_EQ(dialog.EdtBackupPrefix->text(), "acc_");
    EXPECT_EQ(dialog.EdtUserName->text(), "Иванов");
    EXPECT_EQ(dialog.EdtUserPassoword->text(), "пароль");
    EXPECT_EQ(dialog.EdtUserPassoword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.EdtConfigUserName->text(), "Админ");
    EXPECT_EQ(dialog.EdtConfigUserPassoword->text(), "");
    EXPECT_TRUE(dialog.CheckLogin1->isChecked());
    EXPECT_TRUE(dialog.EdtUserName->isEnabled()) << "the click handlers ran while loading";
    // The designer name is loaded although ConfigCheckLogin is 0: the switch decides whether the
    // field can be edited, not whether it is filled.
    EXPECT_FALSE(dialog.EdtConfigUserName->isEnabled());
    EXPECT_EQ(dialog.EdtObrabotka->text(), "/e/start.epf");
    EXPECT_EQ(dialog.EdtCommandKeys->text(), "/UC код");
    EXPECT_TRUE(dialog.CheckUseAppExe->isChecked());
    EXPECT_EQ(dialog.EdtAppExe->text(), "/alt/1cv8");

    ASSERT_EQ(dialog.ComboConfigID->count(), 3);
    EXPECT_EQ(dialog.ComboConfigID->itemText(0), " Бухгалтерия предприятия");
    EXPECT_EQ(dialog.ComboConfigID->itemText(2), " Бухгалтерия для Казахстана");
    // The handler works from the current entry, so the index is set first. Entry 1 comes from
    // "HRM/30=ЗУП": the list shows the part after the equals sign, and the field receives the part
    // before it.
    dialog.ComboConfigID->setCurrentIndex(1);
    dialog.ComboConfigIDClick();
    EXPECT_EQ(dialog.EditConfigID->text(), "HRM/30") << "the key, without blanks";

    ASSERT_EQ(dialog.ComboAppList->count(), 1);
    EXPECT_EQ(dialog.ComboAppList->itemText(0), installed);
    dialog.ComboAppList->setCurrentIndex(0);
    dialog.ComboAppListClick();
    EXPECT_EQ(dialog.EdtAppExe->text(), installed);
}

// A QLabel left to detect the format itself would render this name as a heading and an image. The
// check compares what the label displays with the raw name, so the tags have to appear as
// characters.
TEST_F(ParamsDialogTest, TheHeaderShowsTheInfobasesNameAsText) {
    const QString markup = "<h1 style=\"color:red\">База</h1><img src=\"/etc/hosts\">";
    TFormParams dialog;
    dialog.Init({kId, markup, "83"}, {}, 83);
    EXPECT_EQ(velmora::test::shownLabelText(*dialog.LblCaption), markup);
}

// Nothing is stored here, so the platform box has only the generation passed to Init() to go by,
// and the other fields start empty.
TEST_F(ParamsDialogTest, WithoutAStoredPlatformTheTreesGenerationIsShown) {
    TFormParams dialog;
    dialog.Init({kId, "База", "81"}, {}, 81);
    EXPECT_EQ(dialog.ComboV8version->currentText(), "81");
    EXPECT_EQ(dialog.EdtUserName->text(), "");
}

TEST_F(ParamsDialogTest, SavingProtectsPasswordsAndKeepsTheOtherMarks) {
    // The first four keys have no field in the dialog and must survive saving; CommandLine has one
    // and must come back as it was loaded.
    store({"LastRunDate=01.02.2026 10:00:00", "Favorites=1", "FavoritesName=Моя", "SavePrompt=1",
           "CommandLine=/L ru"});
    TFormParams dialog;
    dialog.Init({kId, "База", "83"}, {}, 83);
    dialog.EdtUserName->setText("Иванов");
    // Blanks around the password are dropped and the one inside is kept, so this is read back
    // below as "тайна 1".
    dialog.EdtUserPassoword->setText("  тайна 1  ");
    dialog.EdtConfigUserName->setText("Админ");
    // Trimming leaves nothing of this one, and the file then has to hold an empty value instead of
    // a sealed empty password.
    dialog.EdtConfigUserPassoword->setText("   ");
    dialog.CheckLogin1->setChecked(true);
    dialog.BtnSaveClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.saveFailed());

    const velmora::ini::IniFile f = settings();
    const QString stored = f.readString(kId, "UserPassword");
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, QString::fromLatin1(QByteArray("т\0а\0", 4).toBase64()));
    EXPECT_EQ(velmora::params::UnprotectPassword(stored), "тайна 1");
    EXPECT_EQ(f.readString(kId, "ConfigUserPassword"), "") << "only blanks: stored empty";
    EXPECT_EQ(f.readString(kId, "CheckLogin"), "1");
    // No platform was stored before: the generation the dialog showed is written as the record's
    // own.
    EXPECT_EQ(f.readString(kId, "V8Platform"), "83");
    EXPECT_EQ(f.readString(kId, "CommandLine"), "/L ru") << "an untouched field keeps its value";
    EXPECT_EQ(f.readString(kId, "CheckRequire"), "0");
    EXPECT_EQ(f.readString(kId, "LastRunDate"), "01.02.2026 10:00:00");
    EXPECT_EQ(f.readString(kId, "Favorites"), "1");
    EXPECT_EQ(f.readString(kId, "FavoritesName"), "Моя");
    EXPECT_EQ(f.readString(kId, "SavePrompt"), "1");
    // Searches the raw file as well, so the password in plain text under another key or section
    // would be found too.
    EXPECT_FALSE(QString::fromUtf8(sandbox.readFile(sandbox.settingsFolder() + "ibases83.ini"))
                     .contains("тайна"));
}

TEST_F(ParamsDialogTest, TheLastUserButtonsFillTheNameFields) {
    // The last user is read from a def.usr in a folder named after the infobase's ID. The file
    // starts with a UTF-8 byte order mark and wraps the name in braces and quotes, none of which
    // may reach the field.
    sandbox.writeFile("~/.1cv8/1C/1cv8/" + kId + "/def.usr", "\xEF\xBB\xBF{\"Петров\"}\r\n");
    TFormParams dialog;
    dialog.Init({kId, "База", "83"}, {}, 83);
    // Text already in the field shows that the button replaces the name and does not append to it.
    dialog.EdtUserName->setText("x");
    dialog.ButSetLastUser->click();
    EXPECT_EQ(dialog.EdtUserName->text(), "Петров");
    dialog.SpeedButton1->click();
    EXPECT_EQ(dialog.EdtConfigUserName->text(), "Петров");
}

// A password sealed under a key that is gone (a portable copy on another machine): it does not
// open here.
QString passwordOfAnotherMachine() {
    // Sealing comes before the key file is removed: the returned text is well formed, but the key
    // that opens it no longer exists.
    const QString stored = velmora::params::ProtectPassword("чужой");
    QFile::remove(velmora::platform::secretKeyFile());
    return stored;
}

TEST_F(ParamsDialogTest, AnUntouchedPasswordFieldKeepsAStoredPasswordThatDoesNotOpen) {
    // This has to run before the next line. It removes the key, so a password sealed earlier with
    // ProtectPassword() would stop opening as well, and the rows with `opens` set would fail.
    const QString foreign = passwordOfAnotherMachine();
    const QString mine = velmora::params::ProtectPassword("мой");
    const struct {
        const char* typed; // nullptr: the field is left alone
        bool opens;        // the stored password opens here
        bool keeps;        // the file keeps the stored value
    } cases[] = {
        {nullptr, false, true},
        {nullptr, true, true},
        {"новый", false, false},
        {"", false, false}, // typed, then erased: the user cleared it
    };
    for (const auto& c : cases) {
        const QString stored = c.opens ? mine : foreign;
        // Both password fields get the same stored value, but only the first is edited, so the
        // second shows in each row that an untouched field is preserved.
        store({"UserPassword=" + stored, "ConfigUserPassword=" + stored, "CheckLogin=1"});
        TFormParams dialog;
        dialog.Init({kId, "База", "83"}, {}, 83);
        // A password that does not open is shown as an empty field, the same as no password; the
        // dialog therefore has to remember whether the user changed the field.
        EXPECT_EQ(dialog.EdtUserPassoword->text(), c.opens ? "мой" : "");
        if (c.typed) {
            dialog.EdtUserPassoword->setFocus();
            dialog.EdtUserPassoword->selectAll();
            // A foreign password leaves the field empty, so erasing it would change nothing. The
            // "x" makes a real edit first; the last insert then replaces it with the row's text,
            // or with nothing in the last row.
            dialog.EdtUserPassoword->insert("x");
            dialog.EdtUserPassoword->selectAll();
            dialog.EdtUserPassoword->insert(QString::fromUtf8(c.typed));
        }
        dialog.BtnSaveClick();
        ASSERT_FALSE(dialog.saveFailed());
        const QString saved = settings().readString(kId, "UserPassword");
        // `keeps` is tested first because `typed` is null in just those rows; the branch after it
        // reads the first character through the pointer. A sealed password is compared after
        // opening it, an erased one as the stored empty text.
        if (c.keeps)
            EXPECT_EQ(saved, stored) << "typed: " << (c.typed ? c.typed : "(none)");
        else if (*c.typed)
            EXPECT_EQ(velmora::params::UnprotectPassword(saved), QString::fromUtf8(c.typed));
        else
            EXPECT_EQ(saved, "");
        EXPECT_EQ(settings().readString(kId, "ConfigUserPassword"), stored)
            << "the other field was left alone";
    }
}

TEST_F(ParamsDialogTest, TheWarningOfAPasswordThatDoesNotOpenComesOverTheShownDialog) {
    // Only one of the two passwords is stored, which is why exactly one warning is expected below.
    store({"UserPassword=" + passwordOfAnotherMachine()});
    TFormParams dialog;
    dialog.Init({kId, "База", "83"}, {}, 83);
    EXPECT_TRUE(sink.shown.isEmpty()) << "nothing is shown before the dialog is on screen";
    // open() shows the dialog and returns at once, whereas exec() would block here. The wait then
    // runs the event loop until the warning arrives.
    dialog.open();
    ASSERT_TRUE(velmora::test::waitFor([&] { return !sink.shown.isEmpty(); }));
    EXPECT_TRUE(sink.shown[0].startsWith("Ошибка расшифровки строки!\r\n"));
    EXPECT_TRUE(sink.shown[0].contains("останется без изменений"));
    EXPECT_EQ(sink.shown.size(), 1);
    dialog.reject();
}

TEST(MessageBoxSinkTest, AMessageShownWhileAModalDialogIsUpGoesOverThatDialog) {
    QWidget owner;
    owner.show();
    // The sink is used directly, without installing it, so only these calls create boxes.
    velmora::gui::MessageBoxSink boxes(&owner);
    // Looks at direct children only: the dialog below is itself a child of the owner, and a deeper
    // search would find its box under the owner too. The last one found is returned, or null when
    // there is none.
    const auto boxOf = [](QWidget* parent) {
        const auto found = parent->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly);
        return found.isEmpty() ? nullptr : found.back();
    };
    boxes.showMessage("без диалога");
    ASSERT_NE(boxOf(&owner), nullptr) << "over the owner while no dialog is up";
    // Removed so that the later check for a box directly under the owner cannot find this one.
    delete boxOf(&owner);

    // Created after the owner, so it is destroyed before it; as a child on the stack it must not
    // be left for the owner to delete.
    QDialog dialog(&owner);
    dialog.setModal(true);
    dialog.show();
    boxes.showMessage("над диалогом");
    QMessageBox* box = boxOf(&dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "над диалогом");
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isModal()) << "the dialog is not used before the box is answered";
    EXPECT_EQ(boxOf(&owner), nullptr);

    // The core's texts name folders and infobases: markup in them shows as the text it is.
    delete boxOf(&dialog);
    const QString markup =
        "Каталог <b style=\"color:red\">/x</b><img src=\"/etc/hosts\"> не найден!";
    boxes.showMessage(markup);
    // This is the object name Qt gives to the text label inside a QMessageBox.
    const auto* label = boxOf(&dialog)->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(velmora::test::shownLabelText(*label), markup);
}

// The field normally takes 16 characters. If that limit cut the 19 stored ones while loading,
// saving without any edit would shorten the release in the file.
TEST_F(ParamsDialogTest, ALongerStoredReleaseIsShownAndSavedWhole) {
    const QString release = "3.0.152.39-hotfix-7"; // 19 characters
    store({"Version=" + release});
    TFormParams dialog;
    dialog.Init({kId, "База", "83"}, {}, 83);
    EXPECT_EQ(dialog.EdtVersion->text(), release);
    dialog.BtnSaveClick();
    EXPECT_EQ(settings().readString(kId, "Version"), release);

    // Typing is still held to 16 characters in a field that held a short release.
    store({"Version=1.0"});
    // A second dialog is needed because the first one loaded the long release. Here 20 characters
    // are inserted over "1.0" and the first 16 remain.
    TFormParams typed;
    typed.Init({kId, "База", "83"}, {}, 83);
    typed.EdtVersion->selectAll();
    typed.EdtVersion->insert("12345678901234567890");
    EXPECT_EQ(typed.EdtVersion->text(), "1234567890123456");
}

// The opening command of the main window over a real tree.
class ParamsWindowTest : public ParamsDialogTest {
protected:
    // The catalogue, the configuration list and the stored release are written before the window
    // is built. The base setup runs first because it creates the settings folder that store()
    // saves into.
    void SetUp() override {
        ParamsDialogTest::SetUp();
        velmora::test::CatalogueBuilder()
            .infobase("Бухгалтерия", kId)
            .server("srv", "acc")
            .folder("/Отдел")
            .line("Version", "8.3")
            .group("Отдел", "grp")
            .write(sandbox, velmora::test::Generation::V83);
        sandbox.writeFile("~/.config/1CVelmora/configid.ini",
                          "\xEF\xBB\xBF[RU]\r\nAccounting/20=Бухгалтерия предприятия\r\n");
        store({"Version=3.0.1.1"});
        form = std::make_unique<TFormMain>();
        sink.install(); // the window installed its message boxes
        form->PageControl1()->setCurrentIndex(TFormMain::Tab83);
        // The window is never shown in this fixture, so the tree is filled by an explicit call
        // before the node is looked up.
        form->infobaseTrees()->TreeFill(83);
        page = form->infobaseTrees()->page(83);
        // The node belongs to the tree; this pointer only borrows it. The tests go on using it
        // after saving, so the refresh has to change the caption on the same node.
        node = velmora::catalogue::GetNodeByDataID(page->tree(), kId);
    }
    void TearDown() override {
        form.reset();
        // The window opened the event log in this sandbox: later tests must not write there.
        velmora::diag::InitLog(sandbox.path("unused/"), false);
    }
    // Answers the dialog as soon as it shows: the release typed, then saved or cancelled.
    void answerDialog(const QString& release, bool save) {
        // Call this before the command that opens the dialog: that command blocks until the dialog
        // closes, and the timer fires inside the dialog's own event loop. The release is captured
        // by value because the lambda runs after this function has returned.
        QTimer::singleShot(0, [this, release, save] {
            auto* dialog = qobject_cast<TFormParams*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Copied out here because the dialog is finished by the time the test can look at it.
            shownCaption = dialog->LblCaption->text();
            dialog->EdtVersion->setText(release);
            // Either button closes the dialog, which lets the blocked command return to the test.
            save ? dialog->BtnSave->click() : dialog->BtnCancel->click();
        });
    }

    std::unique_ptr<TFormMain> form;
    velmora::gui::InfobaseTreePage* page = nullptr;
    velmora::catalogue::TreeNode* node = nullptr;
    QString shownCaption;
};

TEST_F(ParamsWindowTest, SavingRefreshesTheCaptionWithTheReleaseInBrackets) {
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->caption, "Бухгалтерия [3.0.1.1]");
    page->selectNode(node);
    // The steps build on each other. Cancelling "9.9" leaves the caption of the step before, an
    // empty release removes the brackets as well, and the last step shows that they come back.
    const struct {
        const char* release;
        bool save;
        const char* caption;
    } steps[] = {{"3.0.2.5", true, "Бухгалтерия [3.0.2.5]"},
                 {"9.9", false, "Бухгалтерия [3.0.2.5]"},
                 {"", true, "Бухгалтерия"},
                 {"3.1", true, "Бухгалтерия [3.1]"}};
    for (const auto& step : steps) {
        answerDialog(QString::fromUtf8(step.release), step.save);
        form->PopupMenuTree_ParamClick();
        EXPECT_EQ(node->caption, QString::fromUtf8(step.caption));
        // The model is asked as well as the node, since the view draws what the model returns.
        EXPECT_EQ(page->model()->data(page->model()->indexOf(node), Qt::DisplayRole).toString(),
                  QString::fromUtf8(step.caption))
            << "the tree shows it";
        // Checked after each step, so the opacity has to be restored after cancelling just as
        // after saving.
        EXPECT_EQ(form->windowOpacity(), 1.0) << "opaque again";
    }
    EXPECT_EQ(settings().readString(kId, "Version"), "3.1");
    EXPECT_EQ(settings().readString(kId, "V8Platform"), "83");
}

TEST_F(ParamsWindowTest, F2OpensTheDialogOfTheSelectedInfobaseOnly) {
    auto* f2 = form->findChild<QAction*>("PopupMenuTree_Param_Key");
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(f2->shortcut(), QKeySequence(Qt::Key_F2));
    // The menu entry and the separate key action both carry F2; the test triggers the key action,
    // which it finds by object name.
    EXPECT_EQ(form->PopupMenuTree_Param->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_TRUE(form->PopupMenuTree->actions().contains(form->PopupMenuTree_Param));
    EXPECT_TRUE(form->PopupMenuTree->actions().contains(form->PopupMenuTree_CreateShortcut));

    form->PageControl2()->setCurrentIndex(TFormMain::InfobasePage);
    page->selectNode(node);
    answerDialog("4.0", true);
    f2->trigger();
    EXPECT_EQ(shownCaption, "Бухгалтерия [3.0.1.1]");
    EXPECT_EQ(node->caption, "Бухгалтерия [4.0]");

    // A group, then the top level: a message, then nothing at all.
    page->selectNode(node->parent);
    // No answer is queued for this trigger or the next: a group and a top-level node must not open
    // the dialog, and an open one would block the test.
    f2->trigger();
    EXPECT_EQ(sink.shown, QStringList({"Параметры для группы не предусмотрены!"}));
    page->selectNode(page->tree().topLevel().front().get());
    f2->trigger();
    // Still the one message from the group, so the top-level node added none.
    EXPECT_EQ(sink.shown.size(), 1);
}

TEST_F(ParamsWindowTest, AMissingConfigurationListIsReportedAndNoDialogShown) {
    // Moves the program's path into the sandbox, so that the error file, written beside the
    // executable, can be read from app/ below.
    velmora::settings::setExecutablePath(sandbox.makeDir("app") + "/velmora");
    ASSERT_TRUE(QFile::remove(sandbox.settingsFolder() + "configid.ini"));
    page->selectNode(node);
    form->PopupMenuTree_ParamClick(); // no dialog may open: nothing would close it
    // Reset before the first assertion, because a failed ASSERT leaves the test at once and the
    // path would stay set for later tests.
    velmora::settings::setExecutablePath({});
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors[0].contains("configid.ini"));
    EXPECT_TRUE(QString::fromUtf8(sandbox.readFile("app/velmora.err")).contains("configid.ini"))
        << "the program-wide handling writes the crash-file line";
    // The command ended in an error without a dialog, and the window must not stay see-through
    // after that either.
    EXPECT_EQ(form->windowOpacity(), 1.0);
}

TEST_F(ParamsWindowTest, CtrlF5PutsAShortcutOnTheDesktop) {
    sandbox.writeFile("opt/1cv82/common/1cestart", "");
    // Created after the fixture's sink, and from here on it receives the messages; that is why the
    // checks below read `yes` and not `sink`.
    velmora::test::RecordingSink yes(true);
    page->selectNode(node);
    auto* key = form->findChild<QAction*>("PopupMenuTree_CreateShortcut_Key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
    form->PageControl2()->setCurrentIndex(TFormMain::InfobasePage);
    key->trigger();
    // One message in all is expected, and it both begins with the success text and ends with the
    // path of the new file.
    ASSERT_EQ(yes.shown.size(), 1);
    EXPECT_TRUE(yes.shown[0].startsWith("Ярлык успешно создан!\r\n"));
    // The file is named after the node's caption, so the release in brackets becomes part of the
    // name.
    EXPECT_TRUE(yes.shown[0].endsWith("/Бухгалтерия [3.0.1.1].desktop"));
}

} // namespace

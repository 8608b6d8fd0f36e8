/*
 * Builds and runs a modal dialog that edits one infobase record on two tab pages. The constructor
 * creates the controls and sets their first enabled state; Init then takes the id and version, has
 * UpdateForm read the record into the fields, and fills the drop-down lists last. The check boxes
 * steer which fields are enabled, both on a click and while a record is loaded. BtnSaveClick
 * gathers the fields into a new record, writes it under the same id and version and closes the
 * dialog, so Init must run before saving. The loaded passwords and the edited flags link loading
 * to saving.
 */
#include "gui/params/TFormParams.h"

#include "gui/app/Application.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/DialogLook.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/ScreenFit.h"

#include "core/MessageSink.h"
#include "core/launch/PlatformExe.h"
#include "core/params/InfobaseParams.h"
#include "core/params/ParamsDialogRules.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/Blank.h"
#include "core/settings/ShellFolder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace velmora::gui {

namespace {

// The characters a release may be typed with.
constexpr int kReleaseLength = 16;

// An editable drop-down asks for room for this many characters, whatever its entries hold:
// long configuration names and paths scroll in the field and show whole in the open list.
constexpr int kDropDownCharacters = 24;

// A hint "title|text|picture" shown as a balloon: the title in bold over the text.
void setBalloonHint(QWidget* widget, const QString& hint) {
    // "Подсказка|Релиз в формате X.X.X.X|2" splits into three parts: the first becomes the title,
    // the second the text, and the "2" is dropped. A hint without a bar gives one part and is
    // shown as it is.
    const QStringList parts = hint.split('|');
    if (parts.size() < 2) {
        widget->setToolTip(hint);
        return;
    }
    // The tooltip is rich text, so both parts are escaped; a "<" or "&" in them would otherwise be
    // read as markup.
    widget->setToolTip(
        QStringLiteral("<b>%1</b><br>%2").arg(parts[0].toHtmlEscaped(), parts[1].toHtmlEscaped()));
}

QToolButton* pickerButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}

// A label takes the enabled state of the field it names, so that a disabled field's caption looks
// disabled too.
void labelsFollowTheirFields(const QWidget* root) {
    // Copies the state once and tracks nothing, so it has to be called again after each change to
    // the fields. Labels without a buddy keep their state.
    for (QLabel* label : root->findChildren<QLabel*>())
        if (const QWidget* field = label->buddy())
            label->setEnabled(field->isEnabled());
}

// A field that lies over a drop-down so that only the drop-down's arrow shows: the user types
// into the field or picks from the list. The list never adds what was typed.
QComboBox* fieldWithList(QWidget* parent, const char* comboName, QLineEdit* field) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(comboName));
    combo->setEditable(true);
    // The combo now owns the field and writes the current entry's text into it. Any code that
    // changes the entries or the current index therefore has to save and restore what the field
    // holds, as Init does.
    combo->setLineEdit(field);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Must follow setLineEdit, which gives the field a default completer. That completer would
    // extend what the user types to a matching entry.
    combo->setCompleter(nullptr);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kDropDownCharacters);
    return combo;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& placeholder = {}) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}

QLineEdit* passwordEdit(QWidget* parent, const char* name) {
    QLineEdit* edit = lineEdit(parent, name);
    edit->setEchoMode(QLineEdit::Password);
    // Each character shows as "*".
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return edit;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, bool bold = false) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    if (bold) {
        QFont font = box->font();
        font.setBold(true);
        box->setFont(font);
    }
    return box;
}

// Holds the messages of the core while the dialog is being filled, so that they can be shown over
// the dialog once it is on screen rather than behind it. Questions still go to the sink in force.
class HeldMessages final : public MessageSink {
public:
    // The sink in force is remembered by reference and put back by the destructor, so it has to
    // outlive this object, and nested holders must end in reverse order. A local variable gives
    // both.
    HeldMessages()
        : previous_(messages()) {
        setMessageSink(this);
    }
    ~HeldMessages() override { setMessageSink(&previous_); }
    // A copy would restore the previous sink when it dies, while the original still counts on
    // being in force.
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // Messages and errors share one list in order of arrival; which of the two a text was is not
    // kept.
    void showMessage(const QString& text) override { held << text; }
    void showError(const QString& text) override { held << text; }
    // A question cannot be held back, since the caller needs the answer before it can go on.
    bool askQuestion(const QString& text) override { return previous_.askQuestion(text); }

    QStringList held;

private:
    MessageSink& previous_;
};

// A tab page that scrolls when the screen is too small for the dialog (a small screen at a large
// scale); otherwise it asks for the whole page and no scroll bar shows.
class PageScroll final : public QScrollArea {
public:
    explicit PageScroll(QWidget* page) {
        setWidget(page);
        // Lets the page grow with the scroll area, so its layouts use the full width; otherwise it
        // would stay at its own size.
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // QScrollArea caps its own size hint, which would make the dialog open with scroll bars even
    // on a large screen. The page's hint is passed on uncapped instead.
    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override {
        // A page that needs at least 480 by 400 reports 200 by 120, and one that needs 150 by 100
        // reports just that. The low minimum is what lets showEvent shrink the dialog below the
        // page's size.
        return widget()->minimumSizeHint().boundedTo(QSize(200, 120));
    }
};

// The field takes all spare width and the button keeps its own. The layout has no parent yet: the
// caller must add it to another layout, which then owns it.
QHBoxLayout* row(QWidget* field, QWidget* button) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return layout;
}

} // namespace

TFormParams::TFormParams(QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("FormParams"));
    setWindowTitle(QStringLiteral("Параметры конфигурации"));
    setModal(true);
    // A fixed dialog border: no resizing, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // The infobase's caption on the band: a long one is shortened in the middle (whole in the
    // tooltip) and never widens the dialog.
    auto* caption = new ElidedLabel(this);
    caption->setObjectName(QStringLiteral("LblCaption"));
    caption->setElideMode(Qt::ElideMiddle);
    caption->setTakesGivenWidth();
    caption->setAlignment(Qt::AlignCenter);
    caption->setMinimumHeight(34);
    caption->setMargin(4);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    markHeaderBand(caption);
    LblCaption = caption;

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = buildGeneralPage();
    TabSheet2 = buildAuthenticationPage();
    // The scroll area becomes the page's parent, while TabSheet1 and TabSheet2 go on pointing at
    // the pages themselves, not at the tabs' direct widgets.
    PageControl1->addTab(new PageScroll(TabSheet1), QStringLiteral("Общие параметры"));
    PageControl1->addTab(new PageScroll(TabSheet2), QStringLiteral("Параметры аутентификации"));
    // Connected after both addTab calls on purpose: adding the first tab makes it current and
    // emits this signal, which would move the focus during construction. Index 0 is the general
    // page, so the order of the tabs matters here.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { index == 0 ? TabSheet1Enter() : TabSheet2Enter(); });

    BtnSave = new QPushButton(QStringLiteral(" Сохранить"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    // Enter pressed in a field saves the dialog.
    BtnSave->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral(" Отмена"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnSave, &QPushButton::clicked, this, &TFormParams::BtnSaveClick);
    // Cancelling needs no undo, because the record is written in BtnSaveClick and not while the
    // user edits.
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(LblCaption);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addWidget(PageControl1, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    setMinimumWidth(520);

    // Has to come last: it reads check boxes and fields that the two page builders create.
    FormCreate();
}

TFormParams::~TFormParams() = default;

QWidget* TFormParams::buildGeneralPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));

    auto* about = new QGroupBox(QStringLiteral("Сведения о конфигурации"), page);
    EditConfigID = lineEdit(about, "EditConfigID");
    ComboConfigID = fieldWithList(about, "ComboConfigID", EditConfigID);
    ComboConfigID->view()->setMinimumWidth(400);
    // activated fires for the user's pick and not for setCurrentIndex, so filling the list in Init
    // does not overwrite the identifier. It also fires when the same entry is picked again.
    connect(ComboConfigID, &QComboBox::activated, this, [this] { ComboConfigIDClick(); });
    EdtVersion = lineEdit(about, "EdtVersion");
    // The limit for typing only; UpdateForm raises it when the stored release is longer.
    EdtVersion->setMaxLength(kReleaseLength);
    setBalloonHint(EdtVersion, QStringLiteral("Подсказка|Релиз в формате X.X.X.X|2"));
    ComboV8version = new QComboBox(about);
    ComboV8version->setObjectName(QStringLiteral("ComboV8version"));
    // UpdateForm and Init look the platform up by these texts and BtnSaveClick stores them, so
    // changing a text changes what is matched and what is written.
    ComboV8version->addItems({QStringLiteral("81"), QStringLiteral("82"), QStringLiteral("83")});
    // No entry selected means that the platform is not known; it is saved as an empty string.
    ComboV8version->setCurrentIndex(-1);
    auto* platformLabel = new QLabel(QStringLiteral("Платформа:"), about);
    platformLabel->setToolTip(QStringLiteral("Версия платформы"));
    platformLabel->setBuddy(ComboV8version);
    CheckUpdate = checkBox(about, "CheckUpdate", QStringLiteral("Проверять обновления"));
    setBalloonHint(CheckUpdate,
                   QStringLiteral("Подсказка|Проверять обновления при групповой обработке|2"));
    auto* aboutLayout = new QFormLayout(about);
    aboutLayout->addRow(QStringLiteral("Идентифкатор конфигурации:"), ComboConfigID);
    auto* releaseRow = new QHBoxLayout;
    releaseRow->addWidget(EdtVersion, 1);
    releaseRow->addSpacing(12);
    releaseRow->addWidget(platformLabel);
    releaseRow->addWidget(ComboV8version);
    releaseRow->addSpacing(12);
    releaseRow->addWidget(CheckUpdate);
    aboutLayout->addRow(QStringLiteral(" Релиз"), releaseRow);

    auto* connection = new QGroupBox(QStringLiteral("Параметры подключения"), page);
    EdtCommandKeys =
        lineEdit(connection, "EdtCommandKeys", QStringLiteral(" укажите ключи запуска"));
    EdtObrabotka = lineEdit(connection, "EdtObrabotka",
                            QStringLiteral(" выберите файл внешней обработки (epf)"));
    ButSelectFile = browseButton(connection, QStringLiteral("ButSelectFile"),
                                 QStringLiteral("Выбрать файл внешней обработки"));
    connect(ButSelectFile, &QToolButton::clicked, this, &TFormParams::ButSelectFileClick);
    CheckUseAppExe = checkBox(connection, "CheckUseAppExe",
                              QStringLiteral("Использовать альтернативный файл определенной "
                                             "версии платформы (1cv8x.exe)"));
    // toggled also fires when UpdateForm changes the box, so the fields below follow a loaded
    // record and not just a click. It stays silent when the state does not change, a case
    // FormActivate covers.
    connect(CheckUseAppExe, &QCheckBox::toggled, this, &TFormParams::CheckUseAppExeClick);
    EdtAppExe =
        lineEdit(connection, "EdtAppExe", QStringLiteral("выберите имя исполняемого файла"));
    ComboAppList = fieldWithList(connection, "ComboAppList", EdtAppExe);
    connect(ComboAppList, &QComboBox::activated, this, [this] { ComboAppListClick(); });
    BuySelectAppExe = browseButton(connection, QStringLiteral("BuySelectAppExe"),
                                   QStringLiteral("Выбрать исполняемый файл"));
    connect(BuySelectAppExe, &QToolButton::clicked, this, &TFormParams::BuySelectAppExeClick);
    auto* connectionLayout = new QVBoxLayout(connection);
    connectionLayout->addWidget(
        new QLabel(QStringLiteral(" Дополнительные параметры (ключи) запуска"), connection));
    connectionLayout->addWidget(EdtCommandKeys);
    connectionLayout->addWidget(
        new QLabel(QStringLiteral("Внешняя обработка запускаемая при открытии ИБ"), connection));
    connectionLayout->addLayout(row(EdtObrabotka, ButSelectFile));
    connectionLayout->addWidget(CheckUseAppExe);
    connectionLayout->addLayout(row(ComboAppList, BuySelectAppExe));

    auto* backup = new QGroupBox(QStringLiteral("Параметры сохранения/выгрузки"), page);
    EdtBackupPath =
        lineEdit(backup, "EdtBackupPath", QStringLiteral(" путь каталога сохранения ИБ"));
    ButSelectBackupPath = browseButton(backup, QStringLiteral("ButSelectBackupPath"),
                                       QStringLiteral("Выбрать каталог"));
    connect(ButSelectBackupPath, &QToolButton::clicked, this,
            &TFormParams::ButSelectBackupPathClick);
    EdtBackupPrefix = lineEdit(backup, "EdtBackupPrefix");
    auto* backupLayout = new QFormLayout(backup);
    backupLayout->addRow(QStringLiteral("Каталог сохранения"),
                         row(EdtBackupPath, ButSelectBackupPath));
    backupLayout->addRow(QStringLiteral("Префикс"), EdtBackupPrefix);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(about);
    layout->addWidget(connection);
    layout->addWidget(backup);
    layout->addStretch(1);
    return page;
}

QWidget* TFormParams::buildAuthenticationPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    CheckRequire =
        checkBox(page, "CheckRequire",
                 QStringLiteral(" Всегда запрашивать имя пользователя и пароль при запуске"));
    CheckLogin1 = checkBox(page, "CheckLogin1",
                           QStringLiteral(" Параметры аутентификации для режима "
                                          "\"1С:Предприятие \""),
                           true);
    EdtUserName = lineEdit(page, "EdtUserName");
    ButSetLastUser = pickerButton(page, "ButSetLastUser", QStyle::SP_ArrowBack);
    EdtUserPassoword = passwordEdit(page, "EdtUserPassoword");
    CheckLogin2 =
        checkBox(page, "CheckLogin2",
                 QStringLiteral(" Параметры аутентификации для режима \"Конфигуратор\""), true);
    EdtConfigUserName = lineEdit(page, "EdtConfigUserName");
    SpeedButton1 = pickerButton(page, "SpeedButton1", QStyle::SP_ArrowBack);
    EdtConfigUserPassoword = passwordEdit(page, "EdtConfigUserPassoword");
    // textEdited reports what the user enters and not setText, so loading a record does not mark
    // the password as edited. Once set, the flag stays until the next load, even if the user
    // restores the old text.
    connect(EdtUserPassoword, &QLineEdit::textEdited, this, [this] { userPasswordEdited_ = true; });
    connect(EdtConfigUserPassoword, &QLineEdit::textEdited, this,
            [this] { configUserPasswordEdited_ = true; });
    for (QToolButton* button : {ButSetLastUser, SpeedButton1})
        button->setToolTip(QStringLiteral("Установить последнего пользователя"));

    // These handlers run for setChecked too, so they are also called in the middle of UpdateForm,
    // when part of the fields is not yet loaded.
    connect(CheckRequire, &QCheckBox::toggled, this, &TFormParams::CheckRequireClick);
    connect(CheckLogin1, &QCheckBox::toggled, this, &TFormParams::CheckLogin1Click);
    connect(CheckLogin2, &QCheckBox::toggled, this, &TFormParams::CheckLogin2Click);
    connect(ButSetLastUser, &QToolButton::clicked, this, &TFormParams::ButSetLastUserClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormParams::SpeedButton1Click);

    // Lays out one name and password pair. The buddies are set by hand because a form row whose
    // field is a layout gets none, and labelsFollowTheirFields finds each label's field through
    // its buddy.
    const auto credentials = [page](QLineEdit* name, QToolButton* last, QLineEdit* password) {
        auto* form = new QFormLayout;
        form->setContentsMargins(24, 0, 0, 0);
        auto* nameLabel = new QLabel(QStringLiteral("Имя пользователя"), page);
        nameLabel->setBuddy(name);
        auto* passwordLabel = new QLabel(QStringLiteral("Пароль пользователя"), page);
        passwordLabel->setBuddy(password);
        form->addRow(nameLabel, row(name, last));
        form->addRow(passwordLabel, password);
        return form;
    };
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CheckRequire);
    layout->addSpacing(8);
    layout->addWidget(CheckLogin1);
    layout->addLayout(credentials(EdtUserName, ButSetLastUser, EdtUserPassoword));
    layout->addSpacing(8);
    layout->addWidget(CheckLogin2);
    layout->addLayout(credentials(EdtConfigUserName, SpeedButton1, EdtConfigUserPassoword));
    layout->addStretch(1);
    return page;
}

// With all three boxes still unticked, the refresh leaves both login boxes enabled and disables
// the four name and password fields, so the page is consistent before any record is loaded.
void TFormParams::FormCreate() {
    PageControl1->setCurrentIndex(0);
    RefreshForm();
}

// Runs at every show, not only the first, so the size is worked out again for the present contents
// and screen.
void TFormParams::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A fixed size: the whole dialog, or as much of it as the screen holds (the page scrolls).
    setFixedSize(sizeHint().expandedTo(minimumSizeHint()).boundedTo(screenRoom(this)));
    FormActivate();
    // What loading had to say (a stored password that does not open) is shown once the dialog is
    // on screen, so that the message box lies over it and is answered before the dialog is used.
    if (!heldMessages_.isEmpty())
        QTimer::singleShot(0, this, [this] {
            // The list is emptied before the first message appears. A message box may run its own
            // event loop, and a further show during it would otherwise queue the same texts again.
            // With the dialog as context object, the call is dropped if the dialog is destroyed
            // first.
            const QStringList held = std::exchange(heldMessages_, {});
            for (const QString& text : held)
                messages().showMessage(text);
        });
}

// The refresh is called outright because the box emits nothing when a record leaves it unticked as
// it was built. Without it the executable's field, list and button would stay enabled although the
// box is off.
void TFormParams::FormActivate() {
    CheckUseAppExeClick();
    EditConfigID->setFocus();
}

void TFormParams::TabSheet1Enter() {
    EditConfigID->setFocus();
}

void TFormParams::TabSheet2Enter() {
    CheckRequire->setFocus();
}

// ListParams holds the id, the caption and a fallback platform in that order; a missing item reads
// as an empty string. An empty ListParams loads no record and leaves the id alone, but the version
// is still taken over and both lists are filled.
void TFormParams::Init(const QStringList& ListParams, const QStringList& UpdateList,
                       int v8Version) {
    v8Version_ = v8Version;
    if (!ListParams.isEmpty()) {
        id_ = ListParams.value(0);
        UpdateForm(v8Version_);
        LblCaption->setText(ListParams.value(1));
        // Used only when the record gave no platform from the list. A third item of "82" selects
        // index 1, and an unknown text leaves the box without a selection.
        if (ComboV8version->currentIndex() < 0)
            ComboV8version->setCurrentIndex(ComboV8version->findText(ListParams.value(2)));
    }
    // Filling the lists must not touch the fields that lie over them.
    const QString configId = EditConfigID->text();
    // Clearing the combo also empties its field, and the first entry added becomes current and
    // writes its caption there. Hence the text is saved before and set again after the index has
    // gone back to -1.
    ComboConfigID->clear();
    comboData_.clear();
    // Captions and parameters are added in step, so entry n of the list belongs to element n of
    // comboData_. Sorting or filtering one of them alone would make a pick store the wrong
    // identifier.
    for (const params::ConfigIdEntry& entry : params::ConfigIdEntries(UpdateList)) {
        ComboConfigID->addItem(entry.caption);
        comboData_.emplace_back(entry.param);
    }
    ComboConfigID->setCurrentIndex(-1);
    EditConfigID->setText(configId);

    // The same save and restore as above, for the executable's path. The entries are those found
    // for v8Version_, while the field may hold a path that is not among them.
    const QString appExe = EdtAppExe->text();
    ComboAppList->clear();
    ComboAppList->addItems(launch::FindInstalledPlatforms(v8Version_));
    ComboAppList->setCurrentIndex(-1);
    EdtAppExe->setText(appExe);
}

// Loads the record for id_ into the fields. HeldMessages is in force from just after the read to
// the end of the method, so what opening the passwords reports is kept for showEvent instead of
// appearing before the dialog.
void TFormParams::UpdateForm(int v8Version) {
    const params::InfobaseRecord r = params::ReadInfobaseRecord(id_, v8Version);
    HeldMessages held;
    // A blank stored value means that there is no password; it gives an empty field without an
    // attempt to open it, and so without a message.
    const auto password = [](const QString& stored) {
        return settings::IsBlank(stored) ? QString() : params::UnprotectPassword(stored);
    };
    CheckUpdate->setChecked(r.checkUpdate);
    // A release stored longer than the field allows for typing is shown and kept whole.
    EdtVersion->setMaxLength(std::max<int>(kReleaseLength, int(r.version.size())));
    // The limit must be raised first, because setText cuts the text to it. A stored release of 20
    // characters sets the limit to 20, one of 10 characters leaves it at 16.
    EdtVersion->setText(r.version);
    EditConfigID->setText(r.configId);
    ComboV8version->setCurrentIndex(ComboV8version->findText(r.v8Platform));
    EdtBackupPath->setText(r.backupPath);
    EdtBackupPrefix->setText(r.backupPrefix);
    EdtUserName->setText(r.userName);
    EdtConfigUserName->setText(r.configUserName);
    // Set before the two login boxes: ticking it runs CheckRequireClick, which unticks both.
    // Loaded afterwards, they show what the record holds, even if they are then disabled.
    CheckRequire->setChecked(r.checkRequire);
    CheckLogin1->setChecked(r.checkLogin);
    CheckLogin2->setChecked(r.configCheckLogin);
    EdtUserPassoword->setText(password(r.storedUserPassword));
    EdtConfigUserPassoword->setText(password(r.storedConfigUserPassword));
    // Read back from the fields and not from the record, so that BtnSaveClick compares like with
    // like even if the field altered the text.
    loadedUserPassword_ = EdtUserPassoword->text();
    loadedConfigUserPassword_ = EdtConfigUserPassoword->text();
    // Cleared after the fields are filled, which makes the loaded state the starting point for
    // deciding whether a password was changed.
    userPasswordEdited_ = configUserPasswordEdited_ = false;
    // A stored password that does not open stays in the file as long as its field is left alone.
    if (!held.held.isEmpty())
        heldMessages_ << held.held.join(QStringLiteral("\r\n")) +
                             QStringLiteral("\r\n\r\nСохраненный пароль останется без изменений, "
                                            "пока в поле пароля не введен новый.");
    EdtObrabotka->setText(r.dataProcFile);
    EdtCommandKeys->setText(r.commandLine);
    CheckUseAppExe->setChecked(r.useAppExe);
    EdtAppExe->setText(r.appExe);
}

// Sets the whole page's state from the three boxes, so it can be called at any time and in any
// order. With CheckRequire ticked, free is false, both login boxes are disabled, and all four
// fields go disabled even if a login box is ticked.
void TFormParams::RefreshForm() {
    const bool free = !CheckRequire->isChecked();
    CheckLogin1->setEnabled(free);
    CheckLogin2->setEnabled(free);
    // isEnabled is read here, so the login boxes must already have their new state from the two
    // lines above.
    const bool enterprise = CheckLogin1->isChecked() && CheckLogin1->isEnabled();
    EdtUserName->setEnabled(enterprise);
    EdtUserPassoword->setEnabled(enterprise);
    const bool designer = CheckLogin2->isChecked() && CheckLogin2->isEnabled();
    EdtConfigUserName->setEnabled(designer);
    EdtConfigUserPassoword->setEnabled(designer);
    labelsFollowTheirFields(TabSheet2);
}

// Unticking the box does not bring the earlier login ticks back. The closing refresh is needed as
// well: with neither login box ticked, nothing else would run it.
void TFormParams::CheckRequireClick() {
    if (CheckRequire->isChecked()) {
        CheckLogin1->setChecked(false);
        CheckLogin2->setChecked(false);
    }
    RefreshForm();
}

void TFormParams::CheckLogin1Click() {
    RefreshForm();
}

void TFormParams::CheckLogin2Click() {
    RefreshForm();
}

// Only the enabled state changes. The path stays in the disabled field and BtnSaveClick still
// stores it, so ticking the box again finds it.
void TFormParams::CheckUseAppExeClick() {
    const bool use = CheckUseAppExe->isChecked();
    EdtAppExe->setEnabled(use);
    BuySelectAppExe->setEnabled(use);
    ComboAppList->setEnabled(use);
}

// Gives an empty string for -1 (nothing selected) and for an index past the end: with three
// elements, 2 is the last valid index and 3 gives an empty string. The sign is tested before the
// cast, which would turn -1 into a huge number.
QString TFormParams::comboParam(int index) const {
    return index >= 0 && std::size_t(index) < comboData_.size() ? comboData_[index].Param()
                                                                : QString();
}

// By now the combo has put the entry's caption into the field; this replaces it with the
// parameter, which is what gets saved.
void TFormParams::ComboConfigIDClick() {
    EditConfigID->setText(comboParam(ComboConfigID->currentIndex()).trimmed());
}

void TFormParams::ComboAppListClick() {
    EdtAppExe->setText(ComboAppList->currentText());
}

void TFormParams::ButSelectFileClick() {
    QString file;
    // Opens in the folder of the file already entered: "/data/x.epf" starts in "/data". If nothing
    // is selected, the field keeps its text.
    if (SelectOpenFile(QStringLiteral("Выбор файла списка конфигураций"),
                       QStringLiteral("Внешняя обработка (*.epf)|*.epf; *.epf|Все файлы|*.*"),
                       QFileInfo(EdtObrabotka->text()).path(), QStringLiteral("epf"), file, this))
        EdtObrabotka->setText(file);
}

void TFormParams::BuySelectAppExeClick() {
    // Disabled while the selection dialog is open, so that a second click cannot open another one.
    // The line at the end must be reached on every path, cancelling included.
    BuySelectAppExe->setEnabled(false);
    QString file;
    // Linux executables have no extension: "1cv8*" stands for the "1cv8*.exe" of the filter.
    if (SelectOpenFile(QStringLiteral("Выбор файла списка конфигураций"),
                       QStringLiteral("Исполняемый файл (1cv8*)|1cv8*; 1cv8*|Все файлы|*.*"),
                       settings::GetSpecialFolder(settings::SpecialFolder::ProgramFiles), {}, file,
                       this))
        EdtAppExe->setText(file);
    BuySelectAppExe->setEnabled(true);
}

void TFormParams::ButSelectBackupPathClick() {
    // A trimmed copy is handed over, so cancelling leaves the field as typed, spaces included.
    QString folder = EdtBackupPath->text().trimmed();
    if (SelectFolder(QStringLiteral("Выбериет каталог сохранения."), folder, this))
        EdtBackupPath->setText(folder);
}

// Replaces whatever name is in the field. The lookup uses the id and version from Init, so both
// buttons fetch the same name and differ only in the field they fill.
void TFormParams::ButSetLastUserClick() {
    EdtUserName->setText(params::GetLastUserName(id_, v8Version_));
}

void TFormParams::SpeedButton1Click() {
    EdtConfigUserName->setText(params::GetLastUserName(id_, v8Version_));
}

// Builds a new record from the fields and does not reread the old one, so a setting added to the
// dialog must be added both here and in UpdateForm, or saving will pass on its default.
void TFormParams::BtnSaveClick() {
    params::InfobaseRecord r;
    // A password field the user left alone writes back what the file holds, also a password
    // that could not be opened here (another machine's key).
    r.keepUserPassword = !userPasswordEdited_ && EdtUserPassoword->text() == loadedUserPassword_;
    // Both tests are needed. If the loaded password is empty and the user types "a" and deletes
    // it, the texts are equal, but the flag is set and the empty password counts as a new one. The
    // comparison covers a change made by setText, which sets no flag.
    r.keepConfigUserPassword =
        !configUserPasswordEdited_ && EdtConfigUserPassoword->text() == loadedConfigUserPassword_;
    // Texts are taken as they stand, without trimming, and from disabled fields too: a user name
    // under an unticked login box stays in the record.
    r.checkUpdate = CheckUpdate->isChecked();
    r.version = EdtVersion->text();
    r.configId = EditConfigID->text();
    r.v8Platform = ComboV8version->currentIndex() < 0 ? QString() : ComboV8version->currentText();
    r.backupPath = EdtBackupPath->text();
    r.backupPrefix = EdtBackupPrefix->text();
    r.checkRequire = CheckRequire->isChecked();
    r.checkLogin = CheckLogin1->isChecked();
    r.configCheckLogin = CheckLogin2->isChecked();
    r.userName = EdtUserName->text();
    r.configUserName = EdtConfigUserName->text();
    r.userPassword = EdtUserPassoword->text();
    r.configUserPassword = EdtConfigUserPassoword->text();
    r.dataProcFile = EdtObrabotka->text();
    r.commandLine = EdtCommandKeys->text();
    r.useAppExe = CheckUseAppExe->isChecked();
    r.appExe = EdtAppExe->text();
    QString error;
    // The result is kept in a member, so it can still be told after the dialog has closed; the
    // dialog's own result is "accepted" either way.
    saveFailed_ = !params::WriteInfobaseRecord(id_, v8Version_, r, &error);
    r.userPassword.fill('\0');
    r.configUserPassword.fill('\0');
    // The failure goes to the program-wide handling (crash-file line, error box); the dialog is
    // confirmed all the same and the caption follows whatever the file holds.
    if (saveFailed_)
        Application::ApplicationEvents1Exception(
            QStringLiteral("Параметры информационной базы не сохранены: ") + error);
    accept();
}

} // namespace velmora::gui

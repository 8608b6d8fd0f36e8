/*
 * Shows the stored version of an infobase's configuration beside the one an update check finds,
 * and opens the description of the update. Init() loads the infobase's data and has to come before
 * a check or the news, which both work from the fields it sets. The automatic check and the button
 * meet in startCheck(), whose callback fills the fields and ends the checking_ state. Check and
 * news share one downloader, so Init() and done() can cancel both with a single call.
 */
#include "gui/updates/TFormUpdate.h"

#include "gui/styles/StyleThemes.h"
#include "gui/widgets/DialogLook.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/PlainText.h"

#include "core/MessageSink.h"
#include "core/params/InfobaseParams.h"
#include "core/settings/Blank.h"
#include "core/updates/UpdateCheck.h"
#include "core/updates/UpdateInfo.h"
#include "platform/FileDownload.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// Hands back the widget with its own type, so that creating, naming and assigning it fit in one
// expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// The widgets are created without a parent; they get one when their layouts are installed on the
// band and the dialog. The downloader is a child of the dialog and goes with it.
TFormUpdate::TFormUpdate(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)
    , downloader_(new platform::FileDownloader(this)) {
    setObjectName(QStringLiteral("TFormUpdate"));
    setWindowTitle(QStringLiteral("Информация об обновлении"));
    setFixedSize(471, 235);

    auto* band = new QFrame;
    markHeaderBand(band);
    // The infobase's name and the server's texts are shown as the text they are, never as markup;
    // a long name is shortened in the middle, whole in the tooltip.
    auto* name = named(new ElidedLabel, "LabelIBName");
    name->setText(QStringLiteral("Конфигурация"));
    name->setElideMode(Qt::ElideMiddle);
    name->setTakesGivenWidth();
    name->setAlignment(Qt::AlignCenter);
    QFont boldName = name->font();
    boldName.setBold(true);
    name->setFont(boldName);
    LabelIBName = name;
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->addWidget(LabelIBName);

    LabelInfo =
        named(new QLabel(QStringLiteral("Обновление для конфигурации не обнаружено")), "LabelInfo");
    LabelInfo->setTextFormat(Qt::PlainText);
    QFont bold = LabelInfo->font();
    bold.setBold(true);
    LabelInfo->setFont(bold);

    EditCurrVer = named(new QLineEdit(QStringLiteral("0.0.0.0")), "EditCurrVer");
    // Read-only, yet the text can still be selected and copied. The check takes the current
    // version from this field, so it has to stay as Init() set it.
    EditCurrVer->setReadOnly(true);
    LabelWarning = named(new QLabel(QStringLiteral(" Неверный формат версии")), "LabelWarning");
    setTextColour(LabelWarning, activeStyleColours().failure);
    LabelWarning->hide();
    EditLastVer = named(new QLineEdit(QStringLiteral("0.0.0.0")), "EditLastVer");
    EditLastVer->setReadOnly(true);
    LabelLastVer =
        named(new QLabel(QStringLiteral("от 00.00.00 для вер. 0.0.0.0")), "LabelLastVer");
    LabelLastVer->setTextFormat(Qt::PlainText);

    ButUpdate = named(new QToolButton, "ButUpdate");
    ButUpdate->setText(QStringLiteral("Обновить"));
    ButUpdate->setToolTip(QStringLiteral("Проверить обновление"));
    ButUpdate->setAutoRaise(true);
    ButNews = named(new QToolButton, "ButNews");
    ButNews->setText(QStringLiteral("Описание"));
    ButNews->setToolTip(QStringLiteral("Показать описание"));
    ButNews->setAutoRaise(true);
    BtnClose = named(new QPushButton(QStringLiteral("  Закрыть    ")), "BtnClose");
    // A push button in a QDialog is an auto-default one unless told otherwise, and Enter in a
    // version field would then close the dialog.
    BtnClose->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Текущая версия:")), 0, 0);
    grid->addWidget(EditCurrVer, 0, 1);
    grid->addWidget(LabelWarning, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Найдена версия:")), 1, 0);
    grid->addWidget(EditLastVer, 1, 1);
    grid->addWidget(LabelLastVer, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButUpdate);
    buttons->addWidget(ButNews);
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);

    auto* layout = new QVBoxLayout(this);
    // No margins at the sides and top, so the header band reaches the dialog's edges; the body
    // below brings its own.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 0);
    body->addWidget(LabelInfo);
    body->addLayout(grid);
    body->addStretch(1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    connect(ButUpdate, &QToolButton::clicked, this, &TFormUpdate::ButUpdateClick);
    connect(ButNews, &QToolButton::clicked, this, &TFormUpdate::ButNewsClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFormUpdate::BtnCloseClick);
}

TFormUpdate::~TFormUpdate() = default;

// Switches the dialog to another infobase and starts a check for it. Cancelling comes first, so
// that a download begun for the previous infobase does not fill the fields of the new one, and
// checking_ is cleared because startCheck() would otherwise return at once.
void TFormUpdate::Init(const QString& AID, const QString& AIBName, const QString& AHostName,
                       int AVersion) {
    downloader_->cancelAll();
    checking_ = false;
    LabelIBName->setText(AIBName);
    host_ = AHostName;
    v8Version_ = AVersion;
    id_ = AID;
    const params::InfobaseParams p = params::ReadInfobaseParams(AID, AVersion, nullptr, false);
    configId_ = p.value(params::PConfigID);
    const QString version = p.value(params::PVersion);
    EditCurrVer->setText(version);
    // The warning only informs: a malformed version is still shown and still passed to the check.
    LabelWarning->setVisible(updates::LooksMalformedVersion(version));
    // Without a configuration ID there is nothing to ask the server about, so the automatic check
    // is left out and the reason stands in the info line.
    if (settings::IsBlank(configId_)) {
        setInfo(QStringLiteral("Не определен идентификатор конфигурации!"),
                palette().color(QPalette::WindowText));
        return;
    }
    CheckUpdate();
}

void TFormUpdate::CheckUpdate() {
    startCheck(false);
}

void TFormUpdate::ButUpdateClick() {
    startCheck(true);
}

// Runs one check at a time; a request made during a running check is dropped, not queued.
// thenConfirm is true for the button, whose user gets a closing message, and false for the check
// that Init() starts.
void TFormUpdate::startCheck(bool thenConfirm) {
    if (checking_)
        return;
    // The flag and the button are set before the request goes out, so the callback, however early
    // it comes, has the last word on both.
    checking_ = true;
    ButUpdate->setEnabled(false);
    // The dialog is reused: what an earlier check found (perhaps for another infobase) must not
    // stand beside this check while it runs.
    EditLastVer->clear();
    LabelLastVer->clear();
    LabelLastVer->setToolTip({});
    setInfo(QStringLiteral("Проверка обновления..."),
            palette().color(QPalette::Disabled, QPalette::WindowText));
    // GetUpdateInfo() takes no host argument, unlike DownloadNews(), so the host has to be set
    // before the call.
    updates::SetUpdateHost(host_);
    updates::GetUpdateInfo(
        *downloader_, configId_, EditCurrVer->text(), v8Version_, this,
        [this, thenConfirm](const updates::UpdateInfo& info) {
            checking_ = false;
            ButUpdate->setEnabled(true);
            EditLastVer->setText(info.newVersion);
            const QString dates = QStringLiteral(" от ") + info.updateDate +
                                  QStringLiteral(" для вер. ") + info.fromVersions;
            LabelLastVer->setText(dates);
            // The label's plain-text format does not cover its tooltip, which Qt would show as
            // rich text if it looked like markup.
            LabelLastVer->setToolTip(plainToolTip(dates));
            if (info.found) {
                setInfo(QStringLiteral("Обнаружено обновление конфигурации!"),
                        activeStyleColours().success);
            } else {
                setInfo(QStringLiteral("Обновление для конфигурации не обнаружено"),
                        palette().color(QPalette::Disabled, QPalette::WindowText));
                // An error text is shown only when no update was found; a blank one means there is
                // nothing to report beyond the info line.
                if (!settings::IsBlank(info.errorText))
                    messages().showMessage(info.errorText);
            }
            if (thenConfirm)
                messages().showMessage(QStringLiteral("Данные обновлены!"));
            // Emitted last, when the fields are filled and the messages have been handed over.
            emit checkFinished();
        });
}

void TFormUpdate::ButNewsClick() {
    // Worked out now and captured by value, so the fallback address belongs to the infobase that
    // was current at the click.
    const QString address = updates::NewsAddress(host_, configId_, v8Version_);
    ButNews->setEnabled(false);
    updates::DownloadNews(*downloader_, host_, configId_, v8Version_, this,
                          [this, address](const QString& localFile) {
                              ButNews->setEnabled(true);
                              // An empty file name means there is no local copy, and the web
                              // address is opened instead.
                              QDesktopServices::openUrl(localFile.isEmpty()
                                                            ? QUrl(address)
                                                            : QUrl::fromLocalFile(localFile));
                          });
}

void TFormUpdate::BtnCloseClick() {
    // Closing a visible QDialog leads through reject() to done(), so the cleanup there covers this
    // button, the title bar and Escape alike.
    close();
}

void TFormUpdate::FormActivate() {
    EditCurrVer->setFocus(Qt::ActiveWindowFocusReason);
}

// The dialog is reused, so the focus is put back on the current version at each showing, not once
// at construction.
void TFormUpdate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFormUpdate::done(int result) {
    // A result arriving after the dialog closed would show its messages over the main window.
    downloader_->cancelAll();
    checking_ = false;
    // The cancelled downloads no longer bring the buttons back through their callbacks, so both
    // are enabled here for the next showing.
    ButUpdate->setEnabled(true);
    ButNews->setEnabled(true);
    QDialog::done(result);
}

// Text and colour are set together, so a new message does not keep the colour of the one before,
// such as the success colour of an earlier find.
void TFormUpdate::setInfo(const QString& text, const QColor& color) {
    LabelInfo->setText(text);
    setTextColour(LabelInfo, color);
}

} // namespace velmora::gui

/*
 * Builds the program's information dialog in code and shows it modally, one at a time. showFor
 * creates it on demand; the constructor reads the settings once, lays out the header band,
 * contacts and buttons, then has FormCreate fill in the version. The site and support addresses
 * stay in members because the click handlers need them after construction, when the settings are
 * no longer at hand.
 */
#include "gui/dialogs/About.h"

#include "gui/app/ProgramIcon.h"
#include "gui/widgets/DialogLook.h"

#include "core/ini/IniFile.h"
#include "core/settings/AppVersion.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// Becomes null by itself when the dialog is destroyed, whether by closing or along with its owner,
// so showFor never meets a dangling pointer.
QPointer<TFormAbout> openDialog;

// Blanks count as not set, but a value that passes keeps its surrounding spaces, since only the
// test is trimmed.
QString valueOr(const QString& value, const QString& none) {
    return value.trimmed().isEmpty() ? none : value.toHtmlEscaped();
}

// The href is a mere "#": a click emits linkActivated, and the connected handler opens the stored
// address itself. With a blank address the label is greyed and holds no anchor, so its handler is
// not reached.
QLabel* link(const QString& address, const QString& text) {
    auto* label = new QLabel;
    if (address.trimmed().isEmpty()) {
        label->setText(text);
        label->setEnabled(false);
    } else {
        label->setText(QStringLiteral("<a href=\"#\">") + text.toHtmlEscaped() +
                       QStringLiteral("</a>"));
        label->setCursor(Qt::PointingHandCursor);
    }
    return label;
}

} // namespace

TFormAbout::TFormAbout(QWidget* owner, const ini::IniFile& settings)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)
    , version_(new QLabel) {
    setObjectName(QStringLiteral("TFormAbout"));
    setWindowTitle(QStringLiteral("О программе.."));
    // exec() honours this after its event loop ends, which then empties openDialog and lets the
    // next showFor read the settings afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(460, 276);

    const QString section = QStringLiteral("About");
    web_ = settings.readString(section, QStringLiteral("Web"));
    support_ = settings.readString(section, QStringLiteral("Support"));
    const QString none = QStringLiteral("не указан");

    // The header band of every dialog, its text in the band's colour of the style.
    auto* band = new QFrame;
    markHeaderBand(band);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(programIcon().pixmap(48, 48));
    auto* name = new QLabel(QStringLiteral("Velmora"));
    name->setObjectName(QStringLiteral("LabelName"));
    QFont large = name->font();
    large.setBold(true);
    large.setPointSize(22);
    name->setFont(large);
    auto* titles = new QVBoxLayout;
    titles->addWidget(name);
    titles->addWidget(version_);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(16, 10, 16, 10);
    bandLayout->addWidget(picture);
    bandLayout->addSpacing(10);
    bandLayout->addLayout(titles, 1);

    auto* developer = new QLabel(QStringLiteral("Разработчик: ") +
                                 valueOr(settings.readString(section, QStringLiteral("Developer")),
                                         QStringLiteral("команда Velmora")));
    // A contact that is not set is left out; when neither is, one line says so.
    const QString address = settings.readString(section, QStringLiteral("Email"));
    const bool hasEmail = !address.trimmed().isEmpty();
    const bool hasWeb = !web_.trimmed().isEmpty();
    auto* email = new QLabel(QStringLiteral("E-mail: ") + valueOr(address, none));
    email->setObjectName(QStringLiteral("LabelEmail"));
    // Lets the address be selected and copied; it is no link.
    email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!hasEmail)
        email->hide();
    auto* webLabel = link(web_, hasWeb ? web_ : none);
    webLabel->setObjectName(QStringLiteral("Label5"));
    auto* webCaption = new QLabel(QStringLiteral("Сайт: "));
    // The site row goes only when an e-mail stands in for it. With both blank the e-mail is hidden
    // and this row stays as "Сайт: не указан"; with only the site set, just the e-mail is hidden.
    if (!hasWeb && hasEmail) {
        webCaption->hide();
        webLabel->hide();
    }
    auto* webRow = new QHBoxLayout;
    webRow->addWidget(webCaption);
    webRow->addWidget(webLabel, 1);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* supportLink = link(support_, QStringLiteral("Техническая поддержка"));
    supportLink->setObjectName(QStringLiteral("LinkLabel1"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(supportLink);
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 10, 16, 12);
    body->addWidget(developer);
    body->addWidget(email);
    body->addLayout(webRow);
    body->addStretch(1);
    body->addWidget(line);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    // No outer margins, so the band reaches the dialog's edges; the body layout brings its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addLayout(body, 1);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept); // Esc rejects, which closes too
    connect(webLabel, &QLabel::linkActivated, this, &TFormAbout::Label5Click);
    connect(supportLink, &QLabel::linkActivated, this, &TFormAbout::LinkLabel1LinkClick);
    FormCreate();
    // Centres the dialog on the owner's frame. For an owner at (100, 100) of 1000 x 800 the centre
    // is (599, 499); less (229, 137), the middle of 460 x 276, the dialog lands at (370, 362). It
    // relies on the fixed size set above.
    if (owner)
        move(owner->frameGeometry().center() - rect().center());
}

void TFormAbout::FormCreate() {
    version_->setText(QStringLiteral("Версия: ") + settings::GetAppVersion());
}

void TFormAbout::Label5Click() {
    // fromUserInput accepts an address typed without a scheme and supplies one.
    QDesktopServices::openUrl(QUrl::fromUserInput(web_));
}

void TFormAbout::LinkLabel1LinkClick() {
    QDesktopServices::openUrl(QUrl::fromUserInput(support_));
}

void TFormAbout::showFor(QWidget* owner, const ini::IniFile& settings) {
    // While a dialog exists it is reused, and the owner and settings of this call are then
    // ignored.
    if (!openDialog)
        openDialog = new TFormAbout(owner, settings);
    openDialog->exec();
}

} // namespace velmora::gui

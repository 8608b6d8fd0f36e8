/*
 * Runs one service operation in a dialog with two pages, a form and a progress view. SetParams
 * fills request_ and the form, Button2Click copies the edited fields into a new ServiceRun and
 * connects its signals, and showOutcome stores the result and starts the countdown to closing.
 * SetParams has to come before the run, because the mode in request_ steers the fields, the
 * progress range and the texts. While running() is true, a second start, Esc and closing are all
 * refused.
 */
#include "gui/backup/TFormSave.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/styles/StyleThemes.h"
#include "gui/widgets/DialogLook.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/ScreenFit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::gui {

using backup::ServiceMode;

namespace {

// Returns the widget with its own type, so that it can be created, named and assigned in one
// expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The texts keep the Windows line ends of the runner's messages; a label breaks at "\n".
QString shown(QString text) {
    // The pair is replaced before the lone "\r"; the other way round, "a\r\nb" would end up with
    // two line breaks.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons, leaving a title without the system's
// close button.
TFormSave::TFormSave(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TFormSave"));
    // The dialog must be created with new, and whoever keeps a pointer to it needs a QPointer,
    // since an accepted close deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Сохранение данных"));
    setMinimumSize(511, 220);
    resize(511, 220);

    // The title band and the infobase name.
    PanelTop = named(new QWidget, "PanelTop");
    auto* band = new QFrame;
    markHeaderBand(band);
    // Names and messages hold text from outside (an infobase's name, a folder): never markup.
    // A long title or name is shortened with "…" (in the middle, so that its end shows), whole in
    // the tooltip; it never widens the window.
    auto* title = named(new ElidedLabel, "LabelTitle");
    auto* caption = named(new ElidedLabel, "LabelCaption");
    for (ElidedLabel* label : {title, caption}) {
        label->setElideMode(Qt::ElideMiddle);
        label->setTakesGivenWidth();
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    LabelTitle = title;
    LabelCaption = caption;
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(12, 6, 12, 6);
    bandLayout->addWidget(LabelTitle);
    auto* top = new QVBoxLayout(PanelTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(band);
    auto* captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(12, 4, 12, 0);
    captionRow->addWidget(LabelCaption);
    top->addLayout(captionRow);

    // Page 1: folder and credentials.
    auto* page1 = new QWidget;
    Label5 = named(new QLabel(QStringLiteral("Сохранить в каталог:")), "Label5");
    EditPath = named(new QLineEdit, "EditPath");
    SpeedButton3 =
        browseButton(nullptr, QStringLiteral("SpeedButton3"), QStringLiteral("Выбрать каталог"));
    PanelUser = named(new QWidget, "PanelUser");
    EditLogin = named(new QLineEdit, "EditLogin");
    EditPassword = named(new QLineEdit, "EditPassword");
    EditPassword->setEchoMode(QLineEdit::Password);
    auto* user = new QGridLayout(PanelUser);
    user->setContentsMargins(0, 0, 0, 0);
    user->addWidget(new QLabel(QStringLiteral("Пользователь:")), 0, 0);
    user->addWidget(EditLogin, 0, 1);
    user->addWidget(new QLabel(QStringLiteral("Пароль:")), 0, 2);
    user->addWidget(EditPassword, 0, 3);
    ButExecute = named(new QPushButton(QStringLiteral("Выполнить")), "ButExecute");
    ButExecute->setDefault(true);
    Button1 = named(new QPushButton(QStringLiteral("Отмена")), "Button1");
    // Buttons in a dialog are auto-default and take over the Enter key once focused; giving that
    // up leaves Enter to ButExecute.
    Button1->setAutoDefault(false);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(EditPath, 1);
    pathRow->addWidget(SpeedButton3);
    auto* buttons1 = new QHBoxLayout;
    buttons1->addStretch(1);
    buttons1->addWidget(ButExecute);
    buttons1->addWidget(Button1);
    auto* page1Layout = new QVBoxLayout(page1);
    page1Layout->setContentsMargins(12, 6, 12, 8);
    page1Layout->addWidget(Label5);
    page1Layout->addLayout(pathRow);
    page1Layout->addWidget(PanelUser);
    page1Layout->addStretch(1);
    page1Layout->addLayout(buttons1);

    // Page 2: the run and its outcome.
    auto* page2 = new QWidget;
    LabelWatMessage = named(new QLabel, "LabelWatMessage");
    // Without this the label guesses the format, and a message that looks like HTML would be
    // rendered instead of shown as it is.
    LabelWatMessage->setTextFormat(Qt::PlainText);
    LabelWatMessage->setAlignment(Qt::AlignCenter);
    LabelWatMessage->setWordWrap(true);
    // Lets the user copy an error message out of the window.
    LabelWatMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ButCancel = named(new QPushButton(QStringLiteral("Прервать")), "ButCancel");
    ButCancel->setAutoDefault(false);
    ButCancel->hide();
    PanelCommands = named(new QWidget, "PanelCommands");
    BtnOpenDestFolder =
        named(new QPushButton(QStringLiteral("Открыть папку с архивом")), "BtnOpenDestFolder");
    BtnOpenDestFolder->setAutoDefault(false);
    ButClose = named(new QPushButton(QStringLiteral("Закрыть")), "ButClose");
    auto* commands = new QHBoxLayout(PanelCommands);
    commands->setContentsMargins(0, 0, 0, 0);
    commands->addWidget(BtnOpenDestFolder);
    commands->addStretch(1);
    commands->addWidget(ButClose);
    PanelCommands->hide();
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(ProgressBar1, 1);
    progressRow->addWidget(ButCancel);
    auto* page2Layout = new QVBoxLayout(page2);
    page2Layout->setContentsMargins(12, 6, 12, 8);
    page2Layout->addWidget(LabelWatMessage, 1);
    page2Layout->addLayout(progressRow);
    page2Layout->addWidget(PanelCommands);

    PageControl1 = named(new QStackedWidget, "PageControl1");
    PageControl1->addWidget(page1);
    PageControl1->addWidget(page2);
    PageControl1->setCurrentIndex(0);

    // The widgets above were made without a parent; installing the layouts makes them descendants
    // of this dialog, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelTop);
    layout->addWidget(PageControl1, 1);

    Timer1 = named(new QTimer(this), "Timer1");
    // One tick a second, so counter_ counts seconds. The timer stays idle until showOutcome starts
    // it.
    Timer1->setInterval(1000);

    // The default chooser. The string carries the starting folder in and the chosen one out; false
    // means cancelled.
    chooseFolder_ = [this](QString& folder) {
        return SelectFolder(QStringLiteral("Выберите каталог"), folder, this);
    };

    connect(ButExecute, &QPushButton::clicked, this, &TFormSave::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormSave::Button1Click);
    connect(ButClose, &QPushButton::clicked, this, &TFormSave::ButCloseClick);
    connect(BtnOpenDestFolder, &QPushButton::clicked, this, &TFormSave::BtnOpenDestFolderClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormSave::SpeedButton3Click);
    connect(ButCancel, &QPushButton::clicked, this, &TFormSave::ButCancelClick);
    connect(Timer1, &QTimer::timeout, this, &TFormSave::Timer1Timer);
}

TFormSave::~TFormSave() = default;

void TFormSave::SetParams(const backup::RunnerParams& AParams) {
    request_ = backup::RequestFromParams(AParams);
    LabelTitle->setText(backup::ParamValue(AParams, QStringLiteral("Title")));
    LabelCaption->setText(backup::ParamValue(AParams, QStringLiteral("IBName")));
    EditPath->setText(request_.folderText);
    // A blank stored user is already replaced by the infobase's last user.
    EditLogin->setText(request_.login);
    EditPassword->setText(request_.password);
    // The hidden fields of a ZIP save keep their values, and Button2Click still copies them into
    // the request.
    PanelUser->setVisible(request_.mode != ServiceMode::Zip);
    if (request_.mode == ServiceMode::Test) {
        Label5->setText(QStringLiteral("Сохранить log-файл в каталог:"));
        // Reads the title set above, so it has to follow the assignment to LabelTitle.
        setWindowTitle(LabelTitle->text());
        BtnOpenDestFolder->setText(QStringLiteral("Каталог с log-файлами"));
    }
}

bool TFormSave::running() const {
    // run_ is null before the first start and stays set after a run has ended, so both parts of
    // the test are needed.
    return run_ && run_->running();
}

void TFormSave::Button2Click() {
    // This method is public and can be called without the button, so disabling the button is not
    // enough: a second start would delete the active run further down.
    if (running())
        return;
    LabelWatMessage->setText(QStringLiteral("Выполняется сохранение данных.."));
    setMessageColor(palette().color(QPalette::WindowText));
    ButExecute->setEnabled(false);
    PanelCommands->hide();
    PageControl1->setCurrentIndex(1);
    const bool zip = request_.mode == ServiceMode::Zip;
    // The save reports the bytes it has read; a platform run only shows that it is busy.
    ProgressBar1->setRange(0, zip ? 1000 : 0);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    ButCancel->setVisible(zip);
    ButCancel->setEnabled(true);

    // A copy takes the edited values, so request_ keeps what SetParams loaded; the mode comes
    // along unchanged.
    backup::RunRequest request = request_;
    request.folderText = EditPath->text();
    request.login = EditLogin->text();
    request.password = EditPassword->text();
    // Deleting the previous run also drops its connections, so it can no longer write to the
    // labels. The new run is a child of the dialog and goes with it at the latest.
    delete run_;
    run_ = new backup::ServiceRun(request, this);
    connect(run_, &backup::ServiceRun::waiting, this, [this](const QString& output) {
        // The text on display is an input of the next one, so the label itself holds the state of
        // the waiting message.
        LabelWatMessage->setText(
            shown(backup::WaitMessage(request_.mode, LabelWatMessage->text(), output)));
    });
    connect(run_, &backup::ServiceRun::progress, this, [this](qint64 done, qint64 total) {
        // Multiplying first keeps the fraction: 3 of 12 bytes give 3000 / 12 = 250, while 3 / 12
        // would be 0. A total of 0 shows a full bar and avoids dividing by zero.
        ProgressBar1->setValue(total > 0 ? int(done * 1000 / total) : 1000);
    });
    connect(run_, &backup::ServiceRun::finished, this, &TFormSave::showOutcome);
    // Started only after the signals are connected, so that not even an immediate end is missed.
    run_->start();
}

void TFormSave::showOutcome(const backup::RunOutcome& outcome) {
    // Stored first, so that outcome() is already valid in the notice and in the slots of
    // operationFinished.
    outcome_ = outcome;
    LabelWatMessage->setText(shown(outcome.text));
    setMessageColor(outcome.ok ? successColor() : failureColor());
    ButCancel->hide();
    // The platform's busy bar goes; the archive's real progress stays where it ended.
    if (request_.mode != ServiceMode::Zip)
        ProgressBar1->hide();
    PanelCommands->show();
    ButClose->setFocus();
    // The first tick shows 14 on the button and the fifteenth brings the counter to 0 and closes
    // the window. Until the first tick the button carries no number.
    counter_ = 15;
    ButClose->setText(QStringLiteral("Закрыть"));
    Timer1->start();
    // Calling an empty std::function throws, hence the test.
    if (endNotice_)
        endNotice_();
    // Emitted last, when the window already shows the final state.
    emit operationFinished(outcome);
}

void TFormSave::setMessageColor(const QColor& color) {
    setTextColour(LabelWatMessage, color);
}

QColor TFormSave::successColor() {
    // Read at each call, so an outcome gets the colours of the style in effect when it arrives.
    return activeStyleColours().success;
}

QColor TFormSave::failureColor() {
    return activeStyleColours().failure;
}

void TFormSave::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitToScreen(this);
}

void TFormSave::ButCancelClick() {
    if (!running())
        return;
    // One request is enough. Cancelling only asks: the window stays on this page until finished
    // brings the outcome to showOutcome.
    ButCancel->setEnabled(false);
    run_->cancel();
}

void TFormSave::Button1Click() {
    // Takes the path through closeEvent, so the check for a running operation applies here too.
    close();
}

void TFormSave::ButCloseClick() {
    close();
}

void TFormSave::BtnOpenDestFolderClick() {
    // Page 1 is out of sight by now, so the field still holds the folder the run was given.
    OpenFolder(window(), EditPath->text());
}

void TFormSave::SpeedButton3Click() {
    QString folder = EditPath->text().trimmed();
    // A cancelled chooser may have changed the string, so the field is read again. Either way the
    // field ends up trimmed.
    if (!chooseFolder_(folder))
        folder = EditPath->text().trimmed();
    EditPath->setText(folder);
}

void TFormSave::Timer1Timer() {
    --counter_;
    if (counter_ < 1) {
        Timer1->stop();
        close();
        return;
    }
    ButClose->setText(QStringLiteral("Закрыть (%1)").arg(counter_));
}

void TFormSave::reject() {
    // Esc closes the window, but never while an operation runs.
    if (running())
        return;
    QDialog::reject();
}

void TFormSave::closeEvent(QCloseEvent* event) {
    if (running()) {
        // Ignoring the event keeps the window alive, and with it run_, its child, which would
        // otherwise be destroyed in the middle of the work.
        event->ignore();
        return;
    }
    Timer1->stop();
    // For a visible dialog the base handler calls reject(), so the check there is passed as well.
    QDialog::closeEvent(event);
}

} // namespace velmora::gui

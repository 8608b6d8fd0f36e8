#include "gui/dialogs/TFormExecute.h"

#include "gui/widgets/DialogLook.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/ScreenFit.h"

#include "core/launch/ConnectionMask.h"
#include "core/launch/LaunchKeys.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::gui {

namespace {

// The key column is never narrower than this, so that short keys leave room for longer ones
// typed into the file later.
constexpr int kKeyColumnMinimum = 150;
// The grid shows all its rows, unless they would need more than this share of the screen.
constexpr double kGridShareOfScreen = 0.6;

bool isActivationKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
           event.key() == Qt::Key_Space;
}

} // namespace

TFormExecute::TFormExecute(QWidget* owner)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("Запуск 1С:Предприятие 8 "));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setModal(true);

    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setFixedHeight(46);
    markHeaderBand(Shape1);
    auto* caption = new ElidedLabel(Shape1);
    caption->setObjectName("LabelCaption");
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    caption->setFont(bold);
    auto* path = new ElidedLabel(Shape1);
    path->setObjectName("LabelPath");
    // A long name or connection line is shortened in the middle, whole in the tooltip; it never
    // widens the dialog past the screen.
    for (ElidedLabel* label : {caption, path}) {
        label->setElideMode(Qt::ElideMiddle);
        label->setTakesGivenWidth();
    }
    LabelCaption = caption;
    LabelPath = path;
    auto* bandLayout = new QVBoxLayout(Shape1);
    bandLayout->setContentsMargins(10, 4, 10, 4);
    bandLayout->setSpacing(2);
    bandLayout->addWidget(LabelCaption);
    bandLayout->addWidget(LabelPath);

    auto* paramsLabel = new QLabel(QStringLiteral("Параметры запуска"), this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    SpeedButton1->setToolTip(QStringLiteral("Очистить"));
    EditParams = new QLineEdit(this);
    EditParams->setObjectName("EditParams");
    paramsLabel->setBuddy(EditParams);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(SpeedButton1);
    editRow->addWidget(EditParams, 1);

    ValueListEditor1 = new QTableWidget(0, 2, this);
    ValueListEditor1->setObjectName("ValueListEditor1");
    ValueListEditor1->setHorizontalHeaderLabels(
        {QStringLiteral("Параметр"), QStringLiteral("Краткое описание")});
    ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->setColumnWidth(0, kKeyColumnMinimum);
    ValueListEditor1->setColumnWidth(1, 374);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->setWordWrap(false);
    ValueListEditor1->setTabKeyNavigation(false); // Tab leaves the grid for the buttons
    // Enter or Space on a row adds its key (or takes it out), as a double-click does.
    ValueListEditor1->installEventFilter(this);

    BtnOK = new QPushButton(QStringLiteral("  Запустить "), this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("   Отмена   "), this);
    BtnCancel->setObjectName("BtnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(Shape1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addWidget(paramsLabel);
    body->addLayout(editRow);
    body->addWidget(ValueListEditor1, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    resize(560, 360);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFormExecute::SpeedButton1Click);
    connect(ValueListEditor1, &QTableWidget::cellDoubleClicked, this,
            &TFormExecute::ValueListEditor1DblClick);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormExecute::Init(const QStringList& Param, const QStringList& ListKeys) {
    LabelCaption->setText(Param.value(0));
    // The connection string may carry a password (Pwd=, wsp=): it is never shown.
    LabelPath->setText(launch::MaskConnectionSecrets(Param.value(1)));
    EditParams->setText(Param.value(5));
    ValueListEditor1->setRowCount(0);
    for (const launch::LaunchKey& key : launch::ParseLaunchKeys(ListKeys)) {
        const int row = ValueListEditor1->rowCount();
        ValueListEditor1->insertRow(row);
        ValueListEditor1->setItem(row, 0, new QTableWidgetItem(key.parameter));
        ValueListEditor1->setItem(row, 1, new QTableWidgetItem(key.description));
    }
    if (ValueListEditor1->rowCount() > 0)
        ValueListEditor1->setCurrentCell(0, 0);
    fitGridToKeys();
}

void TFormExecute::fitGridToKeys() {
    QTableWidget* grid = ValueListEditor1;
    // Sizes as the style sheet makes them.
    grid->ensurePolished();
    grid->horizontalHeader()->ensurePolished();
    grid->resizeColumnToContents(0);
    grid->setColumnWidth(0, std::max(grid->columnWidth(0), kKeyColumnMinimum));
    grid->resizeRowsToContents();
    // The frame grows by a pixel on each side while the grid has the focus.
    const int frame = 2 * (grid->frameWidth() + 1);
    const int rows =
        grid->verticalHeader()->length() + grid->horizontalHeader()->sizeHint().height();
    const int cap = int(screenRoom(this).height() * kGridShareOfScreen);
    grid->setMinimumHeight(std::min(rows + frame, cap));
    // The key column and a readable part of the description.
    grid->setMinimumWidth(
        std::min(grid->columnWidth(0) + kKeyColumnMinimum + frame, screenRoom(this).width() / 2));
}

bool TFormExecute::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ValueListEditor1 && event->type() == QEvent::KeyPress &&
        isActivationKey(*static_cast<QKeyEvent*>(event))) {
        ValueListEditor1DblClick();
        return true; // not the default button: the key is added, nothing starts
    }
    return QDialog::eventFilter(watched, event);
}

void TFormExecute::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitGridToKeys();
    fitToScreen(this);
    // The line first: Enter starts at once, Tab leads to the keys.
    EditParams->setFocus(Qt::ActiveWindowFocusReason);
}

QString TFormExecute::GetResult() const {
    return EditParams->text();
}

void TFormExecute::SpeedButton1Click() {
    EditParams->clear();
    EditParams->setFocus();
}

void TFormExecute::ValueListEditor1DblClick() {
    const QTableWidgetItem* item = ValueListEditor1->item(ValueListEditor1->currentRow(), 0);
    if (!item)
        return;
    EditParams->setText(launch::ToggleLaunchKey(EditParams->text(), item->text()));
}

} // namespace velmora::gui

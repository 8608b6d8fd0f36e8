#include "gui/dialogs/TFormExecute.h"

#include "core/launch/ConnectionMask.h"
#include "core/launch/LaunchKeys.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// The band's colour: a dark grey-blue.
const QColor kBandColor(0x6F, 0x7D, 0x8D);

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
    Shape1->setAutoFillBackground(true);
    QPalette band = Shape1->palette();
    band.setColor(QPalette::Window, kBandColor);
    band.setColor(QPalette::WindowText, Qt::white);
    Shape1->setPalette(band);
    LabelCaption = new QLabel(Shape1);
    LabelCaption->setObjectName("LabelCaption");
    QFont bold = LabelCaption->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    LabelCaption->setFont(bold);
    LabelPath = new QLabel(Shape1);
    LabelPath->setObjectName("LabelPath");
    for (QLabel* label : {LabelCaption, LabelPath}) {
        label->setPalette(band);
        label->setTextFormat(Qt::PlainText);
    }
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
    ValueListEditor1->setColumnWidth(0, 150);
    ValueListEditor1->setColumnWidth(1, 374);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);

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

/*
 * Shows infobases with their reasons for attention in a flat three-column tree under a summary
 * line. refresh computes the rows and hands them to setRows, which rebuilds the model and restores
 * the current row. The generation and ID stored on the first cell of a row identify its infobase:
 * setRows matches them across a rebuild, and choose reads them back to emit infobaseChosen.
 */
#include "gui/attention/AttentionPanel.h"

#include "gui/widgets/PlainText.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// Keeps only the last digit of the number: 83 gives "8.3", and so does 3.
QString generationText(int generation) {
    return QStringLiteral("8.%1").arg(generation % 10);
}

QString reasonsText(const attention::ReportRow& row) {
    QStringList texts;
    for (const attention::AttentionReason& reason : row.reasons)
        texts << reason.text;
    return texts.join(QStringLiteral("; "));
}

// A read-only cell; names and reasons come from outside, so their tool tips stay plain text.
QStandardItem* cell(const QString& text, bool withToolTip) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    if (withToolTip)
        item->setToolTip(plainToolTip(text));
    return item;
}

} // namespace

AttentionPanel::AttentionPanel(QWidget* parent)
    : QWidget(parent)
    , summary_(new QLabel(this))
    , view_(new QTreeView(this))
    , model_(new QStandardItemModel(0, 3, this)) {
    summary_->setTextFormat(Qt::PlainText);
    model_->setHorizontalHeaderLabels({QStringLiteral("Информационная база"),
                                       QStringLiteral("Поколение"), QStringLiteral("Причины")});
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTextElideMode(Qt::ElideMiddle);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setAccessibleName(QStringLiteral("Информационные базы, требующие внимания"));
    view_->header()->setStretchLastSection(true);
    view_->header()->resizeSection(NameColumn, view_->fontMetrics().averageCharWidth() * 32);
    view_->header()->setSectionResizeMode(GenerationColumn, QHeaderView::ResizeToContents);
    summary_->setBuddy(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(summary_);
    layout->addWidget(view_, 1);
    setFocusProxy(view_);

    // Enter and a double click both activate a row (a single click selects it).
    connect(view_, &QTreeView::activated, this, &AttentionPanel::choose);
    // Gives the summary its text for an empty list before the first refresh.
    setRows({});
}

void AttentionPanel::setRows(const QVector<attention::ReportRow>& rows) {
    // The identity of the current row must be read before the rows are removed, since its items go
    // with them. With no current row both values stay invalid.
    const QModelIndex current = view_->currentIndex();
    const QVariant keptGeneration = current.siblingAtColumn(NameColumn).data(GenerationRole);
    const QVariant keptId = current.siblingAtColumn(NameColumn).data(IdRole);

    // removeRows leaves the header labels in place, which clear() would drop.
    model_->removeRows(0, model_->rowCount());
    int keep = 0;
    for (const attention::ReportRow& row : rows) {
        if (row.reasons.isEmpty())
            continue;
        QStandardItem* name = cell(row.caption, true);
        name->setData(row.generation, GenerationRole);
        name->setData(row.id, IdRole);
        // Without the isValid test, a missing current row would read as generation 0 with an empty
        // ID and could match a real row. The row count before appending is the index the new row
        // will get: with two rows already in the model, keep becomes 2. If no row matches, keep
        // stays 0, the first row.
        if (keptId.isValid() && row.generation == keptGeneration.toInt() &&
            row.id == keptId.toString())
            keep = model_->rowCount();
        model_->appendRow(
            {name, cell(generationText(row.generation), false), cell(reasonsText(row), true)});
    }

    // Counted from the model, because rows without reasons were skipped above.
    const int count = model_->rowCount();
    summary_->setText(count > 0 ? QStringLiteral("Требуют внимания: %1").arg(count)
                                : QStringLiteral("Все информационные базы в порядке"));
    if (count > 0)
        view_->setCurrentIndex(model_->index(keep, NameColumn));
}

QVector<attention::ReportRow>
AttentionPanel::refresh(const QVector<attention::GenerationTree>& trees,
                        const settings::AttentionSettings& limits, const QDateTime& now,
                        QStringList* problems) {
    QStringList notRead;
    QVector<attention::ReportRow> rows =
        attention::AttentionRows(trees, attention::CopiesOfTrees(trees, &notRead), limits, now);
    // Assigned even when empty, so a list left over from an earlier call is replaced.
    if (problems)
        *problems = notRead;
    setRows(rows);
    // The full result, including rows without reasons that setRows leaves out of the view.
    return rows;
}

void AttentionPanel::choose(const QModelIndex& index) {
    // The activated cell may be in any column, but the roles are set on the name cell alone.
    const QModelIndex name = index.siblingAtColumn(NameColumn);
    if (!name.isValid())
        return;
    emit infobaseChosen(name.data(GenerationRole).toInt(), name.data(IdRole).toString());
}

} // namespace velmora::gui

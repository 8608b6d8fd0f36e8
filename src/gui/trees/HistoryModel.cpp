/*
 * Presents a list of launch records as a flat, read-only table and narrows it by a predicate.
 * setRows() replaces the list whole, data() turns one record into text, icon or emphasis by column
 * and role, and the filter reads the records straight from its source model instead of going
 * through data(). Emphasis goes by row number, so the caller has to hand the rows over already
 * sorted, newest first.
 */
#include "gui/trees/HistoryModel.h"

#include "gui/trees/TreeIcons.h"
#include "gui/widgets/PlainText.h"

#include "core/catalogue/DataTree.h"

#include <QBrush>

namespace velmora::gui {

HistoryModel::HistoryModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void HistoryModel::setRows(std::vector<favorites::HistoryRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    // The bounds check has to come before the cast to std::size_t below, because the vector is
    // then indexed without a check.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const favorites::HistoryRow& row = rows_[static_cast<std::size_t>(index.row())];
    const auto text = [&]() -> QString {
        switch (index.column()) {
        case CaptionColumn:
            return row.caption;
        case PlatformColumn:
            return QString::number(row.generation);
        case DateColumn:
            return favorites::FormatHistoryDate(row.lastRun);
        case ConnectColumn:
            return row.connect;
        case IdColumn:
            return row.id;
        default:
            return {};
        }
    };
    switch (role) {
    case Qt::DisplayRole:
        return text();
    case Qt::ToolTipRole:
        return plainToolTip(text());
    case Qt::DecorationRole:
        if (index.column() != CaptionColumn)
            return {};
        return favorites::HistoryImage(row.generation) == 1
                   ? generationTabIcon(81)
                   : treePictureIcon(catalogue::PictureInfobase);
    case ImageRole:
        return favorites::HistoryImage(row.generation);
    case BoldRole:
        // The number is that of the source row: with a limit of 3, rows 0 to 2 are bold, and
        // filtering one of them out makes no other row bold.
        return index.row() < favorites::kBoldHistoryRows;
    case Qt::BackgroundRole:
        if (index.row() < favorites::kBoldHistoryRows)
            return QBrush(Qt::white);
        return {};
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CaptionColumn:
        return QStringLiteral("Информационная база");
    case PlatformColumn:
        return QStringLiteral("Платформа");
    case DateColumn:
        return QStringLiteral("Дата запуска");
    case ConnectColumn:
        return QStringLiteral("Connect");
    case IdColumn:
        return QStringLiteral("ID");
    default:
        return {};
    }
}

HistoryFilter::HistoryFilter(QObject* parent)
    : QSortFilterProxyModel(parent) {}

// A predicate that captures changing state has to be set again when that state changes:
// invalidateFilter() makes the proxy test the rows anew.
void HistoryFilter::setPredicate(Predicate predicate) {
    predicate_ = std::move(predicate);
    invalidateFilter();
}

bool HistoryFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!predicate_ || sourceParent.isValid())
        return true;
    // The cast is unchecked, so the source model has to be a HistoryModel.
    const auto* history = static_cast<const HistoryModel*>(sourceModel());
    const favorites::HistoryRow& row = history->rows()[static_cast<std::size_t>(sourceRow)];
    return predicate_(row.caption, row.connect, row.id);
}

} // namespace velmora::gui

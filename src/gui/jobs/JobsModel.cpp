/*
 * Presents a job queue as a flat table that holds no rows of its own: counts and cells are read
 * from the queue whenever the view asks. The queue's signals are turned into model signals, which
 * tell the view what to read again. Colours of ended jobs come from a function set by the owner,
 * so the model itself knows no style.
 */
#include "gui/jobs/JobsModel.h"

#include "gui/widgets/PlainText.h"

#include <QDir>
#include <QFont>

#include <algorithm>

namespace velmora::gui {

using jobs::JobQueue;
using jobs::JobState;

JobsModel::JobsModel(JobQueue* queue, QObject* parent)
    : QAbstractTableModel(parent)
    , queue_(queue) {
    // The queue only ever appends, changes a row or drops the ended ones.
    connect(queue_, &JobQueue::added, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    // The signal names a row but no column, so the whole row is reported as changed.
    connect(queue_, &JobQueue::jobChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
    // A reset makes the view drop its selection and current cell and read everything again; this
    // handler gets no row that could narrow it down.
    connect(queue_, &JobQueue::changed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void JobsModel::setStateColours(std::function<QColor(JobState)> colours) {
    colours_ = std::move(colours);
    // Cells already on screen are repainted in the new colours; an empty table has no last row to
    // report.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int JobsModel::rowCount(const QModelIndex& parent) const {
    // A cell has no children: without this test a tree view would find the whole queue again under
    // a row.
    return parent.isValid() ? 0 : queue_->count();
}

int JobsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString JobsModel::StateText(const JobQueue::Entry& entry) {
    const QString state = jobs::JobStateText(entry.state);
    // A total of zero or less leaves the state without a percentage, which also keeps the division
    // below from dividing by zero.
    if (entry.state != JobState::Running || entry.total <= 0)
        return state;
    // Whole numbers, rounded down: 3 of 8 gives 300 / 8 = 37. A count past its total, such as 9 of
    // 8, gives 112 and is held at 100.
    const qint64 percent = std::clamp<qint64>(entry.done * 100 / entry.total, 0, 100);
    return QStringLiteral("%1, %2%").arg(state).arg(percent);
}

QVariant JobsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= queue_->count())
        return {};
    const JobQueue::Entry& entry = queue_->at(index.row());
    const auto text = [&]() -> QString {
        switch (index.column()) {
        case Infobase:
            return entry.job->infobase();
        case Operation:
            return entry.job->operation();
        case State:
            return StateText(entry);
        case Outcome:
            return entry.outcome.text;
        case Folder:
            return QDir::toNativeSeparators(entry.outcome.folder);
        }
        return {};
    };
    switch (role) {
    case Qt::DisplayRole:
        // One line in the table: an outcome of several lines is read whole in its tool tip.
        return text().simplified();
    case Qt::ToolTipRole: {
        const QString tip = plainToolTip(text());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::ForegroundRole:
        // Waiting and running jobs keep the view's own colour, as does an ended job for which the
        // function returns an invalid one.
        if (colours_ && (index.column() == State || index.column() == Outcome) &&
            entry.state != JobState::Waiting && entry.state != JobState::Running) {
            const QColor colour = colours_(entry.state);
            if (colour.isValid())
                return colour;
        }
        return {};
    case Qt::FontRole:
        if (index.column() == Folder && !entry.outcome.folder.isEmpty()) {
            QFont font;
            font.setUnderline(true);
            return font;
        }
        return {};
    }
    return {};
}

QVariant JobsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Infobase:
        return QStringLiteral("Информационная база");
    case Operation:
        return QStringLiteral("Операция");
    case State:
        return QStringLiteral("Состояние");
    case Outcome:
        return QStringLiteral("Результат");
    case Folder:
        return QStringLiteral("Каталог");
    }
    return {};
}

} // namespace velmora::gui

#pragma once

#include "core/jobs/JobQueue.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>

namespace velmora::gui {

// The jobs of a queue as a table: infobase, operation, state with progress, outcome, folder.
// Text from the catalogue and from the operations is shown as plain text.
class JobsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Infobase, Operation, State, Outcome, Folder, ColumnCount };

    explicit JobsModel(jobs::JobQueue* queue, QObject* parent = nullptr);

    // The colour of an ended job's state and outcome (success, failure, cancelled); none set:
    // the view's own text colour.
    void setStateColours(std::function<QColor(jobs::JobState)> colours);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The state column's text: the state, with the percentage done while running.
    static QString StateText(const jobs::JobQueue::Entry& entry);

private:
    jobs::JobQueue* queue_;
    std::function<QColor(jobs::JobState)> colours_;
};

} // namespace velmora::gui

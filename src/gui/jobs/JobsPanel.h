#pragma once

#include <QWidget>

class QPushButton;
class QTreeView;
class QLabel;

namespace velmora::jobs {
class JobQueue;
}

namespace velmora::gui {

class JobsModel;

// The jobs of the window, not modal: one row per infobase and operation with its state, progress,
// outcome and the folder of its result (a link: a click, Enter or Space on it opens the folder).
// "Прервать" stops the running jobs and drops the waiting ones; "Очистить" removes the ended
// rows. The panel shows itself when a job is added.
class JobsPanel : public QWidget {
    Q_OBJECT
public:
    explicit JobsPanel(jobs::JobQueue* queue, QWidget* parent = nullptr);

    JobsModel* model() const { return model_; }
    QTreeView* view() const { return view_; }

signals:
    // The folder of a job's result was asked for.
    void openFolder(const QString& folder);

private:
    void updateButtons();
    void openRowFolder(int row);

    jobs::JobQueue* queue_;
    JobsModel* model_;
    QLabel* title_;
    QTreeView* view_;
    QPushButton* cancel_;
    QPushButton* clear_;
    QPushButton* hide_;
};

} // namespace velmora::gui

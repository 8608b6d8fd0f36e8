/*
 * Shows the job queue in a table with buttons to cancel, clear and hide, and asks for a result's
 * folder to be opened. The buttons act on the queue directly; the panel changes no job itself, but
 * follows the queue's signals to refresh the title and the enabled buttons. Clicks and keys both
 * end in openRowFolder(), which emits openFolder() and leaves the opening to whoever is connected.
 * The model listens to the same queue, and the order of the two sets of connections matters when a
 * row is added.
 */
#include "gui/jobs/JobsPanel.h"

#include "gui/jobs/JobsModel.h"
#include "gui/styles/StyleThemes.h"

#include "core/jobs/JobQueue.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace velmora::gui {

using jobs::JobQueue;

namespace {

// Enter and Space on a row's folder open it, as a click does.
class JobsView final : public QTreeView {
public:
    using QTreeView::QTreeView;
    // Receives the current row; while it is unset, the keys go to QTreeView as usual.
    std::function<void(int)> onOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
            currentIndex().isValid() && onOpen) {
            // Just the row is passed on, so the keys work from whichever column is current. The
            // event ends here and QTreeView does not also act on the key.
            onOpen(currentIndex().row());
            return;
        }
        QTreeView::keyPressEvent(event);
    }
};

} // namespace

JobsPanel::JobsPanel(JobQueue* queue, QWidget* parent)
    : QWidget(parent)
    , queue_(queue)
    , model_(new JobsModel(queue, this)) {
    setObjectName(QStringLiteral("JobsPanel"));
    title_ = new QLabel(QStringLiteral("Задания"), this);
    title_->setObjectName(QStringLiteral("JobsTitle"));

    auto* view = new JobsView(this);
    view->onOpen = [this](int row) { openRowFolder(row); };
    view_ = view;
    view_->setObjectName(QStringLiteral("JobsView"));
    view_->setModel(model_);
    // The outcome in the style's own colours, read when painted, so a change of style shows.
    model_->setStateColours([](jobs::JobState state) {
        // A state that is neither success nor failure gets an invalid colour, which the model
        // takes as "use the view's own".
        const StyleColours colours = activeStyleColours();
        return state == jobs::JobState::Succeeded ? colours.success
               : state == jobs::JobState::Failed  ? colours.failure
                                                  : QColor();
    });
    view_->setRootIsDecorated(false);
    // Lets the view measure one row for all of them; it holds because the model puts each cell's
    // text on one line.
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setTextElideMode(Qt::ElideMiddle);
    // The spare width is to go to the outcome, set to stretch below, and not to the folder, which
    // is the last column.
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionResizeMode(JobsModel::Infobase, QHeaderView::Interactive);
    view_->header()->setSectionResizeMode(JobsModel::Outcome, QHeaderView::Stretch);
    // Widths are counted in average characters of the panel's font, so they grow with a larger
    // font.
    view_->header()->resizeSection(JobsModel::Infobase, fontMetrics().averageCharWidth() * 28);
    view_->header()->resizeSection(JobsModel::Operation, fontMetrics().averageCharWidth() * 32);
    view_->header()->resizeSection(JobsModel::State, fontMetrics().averageCharWidth() * 16);
    view_->header()->resizeSection(JobsModel::Folder, fontMetrics().averageCharWidth() * 24);
    connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == JobsModel::Folder)
            openRowFolder(index.row());
    });

    cancel_ = new QPushButton(QStringLiteral("Прервать"), this);
    cancel_->setObjectName(QStringLiteral("JobsCancel"));
    cancel_->setToolTip(QStringLiteral("Остановить выполняемые задания и не начинать ожидающие"));
    clear_ = new QPushButton(QStringLiteral("Очистить"), this);
    clear_->setObjectName(QStringLiteral("JobsClear"));
    clear_->setToolTip(QStringLiteral("Убрать из списка завершенные задания"));
    hide_ = new QPushButton(QStringLiteral("Скрыть"), this);
    hide_->setObjectName(QStringLiteral("JobsHide"));
    connect(cancel_, &QPushButton::clicked, queue_, &JobQueue::cancelRest);
    connect(clear_, &QPushButton::clicked, queue_, &JobQueue::clearFinished);
    connect(hide_, &QPushButton::clicked, this, &QWidget::hide);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(title_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(clear_);
    buttons->addWidget(hide_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(view_, 1);

    // The model was built in the initializer list, so its own handler for this signal was
    // connected first and runs first. By now it has announced the row, and scrollTo() gets an
    // index the view knows.
    connect(queue_, &JobQueue::added, this, [this](int row) {
        show();
        view_->scrollTo(model_->index(row, 0));
        updateButtons();
    });
    connect(queue_, &JobQueue::jobChanged, this, &JobsPanel::updateButtons);
    connect(queue_, &JobQueue::changed, this, &JobsPanel::updateButtons);
    connect(queue_, &JobQueue::idle, this, &JobsPanel::updateButtons);
    // The queue may already hold jobs when the panel is built, and no signal will come for those.
    updateButtons();
}

void JobsPanel::updateButtons() {
    cancel_->setEnabled(queue_->busy());
    // What is neither running nor waiting has ended: with 5 jobs, 1 running and 2 waiting, 5 > 3
    // and there are 2 rows to clear.
    clear_->setEnabled(queue_->count() > queue_->running() + queue_->waiting());
    const int left = queue_->running() + queue_->waiting();
    title_->setText(left > 0 ? QStringLiteral("Задания: выполняется %1, в очереди %2")
                                   .arg(queue_->running())
                                   .arg(queue_->waiting())
                             : QStringLiteral("Задания"));
}

void JobsPanel::openRowFolder(int row) {
    // The row comes from the view, so it is checked against the queue before at() is called.
    if (row < 0 || row >= queue_->count())
        return;
    // A copy, so the text stays valid even if a slot of openFolder() changes the queue. A job
    // without a folder is passed over silently.
    const QString folder = queue_->at(row).outcome.folder;
    if (!folder.isEmpty())
        emit openFolder(folder);
}

} // namespace velmora::gui

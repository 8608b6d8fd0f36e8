#include "core/jobs/JobQueue.h"

namespace velmora::jobs {

int LaneLimit(JobLane lane) {
    return lane == JobLane::Updates ? 4 : 1;
}

QString JobStateText(JobState state) {
    switch (state) {
    case JobState::Waiting:
        return QStringLiteral("В очереди");
    case JobState::Running:
        return QStringLiteral("Выполняется");
    case JobState::Succeeded:
        return QStringLiteral("Готово");
    case JobState::Failed:
        return QStringLiteral("Ошибка");
    case JobState::Cancelled:
        return QStringLiteral("Прервано");
    }
    return {};
}

Job::Job(JobLane lane, QString infobase, QString operation)
    : lane_(lane)
    , infobase_(std::move(infobase))
    , operation_(std::move(operation)) {}

ImmediateJob::ImmediateJob(JobLane lane, QString infobase, QString operation,
                           std::function<JobOutcome()> work)
    : Job(lane, std::move(infobase), std::move(operation))
    , work_(std::move(work)) {}

void ImmediateJob::start() {
    // Each such job runs in its own turn of the event loop, so the window paints the progress of
    // a queue of them between one and the next.
    QMetaObject::invokeMethod(
        this, [this] { emit finished(work_()); }, Qt::QueuedConnection);
}

JobQueue::JobQueue(QObject* parent)
    : QObject(parent) {}

JobQueue::~JobQueue() {
    // A job still running is asked to stop; its own destructor waits for what must end.
    for (Entry& entry : entries_) {
        if (entry.state == JobState::Running) {
            QObject::disconnect(entry.job.get(), nullptr, this, nullptr);
            entry.job->cancel();
        }
    }
}

int JobQueue::add(std::unique_ptr<Job> job) {
    Job* raw = job.get();
    connect(raw, &Job::progress, this, [this, raw](qint64 done, qint64 total) {
        const int index = indexOf(raw);
        if (index < 0)
            return;
        Entry& entry = entries_[static_cast<std::size_t>(index)];
        entry.done = done;
        entry.total = total;
        emit jobChanged(index);
    });
    connect(raw, &Job::finished, this,
            [this, raw](const JobOutcome& outcome) { onFinished(raw, outcome); });
    entries_.push_back(Entry{std::move(job), JobState::Waiting, 0, 0, {}});
    const int index = count() - 1;
    emit added(index);
    startWaiting();
    return index;
}

int JobQueue::indexOf(const Job* job) const {
    for (int i = 0; i < count(); ++i)
        if (entries_[static_cast<std::size_t>(i)].job.get() == job)
            return i;
    return -1;
}

int JobQueue::running() const {
    int n = 0;
    for (const Entry& entry : entries_)
        n += entry.state == JobState::Running;
    return n;
}

int JobQueue::waiting() const {
    int n = 0;
    for (const Entry& entry : entries_)
        n += entry.state == JobState::Waiting;
    return n;
}

void JobQueue::startWaiting() {
    // A job may end inside its own start(); the loop below then picks up the room it left
    // instead of starting jobs from within that call.
    if (starting_)
        return;
    starting_ = true;
    for (int i = 0; i < count(); ++i) {
        Entry& entry = entries_[static_cast<std::size_t>(i)];
        const auto lane = static_cast<std::size_t>(entry.job->lane());
        if (entry.state != JobState::Waiting ||
            runningPerLane_[lane] >= LaneLimit(entry.job->lane()))
            continue;
        entry.state = JobState::Running;
        ++runningPerLane_[lane];
        emit jobChanged(i);
        entry.job->start();
        i = -1; // an ended job may have made room in a lane passed already
    }
    starting_ = false;
    if (!busy())
        emit idle();
}

void JobQueue::onFinished(Job* job, const JobOutcome& outcome) {
    const int index = indexOf(job);
    if (index < 0)
        return;
    Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.state != JobState::Running)
        return; // finished() once only
    entry.state = outcome.state == JobState::Waiting || outcome.state == JobState::Running
                      ? JobState::Failed
                      : outcome.state;
    entry.outcome = outcome;
    --runningPerLane_[static_cast<std::size_t>(job->lane())];
    emit jobChanged(index);
    startWaiting();
}

void JobQueue::cancelRest() {
    std::vector<Job*> toStop;
    for (int i = 0; i < count(); ++i) {
        Entry& entry = entries_[static_cast<std::size_t>(i)];
        if (entry.state == JobState::Waiting) {
            entry.state = JobState::Cancelled;
            entry.outcome = {
                JobState::Cancelled, QStringLiteral("Не выполнялось: очередь прервана"), {}};
            emit jobChanged(i);
        } else if (entry.state == JobState::Running) {
            toStop.push_back(entry.job.get());
        }
    }
    // A stopped job's end reports the queue idle; with none running, say it here.
    if (toStop.empty())
        emit idle();
    for (Job* job : toStop)
        job->cancel();
}

void JobQueue::clearFinished() {
    std::vector<Entry> kept;
    for (Entry& entry : entries_)
        if (entry.state == JobState::Waiting || entry.state == JobState::Running)
            kept.push_back(std::move(entry));
    entries_ = std::move(kept);
    emit changed();
}

} // namespace velmora::jobs

#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::jobs {

// The kinds of work that share a limit: a ZIP save already uses every core and a platform run
// holds the infobase, so service operations go one at a time; cache clearing touches the shared
// data folder, one at a time too; update checks are network waits and go up to four at once.
enum class JobLane { Service, Clearing, Updates };
inline constexpr int kLaneCount = 3;

// How many jobs of a lane may run at the same time.
int LaneLimit(JobLane lane);

enum class JobState { Waiting, Running, Succeeded, Failed, Cancelled };

// What a job reports when it ends.
struct JobOutcome {
    JobState state = JobState::Failed; // Succeeded, Failed or Cancelled
    QString text;                      // the outcome in Russian, one line or more
    QString folder;                    // where the result went (an archive's folder), or empty
};

// One piece of work on one infobase. The queue starts it once, at most; it reports progress and
// ends with finished(), exactly once, from the event loop's thread. cancel() asks a running job
// to stop as soon as it safely can (a job that cannot stop finishes normally).
class Job : public QObject {
    Q_OBJECT
public:
    Job(JobLane lane, QString infobase, QString operation);

    JobLane lane() const { return lane_; }
    const QString& infobase() const { return infobase_; }
    const QString& operation() const { return operation_; }

    virtual void start() = 0;
    virtual void cancel() = 0;

signals:
    // done of total units; total 0 when the amount of work is unknown.
    void progress(qint64 done, qint64 total);
    void finished(const velmora::jobs::JobOutcome& outcome);

private:
    JobLane lane_;
    QString infobase_;
    QString operation_;
};

// A job made of a function that runs on the event loop, in a turn of its own after start(), and
// decides at once: for quick work such as clearing one cache.
class ImmediateJob : public Job {
    Q_OBJECT
public:
    ImmediateJob(JobLane lane, QString infobase, QString operation,
                 std::function<JobOutcome()> work);
    void start() override;
    void cancel() override {}

private:
    std::function<JobOutcome()> work_;
};

// The jobs of the window, in the order they were added: each lane starts its waiting jobs in that
// order as long as it is below its limit. A job ended or cancelled stays in the list so that its
// outcome can be read; clearFinished() drops those.
class JobQueue : public QObject {
    Q_OBJECT
public:
    struct Entry {
        std::unique_ptr<Job> job;
        JobState state = JobState::Waiting;
        qint64 done = 0;
        qint64 total = 0;
        JobOutcome outcome;
    };

    explicit JobQueue(QObject* parent = nullptr);
    ~JobQueue() override;

    // Takes the job and starts it when its lane has room. Returns its index.
    int add(std::unique_ptr<Job> job);
    // Every waiting job is marked cancelled and never started; every running one is asked to
    // stop.
    void cancelRest();
    // Drops the ended jobs (the indexes of the rest change; changed() follows).
    void clearFinished();

    int count() const { return static_cast<int>(entries_.size()); }
    const Entry& at(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    int running() const;
    int waiting() const;
    bool busy() const { return running() > 0 || waiting() > 0; }

signals:
    void added(int index);
    // The state, progress or outcome of a job changed.
    void jobChanged(int index);
    // The list itself changed (clearFinished).
    void changed();
    // The last running job ended and none waits.
    void idle();

private:
    void startWaiting();
    void onFinished(Job* job, const JobOutcome& outcome);
    int indexOf(const Job* job) const;

    std::vector<Entry> entries_;
    std::array<int, kLaneCount> runningPerLane_{};
    bool starting_ = false;
};

// The Russian word for a state, as the jobs panel shows it.
QString JobStateText(JobState state);

} // namespace velmora::jobs

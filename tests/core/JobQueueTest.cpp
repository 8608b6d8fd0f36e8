// The queue of the window's jobs: the limits of each lane, the order, cancelling the rest, and
// the clearing job on a real cache folder.
#include "core/jobs/JobQueue.h"
#include "core/cache/DataFolders.h"
#include "core/jobs/InfobaseJobs.h"
#include "support/HeldFile.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::jobs;

namespace {

// A job that runs until the test ends it.
class ManualJob final : public Job {
public:
    // The log is borrowed, so it has to outlive the job.
    ManualJob(JobLane lane, QString name, QStringList* log)
        : Job(lane, std::move(name), QStringLiteral("op"))
        , log_(log) {}
    // Only records the call and reports no end, so the job occupies its place in the lane until
    // end() or cancel() is called.
    void start() override { *log_ << "start " + infobase(); }
    // Reports the end from inside the call, so the queue has to cope with a job finishing while it
    // is still being cancelled.
    void cancel() override {
        *log_ << "cancel " + infobase();
        emit finished({JobState::Cancelled, QStringLiteral("stopped"), {}});
    }
    // Has no guard against a second call, which lets a test report an end for a job that was
    // already cancelled.
    void end(JobState state) { emit finished({state, infobase() + " done", {}}); }

private:
    QStringList* log_;
};

struct Queue {
    QStringList log; // outlives the queue, which stops its running jobs when it goes
    JobQueue queue;
    // Borrowed pointers in the order of adding, so an index here equals the queue's row until rows
    // are removed. The queue owns the jobs.
    std::vector<ManualJob*> jobs;

    ManualJob* add(JobLane lane, const QString& name) {
        auto job = std::make_unique<ManualJob>(lane, name, &log);
        // Taken before the move, because the unique pointer is empty afterwards.
        ManualJob* raw = job.get();
        queue.add(std::move(job));
        jobs.push_back(raw);
        return raw;
    }
    QList<JobState> states() const {
        QList<JobState> s;
        for (int i = 0; i < queue.count(); ++i)
            s << queue.at(i).state;
        return s;
    }
};

using S = JobState;

} // namespace

TEST(JobQueue, EachLaneKeepsItsLimitAndItsOrder) {
    Queue q;
    // All jobs are added before one ends, so the log shows what each lane starts by itself: one of
    // three saves, four of six checks and the single clearing job.
    for (const char* name : {"s1", "s2", "s3"})
        q.add(JobLane::Service, name);
    for (int i = 1; i <= 6; ++i)
        q.add(JobLane::Updates, QString("u%1").arg(i));
    q.add(JobLane::Clearing, "c1");
    // One save at a time, four checks at once, and the lanes do not wait for each other.
    EXPECT_EQ(q.log, QStringList(
                         {"start s1", "start u1", "start u2", "start u3", "start u4", "start c1"}));
    EXPECT_EQ(q.queue.running(), 6);

    // Emptied so that the next comparison holds only the starts caused by the two endings.
    q.log.clear();
    // Index 3 is u1 because the three saves were added first. Each ending frees a place only in
    // its own lane: u1 lets u5 start, s1 lets s2 start.
    q.jobs[3]->end(S::Succeeded); // u1
    q.jobs[0]->end(S::Failed);    // s1: the queue goes on after a failure
    EXPECT_EQ(q.log, QStringList({"start u5", "start s2"}));
    EXPECT_EQ(q.queue.at(0).outcome.text, "s1 done");
    // Rows stay in the order of adding and finished ones remain: s1 to s3, then u1 to u6, then c1.
    // Only s3 and u6 are still waiting.
    EXPECT_EQ(q.states(), QList<S>({S::Failed, S::Running, S::Waiting, S::Succeeded, S::Running,
                                    S::Running, S::Running, S::Running, S::Waiting, S::Running}));
}

TEST(JobQueue, CancellingTheRestStopsTheRunningAndNeverStartsTheWaiting) {
    Queue q;
    q.add(JobLane::Service, "s1");
    q.add(JobLane::Service, "s2");
    q.add(JobLane::Service, "s3");
    int idle = 0;
    // Connected after the adding, so the count covers the cancelling alone. Three cancelled jobs
    // must give one idle signal, not three.
    QObject::connect(&q.queue, &JobQueue::idle, [&idle] { ++idle; });
    q.log.clear();
    q.queue.cancelRest();
    // Only s1 had started, so only its cancel() is called. The other two change state without
    // being touched, and s2 must not slip into the place that s1 frees.
    EXPECT_EQ(q.log, QStringList({"cancel s1"}));
    EXPECT_EQ(q.states(), QList<S>({S::Cancelled, S::Cancelled, S::Cancelled}));
    EXPECT_EQ(idle, 1);
    EXPECT_FALSE(q.queue.busy());

    // A job that ends once more after being cancelled changes nothing.
    q.jobs[0]->end(S::Succeeded);
    EXPECT_EQ(q.queue.at(0).state, S::Cancelled);

    // Cancelled rows count as finished too. The pointers in q.jobs must not be used after this.
    q.queue.clearFinished();
    EXPECT_EQ(q.queue.count(), 0);
}

TEST(JobQueue, QuickJobsRunOneAfterAnotherInTheirOrder) {
    JobQueue queue;
    QStringList order;
    int idle = 0;
    QObject::connect(&queue, &JobQueue::idle, [&idle] { ++idle; });
    // The name is captured by value because it ends with its loop turn, while the work runs later.
    for (const QString name : {"a", "b", "c"})
        queue.add(std::make_unique<ImmediateJob>(JobLane::Clearing, name, "op", [&order, name] {
            order << name;
            return JobOutcome{S::Succeeded, name, {}};
        }));
    // The first job still counts as running after the adding, so its work is not done inside
    // add(). The waiting below lets it proceed.
    EXPECT_EQ(queue.running(), 1);
    EXPECT_TRUE(test::waitFor([&] { return !queue.busy(); }));
    EXPECT_EQ(order, QStringList({"a", "b", "c"}));
    EXPECT_EQ(queue.at(2).outcome.text, "c");
    // Only a lower bound: the number of idle signals is not part of what is checked here.
    EXPECT_GE(idle, 1);
}

TEST(JobQueue, ProgressIsKeptPerJob) {
    Queue q;
    ManualJob* job = q.add(JobLane::Service, "s1");
    QList<int> changed;
    // Connected after the job was added and started, so the list holds just the change caused by
    // the progress signal.
    QObject::connect(&q.queue, &JobQueue::jobChanged, [&changed](int row) { changed << row; });
    emit job->progress(5, 10);
    EXPECT_EQ(changed, QList<int>({0}));
    EXPECT_EQ(q.queue.at(0).done, 5);
    EXPECT_EQ(q.queue.at(0).total, 10);
}

TEST(InfobaseJobs, ClearingJobClearsWithoutAskingAndRefusesAnInfobaseInUse) {
    test::Sandbox box;
    const QString a = "aaaaaaaa-0000-0000-0000-000000000001";
    const QString b = "bbbbbbbb-0000-0000-0000-000000000002";
    // Both infobases get the same two files: cache.bin is what clearing should remove, user.pfl is
    // what it must leave.
    for (const QString& id : {a, b}) {
        box.writeFile("~/.1cv8/1C/1cv8/" + id + "/cache.bin", "x");
        box.writeFile("~/.1cv8/1C/1cv8/" + id + "/user.pfl", "x");
    }
    box.writeFile("~/.1cv8/1C/1cv8/" + b + "/1Cv8.lck", "");
    // The lock of the second infobase is really held until the test ends, which is what makes its
    // job refuse.
    test::HeldFile lock(box.path("~/.1cv8/1C/1cv8/" + b + "/1Cv8.lck"));
    ASSERT_TRUE(lock.held());
    test::RecordingSink sink(false); // a question that reached the user would be answered no

    JobQueue queue;
    queue.add(MakeClearJob({"Бухгалтерия", a, "Srvr=\"s\";Ref=\"a\";", 83}, false));
    queue.add(MakeClearJob({"Склад", b, "Srvr=\"s\";Ref=\"b\";", 83}, false));
    EXPECT_TRUE(test::waitFor([&] { return !queue.busy(); }));

    EXPECT_TRUE(sink.asked.isEmpty());
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(queue.at(0).state, S::Succeeded) << queue.at(0).outcome.text.toStdString();
    EXPECT_EQ(QDir(box.path("~/.1cv8/1C/1cv8/" + a)).entryList(QDir::Files),
              QStringList({"user.pfl"}));
    EXPECT_EQ(queue.at(1).state, S::Failed);
    EXPECT_TRUE(queue.at(1).outcome.text.contains("используется"))
        << queue.at(1).outcome.text.toStdString();
    // The refusal comes before any deletion, so even the disposable file is still there.
    EXPECT_TRUE(QFileInfo::exists(box.path("~/.1cv8/1C/1cv8/" + b + "/cache.bin")));
}

TEST(InfobaseJobs, ServiceJobsSaveIntoTheFolderOneAtATimeAndSayWhyOneWasNot) {
    test::Sandbox box;
    const QString dest = box.makeDir("backups");
    const QString base = box.makeDir("bases/Склад");
    QByteArray data;
    for (int i = 0; i < 5000; ++i)
        data += "запись " + QByteArray::number(i % 97) + '\n';
    box.writeFile("bases/Склад/1Cv8.1CD", data);

    JobQueue queue;
    const QString id = "aaaaaaaa-0000-0000-0000-000000000001";
    queue.add(MakeServiceJob(backup::ServiceMode::Zip, {"Склад", id, "File=\"" + base + "\";", 83},
                             dest));
    // Has a server connection, so there is no database file to pack and the job must fail with a
    // reason rather than produce an empty archive.
    queue.add(MakeServiceJob(
        backup::ServiceMode::Zip,
        {"Сервер", "bbbbbbbb-0000-0000-0000-000000000002", "Srvr=\"s\";Ref=\"b\";", 83}, dest));
    // Both jobs share the Service lane, so the second waits although it would fail at once.
    EXPECT_EQ(queue.running(), 1);
    EXPECT_TRUE(test::waitFor([&] { return !queue.busy(); }));

    EXPECT_EQ(queue.at(0).state, S::Succeeded) << queue.at(0).outcome.text.toStdString();
    EXPECT_EQ(QDir(queue.at(0).outcome.folder), QDir(dest));
    // The archive's name carries the id of the infobase, which is how it is found without knowing
    // the rest of the name.
    const QStringList archives = QDir(dest).entryList({"*" + id + "*.zip"}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    // The outcome text opens with the archive's file name, so the user can see which file was
    // made.
    EXPECT_TRUE(queue.at(0).outcome.text.startsWith(archives.first()))
        << queue.at(0).outcome.text.toStdString();
    EXPECT_EQ(queue.at(1).state, S::Failed);
    EXPECT_TRUE(queue.at(1).outcome.text.contains("не файловая база"))
        << queue.at(1).outcome.text.toStdString();
}

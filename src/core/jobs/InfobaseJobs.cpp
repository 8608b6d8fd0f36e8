/*
 * Wraps three kinds of work on one infobase as jobs: a service operation, a cache clearing and an
 * update check. The service and update jobs report through the finished signal, while a clearing
 * runs in a single call that returns its outcome. Clearing and update checks work on a private
 * tree built from the JobTarget. Each kind translates its own result into a JobOutcome with a
 * state and a text for the user.
 */
#include "core/jobs/InfobaseJobs.h"

#include "core/MessageSink.h"
#include "core/backup/FleetBackup.h"
#include "core/cache/CacheClearing.h"
#include "core/cache/ClearCommands.h"
#include "core/cache/DataFolders.h"
#include "core/cache/FormatByteSize.h"
#include "core/catalogue/DataTree.h"
#include "core/updates/GroupCheck.h"
#include "core/updates/UpdateCheck.h"

#include <QFileInfo>
#include <QPointer>

namespace velmora::jobs {

namespace {

using backup::ServiceMode;

// Runs one infobase through the save of many, which already knows how to use what is stored for
// an infobase, name its files apart and record them.
class ServiceJob final : public Job {
public:
    ServiceJob(ServiceMode mode, const JobTarget& target, const QString& dest)
        : Job(JobLane::Service, target.caption, OperationText(mode)) {
        // The fleet gets a list of exactly one infobase, so a single item result describes the
        // whole job.
        backup::FleetOptions options;
        options.mode = mode;
        options.generation = target.generation;
        options.dest = dest;
        // The job is the parent, so the fleet is deleted together with it.
        fleet_ =
            new backup::FleetBackup(options, {{target.caption, target.id, target.connect}}, this);
        connect(fleet_, &backup::FleetBackup::progress, this, &Job::progress);
        // The item is only stored here; the outcome is built when the fleet reports finished. The
        // item's result must therefore come first, or outcome() would read a default item.
        connect(fleet_, &backup::FleetBackup::itemFinished, this,
                [this](int, const backup::FleetItem& item) { item_ = item; });
        connect(fleet_, &backup::FleetBackup::finished, this, [this] { emit finished(outcome()); });
    }

    void start() override { fleet_->start(); }
    void cancel() override { fleet_->cancel(); }

private:
    JobOutcome outcome() const {
        JobOutcome o;
        // Set whatever the status is, so an item that failed after its file was named still gives
        // a folder.
        if (!item_.file.isEmpty())
            o.folder = QFileInfo(item_.file).absolutePath();
        switch (item_.status) {
        case backup::FleetStatus::Saved:
            o.state = JobState::Succeeded;
            o.text = QFileInfo(item_.file).fileName();
            // A negative size leaves the brackets out; zero is still shown.
            if (item_.size >= 0)
                o.text += QStringLiteral(" (%1)").arg(cache::FormatByteSize(item_.size));
            break;
        case backup::FleetStatus::Cancelled:
            o.state = JobState::Cancelled;
            o.text = item_.reason;
            break;
        case backup::FleetStatus::Skipped:
            o.state = JobState::Failed;
            o.text = QStringLiteral("Пропущена: ") + item_.reason;
            break;
        case backup::FleetStatus::Failed:
            o.state = JobState::Failed;
            o.text = item_.reason;
            break;
        }
        return o;
    }

    backup::FleetBackup* fleet_ = nullptr;
    backup::FleetItem item_;
};

// Collects what a clearing says instead of showing it, and answers its question yes: the
// question was asked once, for every infobase, before the jobs were added.
class CollectingSink final : public MessageSink {
public:
    void showMessage(const QString& text) override { said << text.trimmed(); }
    bool askQuestion(const QString&) override { return true; }
    QStringList said;
};

// The clearing's view of a job's own tree: nothing to show there.
class QuietView final : public cache::ClearingView {
public:
    void selectNode(catalogue::TreeNode*) override {}
    void removeNode(catalogue::TreeNode*) override {}
    bool pause(int) override { return true; }
    void showBalloon(const QString&, const QString&, int) override {}
};

// A tree of its own for the one infobase, below one group as in a list: the window's trees may
// be filled anew while the job waits. Returns the infobase's node.
catalogue::TreeNode* singleInfobaseTree(const JobTarget& target, catalogue::DataTree& tree) {
    catalogue::TreeNode* group = tree.root().addChild(QString(), catalogue::PictureGroup);
    catalogue::TreeNode* node = group->addChild(target.caption, catalogue::PictureInfobase);
    // Only the id and the connection are filled in; the other fields of the record keep their
    // defaults, so code run on this tree can rely on these two alone.
    catalogue::TMyRec rec;
    rec.DBID = target.id;
    rec.CONNECT = target.connect;
    node->record = rec;
    return node;
}

// Runs the clearing to its end within the call, on a local tree, view and sink. The request holds
// pointers to the tree and the view, so both are declared before it and outlive the clearing.
JobOutcome clearOne(const JobTarget& target, bool hard) {
    catalogue::DataTree tree;
    catalogue::TreeNode* node = singleInfobaseTree(target, tree);

    QuietView view;
    cache::ClearRequest request;
    request.tree = &tree;
    request.view = &view;
    request.mode = hard ? cache::kHardClear : cache::kSoftClear;
    request.roaming = cache::GetV8UserDataFolder(target.generation, cache::kRoamingCache);
    request.local = cache::GetV8UserDataFolder(target.generation, cache::kLocalCache);
    // The pauses are zero because nobody watches this clearing: QuietView shows nothing.
    request.pauseEach = 0;
    request.pauseRemoved = 0;

    CollectingSink sink;
    // The message sink is shared state, so the current one is remembered and put back right after
    // the clearing. Leaving the local sink installed would let later messages reach a destroyed
    // object.
    MessageSink* previous = &messages();
    setMessageSink(&sink);
    const cache::ClearResult result = cache::ClearCacheForConfig(request, node);
    setMessageSink(previous);

    JobOutcome o;
    // Joins all messages into one line: "A" and "B" become "A B", with line breaks and repeated
    // spaces reduced to single spaces.
    const QString said = sink.said.join(QLatin1Char(' ')).simplified();
    switch (result) {
    case cache::ClearResult::Done:
        o.state = JobState::Succeeded;
        o.text = QStringLiteral("Кэш очищен");
        break;
    // Nothing to clear counts as success, and the clearing's own words are preferred to the
    // general text.
    case cache::ClearResult::NotNeeded:
        o.state = JobState::Succeeded;
        o.text = said.isEmpty() ? QStringLiteral("Очищать нечего") : said;
        break;
    case cache::ClearResult::Cancelled:
    case cache::ClearResult::Interrupted:
        o.state = JobState::Cancelled;
        o.text = QStringLiteral("Прервано");
        break;
    // Any result not named above counts as a failure, including one added to the enum later.
    default:
        o.state = JobState::Failed;
        o.text = said.isEmpty() ? QString::fromUtf8(cache::kClearFailed) : said;
        break;
    }
    return o;
}

class UpdateJob final : public Job {
public:
    UpdateJob(const JobTarget& target, platform::FileDownloader& downloader)
        : Job(JobLane::Updates, target.caption, QStringLiteral("Проверка обновлений"))
        , target_(target)
        , downloader_(downloader) {}

    void start() override {
        // The tree lives only during this call while the answer may come later, so what the check
        // needs is read into t and no node is kept.
        catalogue::DataTree tree;
        catalogue::TreeNode* node = singleInfobaseTree(target_, tree);
        const updates::UpdateTarget t = updates::ReadUpdateTarget(tree, node, target_.generation);
        if (t.status != updates::UpdateTarget::Ready) {
            emit finished({JobState::Failed,
                           QString::fromUtf8(t.status == updates::UpdateTarget::NoConfigId
                                                 ? "Не определен идентификатор конфигурации"
                                                 : updates::kChooseConfigText),
                           {}});
            return;
        }
        // Becomes null when the job is deleted, so an answer arriving after that is dropped
        // instead of reaching a dead object.
        QPointer<UpdateJob> self(this);
        updates::GetUpdateInfo(downloader_, t.configId, t.version, target_.generation, this,
                               [self, version = t.version](const updates::UpdateInfo& info) {
                                   if (self)
                                       self->arrived(info, version);
                               });
    }

    // A download cannot be taken back; its answer is simply not waited for.
    void cancel() override {
        if (done_)
            return;
        // Set before the signal, so a slot that calls cancel() again, or an answer that arrives
        // later, finds the job already over.
        done_ = true;
        emit finished({JobState::Cancelled, QStringLiteral("Прервано"), {}});
    }

private:
    void arrived(const updates::UpdateInfo& info, const QString& version) {
        // The answer and cancel() compete: whichever comes first sets done_, and the other is
        // ignored.
        if (done_)
            return;
        done_ = true;
        JobOutcome o;
        // The error is tested first, so an answer that carries an error text fails even if it also
        // names a version.
        if (!info.errorText.isEmpty()) {
            o.state = JobState::Failed;
            o.text = info.errorText.simplified();
        } else if (info.found) {
            o.state = JobState::Succeeded;
            o.text = QStringLiteral("Доступна версия %1").arg(info.newVersion);
        } else {
            o.state = JobState::Succeeded;
            // The version read from the infobase is added in brackets when there is one.
            o.text = version.isEmpty() ? QStringLiteral("Новых версий нет")
                                       : QStringLiteral("Новых версий нет (%1)").arg(version);
        }
        emit finished(o);
    }

    JobTarget target_;
    // Held by reference: the downloader must outlive the job.
    platform::FileDownloader& downloader_;
    bool done_ = false;
};

} // namespace

QString OperationText(backup::ServiceMode mode) {
    switch (mode) {
    case ServiceMode::Zip:
        return QStringLiteral("Сохранение данных (zip)");
    case ServiceMode::Dump:
        return QStringLiteral("Выгрузка данных (dt)");
    case ServiceMode::SaveConfig:
        return QStringLiteral("Выгрузка конфигурации (cf)");
    case ServiceMode::Test:
        return QStringLiteral("Тестирование и исправление");
    }
    // Reached only for a value outside the cases above, which then gives an empty text.
    return {};
}

std::unique_ptr<Job> MakeServiceJob(backup::ServiceMode mode, const JobTarget& target,
                                    const QString& dest) {
    return std::make_unique<ServiceJob>(mode, target, dest);
}

std::unique_ptr<Job> MakeClearJob(const JobTarget& target, bool hard) {
    // The lambda copies the target, because the job may run after the caller's own target is gone.
    return std::make_unique<ImmediateJob>(JobLane::Clearing, target.caption,
                                          hard ? QStringLiteral("Очистка кэша (жесткий режим)")
                                               : QStringLiteral("Очистка кэша (мягкий режим)"),
                                          [target, hard] { return clearOne(target, hard); });
}

std::unique_ptr<Job> MakeUpdateJob(const JobTarget& target, platform::FileDownloader& downloader) {
    return std::make_unique<UpdateJob>(target, downloader);
}

} // namespace velmora::jobs

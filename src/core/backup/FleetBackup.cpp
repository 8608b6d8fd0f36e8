/*
 * Backs up a list of infobases one at a time as a chain of steps on the event loop. Each target is
 * first checked for reasons to refuse it, then run, optionally verified in a worker thread,
 * recorded in the catalogue, rotated and reported, after which the next step is queued. The item,
 * request and catalogue entry in progress live in members that the steps fill in turn, so only one
 * target may be in work at a time. Cancelling sets a flag that the chain and the verifier read,
 * and the finishing signal still comes through the normal path.
 */
#include "core/backup/FleetBackup.h"

#include "core/backup/RunRecord.h"
#include "core/backup/ZipVerify.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/InfobaseFolder.h"
#include "core/catalogue/TreeFill.h"
#include "core/diag/EventLog.h"
#include "core/params/InfobaseParams.h"
#include "core/settings/Blank.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <memory>

namespace velmora::backup {

using catalogue::TreeNode;

namespace {

const QString kSource = QStringLiteral("BackupAll");
const QString kListRootPrefix = QStringLiteral("Информационные базы (");

QString headOf(const FleetTarget& t) {
    return t.caption + QStringLiteral(" [") + t.id + QStringLiteral("]");
}

// A prefix is a plain part of a file name: no folder may be reached through it.
bool plainPrefix(const QString& prefix) {
    return !prefix.contains('/') && !prefix.contains(QChar(0)) && !prefix.contains('\n') &&
           !prefix.contains('\r');
}

// Where a damaged archive goes: a name in the damaged folder that no file has yet.
QString damagedPlace(const QString& dest, const QString& name) {
    const QString folder = QDir(dest).filePath(QString::fromUtf8(kDamagedFolder));
    QDir().mkpath(folder);
    QString target = QDir(folder).filePath(name);
    // exists() follows links and reports a dangling one as absent, hence the separate link test.
    // If "a.zip" is taken, the next names tried are "2-a.zip" and "3-a.zip".
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = QDir(folder).filePath(QStringLiteral("%1-%2").arg(n).arg(name));
    return target;
}

} // namespace

QVector<FleetTarget> FleetTargets(const catalogue::DataTree& tree) {
    QVector<FleetTarget> targets;
    QSet<QString> seen;
    bool inList = false;
    // The flag set at a root applies to the nodes visited after it, so this relies on a root being
    // visited before its descendants and before the next root.
    tree.forEach([&](const TreeNode& node) {
        if (node.level() == 0) {
            inList = node.caption.startsWith(kListRootPrefix);
            return true;
        }
        // Groups, entries with the removed-configuration connection and IDs already seen are
        // passed over. The first node with an ID supplies the caption and connection.
        if (!inList || !node.record || node.record->isGroup() ||
            node.record->CONNECT == QString::fromUtf8(catalogue::kRemovedConfigConnect) ||
            seen.contains(node.record->DBID))
            return true;
        seen.insert(node.record->DBID);
        targets.push_back({node.caption, node.record->DBID, node.record->CONNECT});
        return true;
    });
    return targets;
}

QString FleetNameTag(const QString& id) {
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z-]{1,64}$"));
    if (plain.match(id).hasMatch())
        return id;
    // The first 16 hex digits of the SHA-1 give a short tag of fixed length that holds no
    // character unfit for a file name. The same ID gives the same tag on each run.
    return QString::fromLatin1(
        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

FleetBackup::FleetBackup(FleetOptions options, QVector<FleetTarget> targets, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
    , targets_(std::move(targets))
    , kind_(CatalogueKind(options_.mode)) {}

FleetBackup::~FleetBackup() {
    // Set before waiting, so that a running check can stop early. The wait is required because the
    // worker reads cancel_ through this object.
    cancel_ = true;
    if (verifier_) {
        verifier_->wait();
        delete verifier_;
    }
    delete run_;
}

void FleetBackup::start() {
    if (running_)
        return;
    running_ = true;
    // Clears an earlier cancel, so a cancel() made before start() has no effect, while one made
    // right after it is seen by the queued next().
    cancel_ = false;
    index_ = -1;
    items_.clear();
    QMetaObject::invokeMethod(this, &FleetBackup::next, Qt::QueuedConnection);
}

void FleetBackup::cancel() {
    cancel_ = true;
    // The run may already have ended, since the object is kept until the next item starts or this
    // one is destroyed.
    if (run_)
        run_->cancel();
}

void FleetBackup::next() {
    ++index_;
    // Remaining targets go straight into items_ without start or finish signals. With five targets
    // and a cancel during index 1, this adds 2, 3 and 4 and leaves index_ at 5, which leads into
    // the summary below.
    if (cancel_) {
        for (; index_ < targets_.size(); ++index_) {
            FleetItem item;
            item.target = targets_[index_];
            item.status = FleetStatus::Cancelled;
            item.reason = QStringLiteral("не выполнено: работа прервана");
            items_ << item;
        }
    }
    if (index_ >= targets_.size()) {
        int saved = 0, failed = 0, skipped = 0;
        // The conditional picks the counter to raise; cancelled items count as not saved.
        for (const FleetItem& i : items_)
            (i.status == FleetStatus::Saved     ? saved
             : i.status == FleetStatus::Skipped ? skipped
                                                : failed)++;
        diag::WriteLog(kSource, kSource,
                       QStringLiteral("%1: сохранено %2, не сохранено %3, пропущено %4")
                           .arg(QDir::cleanPath(options_.dest))
                           .arg(saved)
                           .arg(failed)
                           .arg(skipped));
        // Cleared before the signal, so a slot connected to it may call start() again.
        running_ = false;
        emit finished();
        return;
    }
    const FleetTarget& target = targets_[index_];
    emit itemStarted(index_, int(targets_.size()), target.caption);
    current_ = FleetItem{};
    current_.target = target;
    // A refused item has already been ended and the next step queued, so nothing more may be done
    // here.
    if (refuse(target))
        return;
    startItem(target);
}

// Besides refusing, this prepares the run: when it returns false, request_ holds the parameters
// that startItem completes. When it returns true, the item has been ended.
bool FleetBackup::refuse(const FleetTarget& target) {
    const bool zip = options_.mode == ServiceMode::Zip;
    const auto skip = [&](const QString& reason) {
        current_.status = FleetStatus::Skipped;
        current_.reason = reason;
        endItem(current_);
        return true;
    };
    const auto fail = [&](const QString& reason) {
        current_.status = FleetStatus::Failed;
        current_.reason = reason;
        endItem(current_);
        return true;
    };
    if (zip && !catalogue::IsFileConnection(target.connect))
        return skip(QStringLiteral("не файловая база, сохранение в ZIP недоступно"));
    const params::InfobaseParams stored =
        params::ReadInfobaseParams(target.id, options_.generation, nullptr, false);
    // A batch run has nobody to ask for a name and password. ZIP is exempt, and so it is from the
    // stored password check below.
    if (!zip && stored.value(params::PCheckRequire) == QLatin1String("true"))
        return skip(QStringLiteral("в параметрах базы указано всегда запрашивать имя и пароль"));
    const QString storedPrefix = stored.value(params::PBackupPrefix).trimmed();
    if (!plainPrefix(storedPrefix))
        return fail(QStringLiteral("префикс имени файла «%1» недопустим").arg(storedPrefix));

    const ServiceSource source{target.caption, target.connect, target.id};
    const Dispatch d = zip ? PrepareZip(source, options_.generation, options_.dest)
                           : PrepareDump(options_.mode, source, options_.generation, options_.dest);
    if (!d.ok())
        return fail(d.message);
    request_ = RequestFromParams(d.params);
    // A stored password that is not blank but arrives empty in the request could not be opened.
    // Failing here avoids a run with the wrong credentials.
    if (!zip && !settings::IsBlank(stored.value(params::PUserPassword)) &&
        request_.password.isEmpty())
        return fail(QStringLiteral("сохранённый пароль базы не открывается на этом компьютере"));
    return false;
}

void FleetBackup::startItem(const FleetTarget& target) {
    request_.id = target.id;
    request_.caption = target.caption;
    request_.folderText = options_.dest;
    // Many infobases share one folder: the ID in the name keeps their archives apart.
    QString prefix = request_.prefix;
    // With the ID "ab-1", the prefix "work" becomes "work_ab-1_", "work-" becomes "work-ab-1_",
    // and an empty one becomes "_ab-1_".
    if (!prefix.endsWith('_') && !prefix.endsWith('-'))
        prefix += '_';
    request_.prefix = prefix + FleetNameTag(target.id) + '_';
    // Recorded here, after the check.
    request_.record = false;

    // The previous run can be deleted here because next() is always queued, so this is not reached
    // from inside that run's own finished signal.
    delete run_;
    run_ = new ServiceRun(request_, this);
    connect(run_, &ServiceRun::progress, this, &FleetBackup::progress);
    connect(run_, &ServiceRun::finished, this, &FleetBackup::runEnded);
    run_->start();
}

void FleetBackup::runEnded(const RunOutcome& outcome) {
    entry_ = EntryOfRun(request_, outcome);
    current_.file = outcome.output;
    // Failed and cancelled runs also go through complete(), so they reach the catalogue too.
    if (!outcome.ok) {
        current_.status = outcome.cancelled ? FleetStatus::Cancelled : FleetStatus::Failed;
        current_.reason = entry_.reason;
        complete(entry_);
        return;
    }
    // Provisional when a check follows: verifyEnded may still turn it into a failure or a
    // cancellation.
    current_.status = FleetStatus::Saved;
    current_.size = entry_.size;
    if (!options_.verify || options_.mode != ServiceMode::Zip) {
        complete(entry_);
        return;
    }
    emit checking(outcome.output);
    // Shared by the worker, which writes it, and the finished handler, which reads it, so it lives
    // as long as either needs it.
    auto result = std::make_shared<ZipCheck>();
    const QString archive = outcome.output;
    const bool hasCrc = entry_.hasCrc;
    const quint32 crc = entry_.crc;
    // The worker uses its own copies of the archive name and checksum; the one member it touches
    // is the atomic cancel_. Without a recorded checksum it passes null.
    verifier_ = QThread::create([this, result, archive, hasCrc, crc] {
        *result = verifyZip(archive, cancel_, hasCrc ? &crc : nullptr);
    });
    // With this object as context, the handler runs in its thread and not in the worker. The
    // pointer is cleared there so that the destructor does not delete a thread already handed to
    // deleteLater().
    connect(verifier_, &QThread::finished, this, [this, result] {
        verifier_->deleteLater();
        verifier_ = nullptr;
        verifyEnded(int(result->status), result->error);
    });
    verifier_->start();
}

void FleetBackup::verifyEnded(int status, const QString& error) {
    switch (ZipCheck::Status(status)) {
    case ZipCheck::Good:
        entry_.verified = true;
        break;
    case ZipCheck::Cancelled:
        // Unchecked, so not counted; the file stays where it is.
        entry_.outcome = ArchiveOutcome::Cancelled;
        entry_.reason = QStringLiteral("проверка архива прервана");
        current_.status = FleetStatus::Cancelled;
        current_.reason = entry_.reason;
        break;
    case ZipCheck::Damaged: {
        const QString from = current_.file;
        const QString to = damagedPlace(options_.dest, QFileInfo(from).fileName());
        entry_.outcome = ArchiveOutcome::Damaged;
        entry_.reason = QStringLiteral("архив не прошёл проверку: ") + error;
        // If the move fails, both names keep pointing to the old place and the entry is still
        // marked damaged. After a move, the catalogue gets a path relative to its folder while the
        // item gets the full one.
        if (QFile::rename(from, to)) {
            entry_.file = QString::fromUtf8(kDamagedFolder) + '/' + QFileInfo(to).fileName();
            current_.file = to;
        }
        current_.status = FleetStatus::Failed;
        current_.reason = entry_.reason + QStringLiteral("; архив отложен: ") + current_.file;
        // Logged here because endItem writes a line for a failure only when the item has no file.
        diag::WriteLog(RunEvent(options_.mode), kSource,
                       headOf(current_.target) + QStringLiteral(": ") + current_.reason);
        break;
    }
    }
    current_.verified = entry_.verified;
    complete(entry_);
}

void FleetBackup::complete(CatalogueEntry entry) {
    // A test leaves no archive: nothing to record or rotate.
    if (entry.kind.isEmpty()) {
        endItem(current_);
        return;
    }
    RecordInCatalogue(options_.dest, entry, &current_.notes);
    // Rotation is asked for only after a good entry has been recorded, so a failed or cancelled
    // run never leads to older archives being deleted here. A keep of 0 turns it off.
    if (entry.good() && options_.keep > 0) {
        const RotationResult rotated =
            RotateArchives(options_.dest, entry.id, entry.kind, options_.keep, &current_.notes);
        current_.removed = rotated.removed;
        current_.notes << rotated.problems;
        for (const QString& file : rotated.removed)
            diag::WriteLog(kSource, kSource,
                           headOf(current_.target) + QStringLiteral(": удалён старый архив ") +
                               file);
    }
    endItem(current_);
}

void FleetBackup::endItem(FleetItem item) {
    // An empty file name on a failed item marks a refusal, as runEnded sets the name from the
    // outcome of a run.
    if (item.status == FleetStatus::Skipped ||
        (item.status == FleetStatus::Failed && item.file.isEmpty()))
        // Refused before any run: the window would have shown a message; the log keeps it.
        diag::WriteLog(RunEvent(options_.mode), kSource,
                       headOf(item.target) + QStringLiteral(": ") +
                           (item.status == FleetStatus::Skipped
                                ? QStringLiteral("пропущена, ")
                                : QStringLiteral("не сохранена, ")) +
                           item.reason);
    items_ << item;
    emit itemFinished(index_, item);
    // Queued rather than called, so a long row of refused targets does not nest calls ever deeper,
    // and index_ still belongs to this item while the slots run.
    QMetaObject::invokeMethod(this, &FleetBackup::next, Qt::QueuedConnection);
}

} // namespace velmora::backup

#pragma once

#include "core/backup/BackupCatalogue.h"
#include "core/backup/ServiceDispatch.h"
#include "core/backup/ServiceRun.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

class QThread;

namespace velmora::catalogue {
class DataTree;
}

namespace velmora::backup {

// One infobase of a tree that a fleet backup may save.
struct FleetTarget {
    QString caption;
    QString id;
    QString connect;
};

// The infobases of a generation's tree below its list root, each once (a favorite is the same
// infobase as its entry in the list), in tree order.
QVector<FleetTarget> FleetTargets(const catalogue::DataTree& tree);

struct FleetOptions {
    ServiceMode mode = ServiceMode::Zip; // Zip, Dump, SaveConfig or Test (never recorded)
    int generation = 83;
    QString dest; // every archive goes here, and the catalogue with them
    int keep = 0; // > 0: keep that many good archives per infobase and kind
    bool verify = false;
};

enum class FleetStatus { Saved, Failed, Skipped, Cancelled };

// What became of one infobase.
struct FleetItem {
    FleetTarget target;
    FleetStatus status = FleetStatus::Failed;
    QString reason; // Failed, Skipped, Cancelled: why, in Russian
    QString file;   // the archive's full name (for a damaged one, where it was put)
    qint64 size = -1;
    bool verified = false;
    QStringList removed; // older archives that rotation deleted
    QStringList notes;   // what the catalogue and rotation had to say
};

// The name part that keeps the archives of many infobases in one folder apart: the infobase's ID
// when it is a plain name, else a digest of it.
QString FleetNameTag(const QString& id);

// Saves or unloads the targets one after another into one folder, going on after a failure:
// each run is the window's own (the same checks, files and event-log lines), then, as asked,
// the archive is read back, recorded in the folder's catalogue and the older archives of that
// infobase rotated. Runs on the event loop; a ZIP save and its check run in worker threads.
class FleetBackup : public QObject {
    Q_OBJECT
public:
    FleetBackup(FleetOptions options, QVector<FleetTarget> targets, QObject* parent = nullptr);
    ~FleetBackup() override;

    void start();
    // Stops after the current infobase: a ZIP save or check is cancelled (its file goes), a
    // platform run is waited for, never killed. The rest are reported as cancelled.
    void cancel();
    bool running() const { return running_; }
    const QVector<FleetItem>& items() const { return items_; }
    int count() const { return int(targets_.size()); }

signals:
    void itemStarted(int index, int count, const QString& caption);
    // Bytes of the current database file read (ZIP save), or of the archive checked.
    void progress(qint64 done, qint64 total);
    // The archive is written and is now read back (--verify).
    void checking(const QString& archive);
    void itemFinished(int index, const velmora::backup::FleetItem& item);
    void finished();

private:
    void next();
    void startItem(const FleetTarget& target);
    void runEnded(const RunOutcome& outcome);
    void verifyEnded(int status, const QString& error);
    void complete(CatalogueEntry entry);
    void endItem(FleetItem item);
    // Refusals before any run: whether the item was handled (skipped or failed).
    bool refuse(const FleetTarget& target);

    FleetOptions options_;
    QVector<FleetTarget> targets_;
    QVector<FleetItem> items_;
    int index_ = -1;
    bool running_ = false;
    std::atomic<bool> cancel_{false};
    ServiceRun* run_ = nullptr;
    QThread* verifier_ = nullptr;
    FleetItem current_;
    RunRequest request_;
    CatalogueEntry entry_;
    QString kind_;
};

} // namespace velmora::backup

#pragma once

#include "core/backup/RunFiles.h"
#include "core/backup/RunOutcome.h"
#include "core/backup/ServiceDispatch.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace velmora::platform {
class BatchProcess;
}

namespace velmora::backup {

// What one run needs: the runner list's values and what the user confirmed.
struct RunRequest {
    ServiceMode mode = ServiceMode::Test;
    QString prefix;     // as it is
    QString code;       // v8Version as text, as it is
    QString ibPath;     // folder of a file infobase
    QString ibConnect;  // connection string (not for ZIP)
    QString id;         // infobase ID (not for ZIP)
    QString folderText; // the target folder as typed
    QString login;
    QString password; // clear text; reaches only the platform's arguments
    QString caption;  // the infobase's name (IBName), for the backup catalogue
    // Whether the end of a save or unload is recorded in the target folder's backup catalogue;
    // a caller that checks the archive first records it itself.
    bool record = true;
};

// The request of a runner list: the window-wide values and the initial folder and credentials.
// A blank user name is filled with the last user of the infobase.
RunRequest RequestFromParams(const RunnerParams& params);

// Carries out one service operation without blocking the event loop: the ZIP save in a worker
// thread with real progress and cancel, the platform runs as a waited-for process. Writes the
// event-log lines of the operation (source "FormSave"); the password is never logged.
class ServiceRun : public QObject {
    Q_OBJECT
public:
    explicit ServiceRun(RunRequest request, QObject* parent = nullptr);
    // A save still running is cancelled and waited for (its temporary file goes). A platform
    // run still going is never cut off: it is left to finish on its own, its files stay in its
    // working folder, and the event log says so.
    ~ServiceRun() override;

    // Starts the operation with the time stamp of now; waiting(), then finished() follow.
    void start();
    // Asks a running ZIP save to stop; a platform run cannot be cancelled.
    void cancel();
    bool running() const { return running_; }
    // The files of the run: once it has finished, the names they really took.
    const RunFiles& files() const { return files_; }

signals:
    // The operation has begun writing output (its full name).
    void waiting(const QString& output);
    // Bytes of the database file read so far (ZIP only).
    void progress(qint64 done, qint64 total);
    void finished(const velmora::backup::RunOutcome& outcome);

private:
    void startZip();
    void startBatch();
    void finish(const RunOutcome& outcome);
    // After the platform has ended: the outcome, with the files moved to their final names.
    RunOutcome settleBatch(bool started, int exitCode, bool normalExit);
    void finishLater(const RunOutcome& outcome);
    // Why the target folder cannot take the files; empty when it can.
    QString folderProblem() const;

    RunRequest request_;
    RunFiles files_;
    QDateTime started_;
    bool running_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<int> lastPermille_{-1};
    QThread* worker_ = nullptr;
    platform::BatchProcess* process_ = nullptr;
    // The folder only this user can write to, inside the target folder, where the platform
    // writes; and the names the files have there.
    QString workFolder_;
    RunFiles workFiles_;
};

} // namespace velmora::backup

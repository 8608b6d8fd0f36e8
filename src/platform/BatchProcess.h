#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QSocketNotifier;
class QTimer;
class QWinEventNotifier;

namespace velmora::platform {

// Runs a program with an argument list (never through a shell) and tells when it has ended,
// without blocking the caller's event loop. The program has no standard streams of use (they go
// to /dev/null on Linux; on Windows it gets no console) and it runs in a process group of its
// own, so a signal meant for Velmora (Ctrl+C on a terminal) does not reach it.
//
// The program is never killed: a platform cut off mid-way through a repair or an unload leaves
// a damaged infobase or file and no outcome. An object destroyed while the program still runs
// lets it finish on its own (see detach()).
class BatchProcess : public QObject {
    Q_OBJECT
public:
    explicit BatchProcess(QObject* parent = nullptr);
    ~BatchProcess() override;

    // Starts the program; ended() follows, also when it could not be started. parameterText: the
    // text the arguments were split from, when they came from one (the platform's command line);
    // Windows hands it to the program exactly as it stands, Linux passes the arguments.
    void start(const QString& program, const QStringList& arguments,
               const QString& parameterText = QString());
    bool running() const { return pid_ > 0; }
    // After ended(): the exit code, and whether the program ended by itself (not by a signal on
    // Linux, not by a crash's status code on Windows).
    int exitCode() const { return exitCode_; }
    bool exitedNormally() const { return normalExit_; }
    // Stops watching a running program and lets it finish on its own; it is reaped in the
    // background, ended() is not emitted. Nothing happens when nothing runs.
    void detach();

signals:
    // started: whether the program ran at all; error: the system's reason when it did not.
    void ended(bool started, const QString& error);

private:
    void collect();
    void stopWatching();

    pid_t pid_ = 0;
#ifdef Q_OS_WIN
    void* handle_ = nullptr; // the process, signalled when it ends
    QWinEventNotifier* waiter_ = nullptr;
#else
    int pidFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* poll_ = nullptr;
#endif
    int exitCode_ = -1;
    bool normalExit_ = false;
};

} // namespace velmora::platform

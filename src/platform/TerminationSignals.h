#pragma once

#include <QObject>

class QSocketNotifier;

namespace velmora::platform {

// Turns requests to end the program into a Qt signal delivered on the event loop, so that the
// program can close in order instead of dying. Everything but the hand-over runs on the thread
// the object lives on. One object at a time; the default handling returns when it is destroyed.
// - Linux: SIGTERM and SIGINT (and SIGHUP when asked). The signal handler only writes to a pipe.
// - Windows: the console's Ctrl+C (reported as SIGINT), Ctrl+Break (SIGBREAK), and the closing of
//   the console, log-off and shut-down (SIGTERM; delivered whatever hangUp says, since the system
//   ends the process after them anyway). The system calls the handler on a thread of its own,
//   which queues the signal to this object; after a closing event it waits a few seconds for the
//   program to finish closing before the system ends the process.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr, bool hangUp = false);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
#ifdef Q_OS_WIN
    bool installed_ = false;
#else
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
#endif
    bool hangUp_ = false;
};

} // namespace velmora::platform

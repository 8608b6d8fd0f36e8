#pragma once

#include <QObject>

class QSocketNotifier;

namespace velmora::platform {

// Turns SIGTERM and SIGINT (and SIGHUP when asked) into a Qt signal delivered on the event loop,
// so that the program can close in order instead of dying. The signal handler only writes to a
// pipe; everything else runs on the main thread. One object at a time; the default handling
// returns when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr, bool hangUp = false);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
    bool hangUp_ = false;
};

} // namespace velmora::platform

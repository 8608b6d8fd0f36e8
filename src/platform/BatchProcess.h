#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace velmora::platform {

// Runs a program with an argument list (never through a shell) and tells when it has ended,
// without blocking the caller's event loop. The program's standard streams go to /dev/null; its
// exit code is not looked at. A program still running when the object is destroyed is killed.
class BatchProcess : public QObject {
    Q_OBJECT
public:
    explicit BatchProcess(QObject* parent = nullptr);
    ~BatchProcess() override;

    // Starts the program; ended() follows, also when it could not be started.
    void start(const QString& program, const QStringList& arguments);
    bool running() const;

signals:
    // started: whether the program ran at all; error: the system's reason when it did not.
    void ended(bool started, const QString& error);

private:
    QProcess* process_ = nullptr;
    bool reported_ = false;
};

} // namespace velmora::platform

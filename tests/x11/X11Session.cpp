#include "X11Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QThread>

namespace velmora::test {

X11Session::~X11Session() {
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000)) {
            (*it)->kill();
            (*it)->waitForFinished(3000);
        }
    }
}

bool X11Session::start(const QString& program, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty())
        return false;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted(5000))
        return false;
    QThread::msleep(300);
    if (process->state() != QProcess::Running)
        return false;
    processes_.push_back(std::move(process));
    return true;
}

bool X11Session::startTray() {
    if (!start("openbox", {"--sm-disable"}))
        return false;
    if (!start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                          "120", "--height", "24", "--SetDockType", "true"}))
        return false;
    return waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5000);
}

bool X11Session::xdotool(const QStringList& arguments) {
    QProcess p;
    p.start("xdotool", arguments);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool X11Session::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

} // namespace velmora::test

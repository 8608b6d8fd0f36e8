#include "platform/BatchProcess.h"

#include "platform/windows/ProcessStart.h"

#include <QWinEventNotifier>

namespace velmora::platform {

namespace {

// Status codes of the error class (0xC0000000 and above: an access violation, a stack overflow,
// a process ended from outside) are what Windows leaves as the exit code of a program that did
// not end by itself.
bool endedByItself(DWORD code) {
    return code < 0xC0000000u;
}

} // namespace

BatchProcess::BatchProcess(QObject* parent)
    : QObject(parent) {}

BatchProcess::~BatchProcess() {
    detach();
}

void BatchProcess::start(const QString& program, const QStringList& arguments,
                         const QString& parameterText) {
    if (running())
        return;
    exitCode_ = -1;
    normalExit_ = false;

    // No console (a console program's streams lead nowhere) and a process group of its own, so a
    // Ctrl+C or Ctrl+Break meant for Velmora's console does not reach it.
    DWORD id = 0;
    QString error;
    const HANDLE process =
        windows::startProcess(program, arguments, parameterText, QString(),
                              CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP, &id, &error);
    if (!process) {
        // ended() always follows start() from the event loop.
        QMetaObject::invokeMethod(
            this, [this, error] { emit ended(false, error); }, Qt::QueuedConnection);
        return;
    }
    pid_ = pid_t(id);
    handle_ = process;
    waiter_ = new QWinEventNotifier(process, this);
    connect(waiter_, &QWinEventNotifier::activated, this, &BatchProcess::collect);
}

void BatchProcess::collect() {
    if (pid_ <= 0)
        return;
    const HANDLE process = static_cast<HANDLE>(handle_);
    if (::WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
        return; // still running
    DWORD code = 0;
    const bool known = ::GetExitCodeProcess(process, &code);
    stopWatching();
    pid_ = 0;
    if (known && endedByItself(code)) {
        normalExit_ = true;
        exitCode_ = int(code);
    }
    emit ended(true, QString());
}

void BatchProcess::stopWatching() {
    delete waiter_;
    waiter_ = nullptr;
    if (handle_) {
        ::CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
}

// A Windows process needs no reaping: closing the handle lets it run on unwatched.
void BatchProcess::detach() {
    if (pid_ <= 0)
        return;
    stopWatching();
    pid_ = 0;
}

} // namespace velmora::platform

#include "platform/TerminationSignals.h"

#include <QMetaObject>

#include <csignal>
#include <mutex>

#include <windows.h>

namespace velmora::platform {

namespace {

// After a closing event the system ends the process as soon as the handler returns (and by itself
// after about five seconds): the handler gives the main thread this long to close in order. The
// process ending meanwhile ends the wait with it.
constexpr DWORD kClosingGraceMs = 4500;

// The object that receives the requests; the mutex keeps it alive while a handler thread queues
// to it.
std::mutex receiverMutex;
TerminationSignals* receiver = nullptr;

int signalOf(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    default: // CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT
        return SIGTERM;
    }
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    const int number = signalOf(event);
    {
        const std::lock_guard<std::mutex> lock(receiverMutex);
        if (!receiver)
            return FALSE; // the next handler, finally the system's: the process ends
        TerminationSignals* target = receiver;
        QMetaObject::invokeMethod(
            target, [target, number] { emit target->terminationRequested(number); },
            Qt::QueuedConnection);
    }
    if (number != SIGTERM)
        return TRUE; // the program goes on and closes in its own time
    Sleep(kClosingGraceMs);
    return TRUE;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent, bool hangUp)
    : QObject(parent)
    , hangUp_(hangUp) {
    {
        const std::lock_guard<std::mutex> lock(receiverMutex);
        receiver = this;
    }
    installed_ = SetConsoleCtrlHandler(onConsoleEvent, TRUE) != FALSE;
}

TerminationSignals::~TerminationSignals() {
    if (installed_)
        SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    const std::lock_guard<std::mutex> lock(receiverMutex);
    if (receiver == this)
        receiver = nullptr;
}

} // namespace velmora::platform

/*
 * Turns termination signals into a Qt signal emitted from the event loop. The handler writes the
 * signal number as one byte into a socket pair, and a notifier at the other end wakes readSignal.
 * The pair is shared by the whole process, so only one object may exist at a time.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

int pipeFds[2] = {-1, -1};

// Limited to write, which is allowed in a signal handler; errno is restored for the interrupted
// code. The socket does not block, so a full buffer loses the byte instead of hanging.
void onSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[0], &byte, 1);
    errno = saved;
}

void setHandler(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent, bool hangUp)
    : QObject(parent)
    , hangUp_(hangUp) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeFds) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    setHandler(SIGTERM, onSignal);
    setHandler(SIGINT, onSignal);
    if (hangUp_)
        setHandler(SIGHUP, onSignal);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    // Default handling returns before the sockets close, otherwise a late signal would write to a
    // closed descriptor.
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    if (hangUp_)
        setHandler(SIGHUP, SIG_DFL);
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void TerminationSignals::readSignal() {
    unsigned char byte = 0;
    while (::read(pipeFds[1], &byte, 1) == 1)
        emit terminationRequested(byte);
}

} // namespace velmora::platform

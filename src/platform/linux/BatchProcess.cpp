/*
 * Starts a program cut off from Velmora's standard streams and reports its end through ended().
 * start() builds the argument vector, spawns the child and sets up a watcher on the event loop, a
 * pidfd notifier or else a timer; both lead to collect(), which reaps the child and stores the
 * exit result before emitting the signal. pid_ is above zero while a child is held. Destruction
 * does not kill the program: detach() passes the reaping to a background thread.
 */
#include "platform/BatchProcess.h"

#include "platform/FileAccess.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace velmora::platform {

namespace {

// A descriptor that becomes readable when the process ends; -1 where the kernel has none.
int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
        return int(fd);
    }
#endif
    return -1;
}

} // namespace

BatchProcess::BatchProcess(QObject* parent)
    : QObject(parent) {}

BatchProcess::~BatchProcess() {
    detach();
}

// A Linux program receives its arguments one by one; the text they came from plays no part.
void BatchProcess::start(const QString& program, const QStringList& arguments,
                         const QString& /*parameterText*/) {
    if (running())
        return;
    exitCode_ = -1;
    normalExit_ = false;

    std::vector<QByteArray> native;
    native.push_back(QFile::encodeName(program));
    for (const QString& a : arguments)
        native.push_back(QFile::encodeName(a));
    // These pointers refer into native's byte arrays, so native must be complete before this loop
    // and stay alive until the spawn call returns.
    std::vector<char*> argv;
    for (QByteArray& a : native)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own; the signals Velmora handles or ignores act normally in the program.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT})
        sigaddset(&defaults, number);
    sigset_t none;
    sigemptyset(&none);
    // Group 0 makes the child the leader of a new group, so a Ctrl+C in the terminal, sent to the
    // foreground group, does not reach it.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // A bare name such as tool is searched for in PATH; one with a slash, such as ./tool, is taken
    // as a path.
    const bool path = !program.contains(QLatin1Char('/'));
    const int rc = path ? posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ)
                        : posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        const QString error = program.isEmpty() ? systemErrorText(ENOENT) : systemErrorText(rc);
        // ended() always follows start() from the event loop.
        QMetaObject::invokeMethod(
            this, [this, error] { emit ended(false, error); }, Qt::QueuedConnection);
        return;
    }
    pid_ = pid;
    pidFd_ = openPidFd(pid);
    if (pidFd_ >= 0) {
        notifier_ = new QSocketNotifier(pidFd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &BatchProcess::collect);
    } else {
        poll_ = new QTimer(this);
        connect(poll_, &QTimer::timeout, this, &BatchProcess::collect);
        poll_->start(100);
    }
}

void BatchProcess::collect() {
    if (pid_ <= 0)
        return;
    int status = 0;
    pid_t got = 0;
    do {
        // WNOHANG keeps the event loop from blocking: 0 means the child still runs, and the
        // watcher will call again.
        got = ::waitpid(pid_, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0)
        return; // still running
    stopWatching();
    pid_ = 0;
    // A child killed by a signal keeps the -1 and false set by start(), yet still reports
    // ended(true).
    if (got > 0 && WIFEXITED(status)) {
        normalExit_ = true;
        exitCode_ = WEXITSTATUS(status);
    }
    emit ended(true, QString());
}

void BatchProcess::stopWatching() {
    // The notifier must go before its descriptor is closed, or the event loop would still watch a
    // closed number.
    delete notifier_;
    notifier_ = nullptr;
    delete poll_;
    poll_ = nullptr;
    if (pidFd_ >= 0) {
        ::close(pidFd_);
        pidFd_ = -1;
    }
}

void BatchProcess::detach() {
    if (pid_ <= 0)
        return;
    stopWatching();
    // The thread gets a copy of the pid, as the object may be gone before the program ends.
    const pid_t pid = pid_;
    pid_ = 0;
    // Reaped when it ends, so no finished program lingers as a zombie while Velmora runs on.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace velmora::platform

/*
 * Forks, lets the child do the work under the limit, and brings its text back through a pipe and
 * its result as the exit code.
 */
#include "FileSizeLimit.h"

#include <QByteArray>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

ChildAnswer runWithFileSizeLimit(long long limitBytes, const std::function<int(QString*)>& work) {
    ChildAnswer answer;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return answer;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{rlim_t(limitBytes), rlim_t(limitBytes)};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        QString text;
        const int code = work(&text);
        const QByteArray bytes = text.toUtf8();
        // _exit() below skips the exit handlers and static destructors that the child copied from
        // the test process.
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], bytes.constData(), bytes.size());
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    // Reading comes before waitpid(): a child with more text than the pipe holds would otherwise
    // block forever. End of file arrives once no write end is open, hence the close above.
    QByteArray bytes;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    answer.text = QString::fromUtf8(bytes);
    answer.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

} // namespace velmora::test

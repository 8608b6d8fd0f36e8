/*
 * Opens Unix stream sockets that stay silent, to occupy a server's connections.
 * openIdleConnections() repeats connectIdle() until it has enough, and closeAll() and peerClosed()
 * work on the descriptors it returns.
 */
#include "support/IdleClients.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora::test {

int newClient() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

bool connectClient(int fd, const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // At most one byte less than the array is copied, so the zeroed structure keeps its
    // terminating zero.
    std::memcpy(address.sun_path, native.constData(),
                std::min<size_t>(native.size(), sizeof(address.sun_path) - 1));
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

int connectIdle(const QString& path) {
    const int fd = newClient();
    // Covers two results: -1 when no socket could be made, or the connected descriptor.
    if (fd < 0 || connectClient(fd, path))
        return fd;
    ::close(fd);
    return -1;
}

std::vector<int> openIdleConnections(const QString& path, int count, int timeoutMs,
                                     const std::function<void()>& pause) {
    std::vector<int> fds;
    QDeadlineTimer quiet(timeoutMs);
    while (int(fds.size()) < count && !quiet.hasExpired()) {
        const int fd = connectIdle(path);
        if (fd >= 0) {
            fds.push_back(fd);
            // Each success restarts the clock, so timeoutMs bounds the time without progress and
            // not the whole call.
            quiet.setRemainingTime(timeoutMs);
            continue;
        }
        // The backlog is full or the socket is gone: let the server work.
        if (pause)
            pause();
        else
            QThread::msleep(5);
    }
    return fds;
}

void closeAll(std::vector<int>& fds) {
    for (int fd : fds)
        ::close(fd);
    fds.clear();
}

bool peerClosed(int fd) {
    char byte;
    // Peeking leaves a waiting byte in place. 0 means end of file; EAGAIN means open with nothing
    // to read; other errors count as closed.
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace velmora::test

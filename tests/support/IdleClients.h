#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace velmora::test {

// Raw clients of a local socket that connect and then never send anything, as a careless or
// hostile program would. Each is a plain non-blocking descriptor; the caller closes them.

// A client descriptor not yet connected (-1 when none can be made), and its connection.
int newClient();
bool connectClient(int fd, const QString& path);

// One connection, or -1 when the socket does not take it now (full backlog, no socket).
int connectIdle(const QString& path);

// Up to count connections; gives up on the rest when the socket takes none for timeoutMs.
// pause runs while the socket takes none (a short sleep when not given; a test that serves the
// socket in its own thread passes its event processing).
std::vector<int> openIdleConnections(const QString& path, int count, int timeoutMs = 10000,
                                     const std::function<void()>& pause = {});

// Closes every descriptor and empties the list.
void closeAll(std::vector<int>& fds);

// True when the peer has closed the connection (end of file, or a reset).
bool peerClosed(int fd);

} // namespace velmora::test

#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QLocalSocket;

namespace velmora::platform {

// One running instance per user session, marked by a local socket in the user's runtime folder
// and, on Windows, also by a named mutex of the same name, which tells a later instance that a
// first one runs even before the first listens (or when it cannot).
//
// The first instance listens on the socket; a later one connects, sends "activate", waits a
// moment for the answer "ok" and ends, and the first instance answers by bringing its window
// forward. A socket file left by an instance that was killed refuses connections and is replaced.
// Anything else found under the socket's name (a file, a folder, a link) belongs to somebody else:
// it is never removed, and the socket goes to the private folder instead.
//
// The socket is bound at its final path with no access options: QLocalServer's access options
// bind in a temporary folder and rename over the path, which silently takes the socket away from
// a live instance. The runtime folder (mode 0700) is what keeps other users out.
//
// Serving stays cheap whatever connects: a client that has not sent its request within a few
// seconds is dropped, at most a few clients are held at once (the oldest is dropped for a new
// one), and a server that stopped listening (Qt closes it when accepting fails, for example when
// the process has run out of descriptors) listens again.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,       // this process holds the socket
        Second,      // a live first instance was told to come forward; this process should end
        Unavailable, // no socket could be had; run as the first instance without the guard
    };

    struct Limits {
        int maxClients = 16;         // clients held at once
        int requestTimeoutMs = 3000; // time a client has to send its request
        int watchIntervalMs = 1000;  // how often a stopped server is noticed
    };

    explicit SingleInstance(const QString& name = QStringLiteral("Proj"),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Set before start(); tests make them small.
    void setLimits(const Limits& limits) { limits_ = limits; }

    Role start();
    QString socketPath() const { return path_; }
    bool isListening() const { return server_.isListening(); }
    int clientCount() const { return int(clients_.size()); }

signals:
    // A later instance asked this one to show its window.
    void activationRequested();

private:
    enum class Answer {
        Activated, // the first instance confirmed the request
        Reached,   // somebody listens but did not confirm
        Stale,     // nobody listens
    };
    Answer tellFirstInstance();
    bool listenAgain();
    void acceptConnections();
    void serve(QLocalSocket* socket);
    void readRequest(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    QString name_;
    QString path_;
    Limits limits_;
    QLocalServer server_;
    QTimer watch_;
    QList<QPointer<QLocalSocket>> clients_; // oldest first
#ifdef Q_OS_WIN
    void* mutex_ = nullptr; // the named mutex's handle, held while the object lives
#endif
};

} // namespace velmora::platform

#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace velmora::platform {

// One running instance per user session, marked by a local socket in the user's runtime folder.
//
// The first instance listens on the socket; a later one connects, sends "activate" and ends, and
// the first instance answers by bringing its window forward. A socket file left by an instance
// that was killed refuses connections and is replaced.
//
// The socket is bound at its final path with no access options: QLocalServer's access options
// bind in a temporary folder and rename over the path, which silently takes the socket away from
// a live instance. The runtime folder (mode 0700) is what keeps other users out.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,       // this process holds the socket
        Second,      // a live first instance was told to come forward; this process should end
        Unavailable, // no socket could be had; run as the first instance without the guard
    };

    explicit SingleInstance(const QString& name = QStringLiteral("Proj"),
                            QObject* parent = nullptr);

    Role start();
    QString socketPath() const { return path_; }

signals:
    // A later instance asked this one to show its window.
    void activationRequested();

private:
    bool tellFirstInstance();
    void acceptConnections();

    QString name_;
    QString path_;
    QLocalServer server_;
};

} // namespace velmora::platform

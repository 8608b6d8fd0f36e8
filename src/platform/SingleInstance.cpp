#include "SingleInstance.h"

#include "RuntimeFolder.h"

#include <QLocalSocket>

namespace velmora::platform {

namespace {
constexpr int kConnectTimeoutMs = 2000;
const QByteArray kActivate = "activate\n";
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , name_(name) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::Role SingleInstance::start() {
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return Role::Unavailable;
    path_ = folder + '/' + name_;
    server_.setSocketOptions(QLocalServer::NoOptions);
    if (server_.listen(path_))
        return Role::First;
    if (server_.serverError() != QAbstractSocket::AddressInUseError)
        return Role::Unavailable;
    if (tellFirstInstance())
        return Role::Second;
    // Nobody answers on the path: the socket of an instance that did not end in order.
    QLocalServer::removeServer(path_);
    return server_.listen(path_) ? Role::First : Role::Unavailable;
}

bool SingleInstance::tellFirstInstance() {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto readRequest = [this, socket] {
            while (socket->canReadLine())
                if (socket->readLine() == kActivate)
                    emit activationRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, this, [socket, readRequest] {
            readRequest();
            socket->deleteLater();
        });
        readRequest();
    }
}

} // namespace velmora::platform

#include "SingleInstance.h"

#include "RuntimeFolder.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace velmora::platform {

namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr int kAnswerTimeoutMs = 1500;
constexpr int kTellAttempts = 4;
// A request is one short line; a client that sends more without a line end is dropped.
constexpr qint64 kMaxRequestBytes = 64;
const QByteArray kActivate = "activate\n";
const QByteArray kAnswer = "ok\n";

// The socket path in the first folder where nothing else lies under the name.
QString choosePath(const QString& name) {
    for (const QString& folder : {runtimeFolder(), privateRuntimeFolder()}) {
        if (folder.isEmpty())
            continue;
        const QString path = folder + '/' + name;
        if (socketPlace(path) != SocketPlace::Other)
            return path;
    }
    return {};
}

bool answers(const QString& path, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(timeoutMs);
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , name_(name) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    connect(&watch_, &QTimer::timeout, this, &SingleInstance::listenAgain);
}

SingleInstance::~SingleInstance() {
    for (const QPointer<QLocalSocket>& socket : clients_)
        if (socket)
            socket->disconnect(this);
#ifdef Q_OS_WIN
    if (mutex_)
        CloseHandle(mutex_);
#endif
}

SingleInstance::Role SingleInstance::start() {
    path_ = choosePath(name_);
#ifdef Q_OS_WIN
    // The system removes the mutex with the last process that holds it, so finding it made
    // already proves a live first instance, which is then asked to come forward.
    mutex_ = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t*>(name_.utf16()));
    const DWORD mutexError = GetLastError();
    if (mutexError == ERROR_ALREADY_EXISTS || (!mutex_ && mutexError == ERROR_ACCESS_DENIED)) {
        // The first instance may take the foreground: a program the user just started may give it.
        AllowSetForegroundWindow(ASFW_ANY);
        if (!path_.isEmpty())
            tellFirstInstance();
        return Role::Second;
    }
#endif
    if (path_.isEmpty())
        return Role::Unavailable;
    server_.setSocketOptions(QLocalServer::NoOptions);
    bool listening = server_.listen(path_);
    if (!listening) {
        if (server_.serverError() != QAbstractSocket::AddressInUseError)
            return Role::Unavailable;
        if (tellFirstInstance() != Answer::Stale)
            return Role::Second;
        // Nobody answers on the path: the socket of an instance that did not end in order. Only
        // a socket is removed; whatever else appeared there meanwhile stays.
        listening = removeSocketFile(path_) && server_.listen(path_);
    }
    if (!listening)
        return Role::Unavailable;
    watch_.start(limits_.watchIntervalMs);
    return Role::First;
}

SingleInstance::Answer SingleInstance::tellFirstInstance() {
    Answer result = Answer::Stale;
    for (int attempt = 0; attempt < kTellAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(path_);
        if (!socket.waitForConnected(kConnectTimeoutMs)) {
            // Only a refusal proves that nobody listens; a first instance too busy to take the
            // connection in time is alive.
            if (result == Answer::Stale && socket.error() != QLocalSocket::ConnectionRefusedError &&
                socket.error() != QLocalSocket::ServerNotFoundError)
                result = Answer::Reached;
            return result;
        }
        result = Answer::Reached;
        socket.write(kActivate);
        socket.waitForBytesWritten(kConnectTimeoutMs);
        // A first instance busy with other clients may drop this one before reading it: it is
        // alive all the same, and the request is sent again.
        QDeadlineTimer deadline(kAnswerTimeoutMs);
        while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
               !deadline.hasExpired())
            socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        const bool answered = socket.canReadLine() && socket.readLine() == kAnswer;
        socket.abort();
        if (answered)
            return Answer::Activated;
        QThread::msleep(100);
    }
    return result;
}

bool SingleInstance::listenAgain() {
    if (server_.isListening())
        return true;
    // Qt removed the socket file when it closed the server. Take the path again unless another
    // instance holds it now or something else lies there.
    if (server_.listen(path_))
        return true;
    if (server_.serverError() == QAbstractSocket::AddressInUseError &&
        socketPlace(path_) == SocketPlace::Socket && !answers(path_, 200))
        return removeSocketFile(path_) && server_.listen(path_);
    return false;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_.nextPendingConnection())
        serve(socket);
}

void SingleInstance::serve(QLocalSocket* socket) {
    while (clients_.size() >= limits_.maxClients) {
        const QPointer<QLocalSocket> oldest = clients_.takeFirst();
        if (oldest)
            drop(oldest);
    }
    clients_.append(socket);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        readRequest(socket);
        drop(socket);
    });
    QTimer::singleShot(limits_.requestTimeoutMs, socket, [this, socket] { drop(socket); });
    readRequest(socket);
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        if (socket->readLine(kMaxRequestBytes + 1) == kActivate) {
            socket->write(kAnswer);
            socket->flush();
            emit activationRequested();
        }
    }
    if (socket->bytesAvailable() > kMaxRequestBytes)
        drop(socket);
}

void SingleInstance::drop(QLocalSocket* socket) {
    clients_.removeAll(socket);
    socket->disconnect(this);
    // abort() closes the descriptor at once; the object goes when control returns to the loop.
    socket->abort();
    socket->deleteLater();
}

} // namespace velmora::platform

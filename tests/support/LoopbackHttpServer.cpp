/*
 * Serves canned answers from the event loop of the thread it lives in, so requests move only while
 * that loop runs. A new connection is wired to readRequest(), which gathers bytes until the header
 * is complete, records the path, and then either answers or parks the request in held_. Both
 * routes end in answer(), which looks the path up in answers_ and closes the connection.
 */
#include "support/LoopbackHttpServer.h"

#include <QTcpSocket>
#include <QUrl>

#include <algorithm>

namespace velmora::test {

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // openConnections() searches this object's children, so the sockets must be moved here
            // from server_.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackHttpServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

quint16 LoopbackHttpServer::port() const {
    return server_.serverPort();
}

void LoopbackHttpServer::setResponse(const QString& path, const QByteArray& body, int status) {
    answers_[path] = Answer{status, body, false};
}

void LoopbackHttpServer::setSilent(const QString& path) {
    answers_[path] = Answer{0, {}, true};
}

int LoopbackHttpServer::openConnections() const {
    int n = 0;
    for (const QTcpSocket* s : findChildren<QTcpSocket*>())
        n += s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return n;
}

void LoopbackHttpServer::readRequest(QTcpSocket* socket) {
    // A request may arrive in pieces, so the bytes so far are kept on the socket itself. The
    // "answered" mark stops data after the header from being taken as a second request.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    if (!buffer.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    // For "GET /a%20b HTTP/1.1" the second word gives "/a b"; setResponse() must be given that
    // decoded form.
    const QString path = QUrl::fromPercentEncoding(requestLine.value(1));
    requests_ << path;
    maxConcurrent_ = std::max(maxConcurrent_, ++active_);
    if (hold_) {
        held_ << qMakePair(socket, path);
        return;
    }
    answer(socket, path);
}

void LoopbackHttpServer::release(bool reverse) {
    // Requests that arrive from now on are answered at once. With A, B and C held, reverse answers
    // C, B, A.
    hold_ = false;
    auto held = held_;
    held_.clear();
    if (reverse)
        std::reverse(held.begin(), held.end());
    for (const auto& [socket, path] : held)
        answer(socket, path);
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const QString& path) {
    // Looked up only now, so a response set while the request was held still applies.
    Answer a;
    if (answers_.contains(path))
        a = answers_.value(path);
    else
        a = Answer{404,
                   "<html><head><title>404 Not Found</title></head>\r\n"
                   "<body><h1>Not Found</h1></body></html>\r\n",
                   false};
    // Returns before active_ is lowered, so a silent request keeps counting as concurrent.
    if (a.silent)
        return;
    const QByteArray reason = a.status == 200 ? "OK" : a.status == 404 ? "Not Found" : "Status";
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason + "\r\n" +
        "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(a.body.size()) +
        "\r\nConnection: close\r\n\r\n" + a.body;
    socket->write(response);
    socket->disconnectFromHost();
    --active_;
}

} // namespace velmora::test

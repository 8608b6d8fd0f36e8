#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace velmora::test {

// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for download tests. Each path answers with
// the status and body given; an unknown path answers "404 Not Found" with an error page. A path
// marked silent accepts the connection, reads the request and never answers.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    explicit LoopbackHttpServer(QObject* parent = nullptr);

    // "http://127.0.0.1:<port>" without a final "/".
    QString base() const;
    quint16 port() const;

    void setResponse(const QString& path, const QByteArray& body, int status = 200);
    void setSilent(const QString& path);
    // Paths asked for, in order of arrival (decoded).
    QStringList requests() const { return requests_; }
    // Connections open at the moment.
    int openConnections() const;
    // Most requests answered concurrently (a silent request counts until the server ends).
    int maxConcurrent() const { return maxConcurrent_; }
    // Holds every answer until release() (to observe how many requests arrive at once).
    void setHoldAnswers(bool hold) { hold_ = hold; }
    // Answers the held requests, in order of arrival or the other way round.
    void release(bool reverse = false);

private:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool silent = false;
    };
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path);

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QStringList requests_;
    QList<QPair<QTcpSocket*, QString>> held_;
    int active_ = 0;
    int maxConcurrent_ = 0;
    bool hold_ = false;
};

} // namespace velmora::test

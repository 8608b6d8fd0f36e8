#include "platform/FileDownload.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace velmora::platform {

namespace {

// The proxy the desktop is set up with (environment, system settings), asked per request.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

constexpr qint64 kChunk = 1024;

// The download replaces the file itself: a symbolic link in its place is removed rather than
// written through, and anything that is not a regular file (a folder, a named pipe that would
// block the open) is refused. Returns the reason of a refusal.
QString prepareTarget(const QString& fileName) {
    QFileInfo info(fileName);
    if (info.isSymLink()) {
        QFile link(fileName);
        if (!link.remove())
            return link.errorString();
        info.refresh();
    }
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 — не обычный файл").arg(fileName);
    return {};
}

// Whether the transfer of an answer that had begun (its status line arrived) ended in a network
// error: the server closed or reset the connection before the length it promised, or the
// compressed body broke off. Such a body is a part, never the answer. Stopping at the size limit
// (an abort of our own) and a connection that was never made are no such end.
bool endedInTransportError(const QNetworkReply& reply) {
    const QNetworkReply::NetworkError error = reply.error();
    const bool transport = error != QNetworkReply::NoError &&
                           error != QNetworkReply::OperationCanceledError &&
                           error < QNetworkReply::ProxyConnectionRefusedError;
    return transport && reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

} // namespace

struct FileDownloader::Job {
    QUrl url;
    QString fileName;
    DownloadLimits limits;
    QPointer<QObject> context;
    bool hasContext = false;
    Done done;
    QFile file;
    QNetworkReply* reply = nullptr;
    QTimer connectTimer;
    QTimer totalTimer;
    qint64 written = 0;
    bool timedOut = false;
    bool cutShort = false;
    QString writeError;
};

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent)
    , manager_(new QNetworkAccessManager(this)) {
    manager_->setProxyFactory(new SystemProxyFactory);
}

FileDownloader::~FileDownloader() {
    cancelAll();
}

int FileDownloader::pending() const {
    return static_cast<int>(waiting_.size() + running_.size());
}

void FileDownloader::download(const QUrl& url, const QString& fileName, QObject* context,
                              Done done) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->fileName = fileName;
    job->context = context;
    job->hasContext = context != nullptr;
    job->done = std::move(done);
    job->limits = limits_;
    waiting_.push_back(job);
    // Started from the event loop, so that no result ever arrives inside this call.
    QTimer::singleShot(0, this, [this] { startNext(); });
}

void FileDownloader::cancelAll() {
    waiting_.clear();
    auto running = std::move(running_);
    running_.clear();
    for (const auto& job : running) {
        job->done = nullptr;
        if (job->reply) {
            QNetworkReply* reply = job->reply;
            job->reply = nullptr;
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
        job->file.close();
    }
}

void FileDownloader::startNext() {
    while (!waiting_.empty() && static_cast<int>(running_.size()) < maxParallel_) {
        std::shared_ptr<Job> job = waiting_.front();
        waiting_.pop_front();
        if (job->hasContext && !job->context)
            continue;
        running_.push_back(job);
        begin(job);
    }
}

void FileDownloader::begin(const std::shared_ptr<Job>& job) {
    job->file.setFileName(job->fileName);
    const QString refused = prepareTarget(job->fileName);
    if (!refused.isEmpty() || !job->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        DownloadResult result;
        result.writeError = refused.isEmpty() ? job->file.errorString() : refused;
        result.exists = QFileInfo::exists(job->fileName);
        QTimer::singleShot(0, this, [this, job, result] { finish(job, result); });
        return;
    }

    QNetworkRequest request(job->url);
    // Only the first maxBytes of the body are ever kept, and the body is read as it comes: the
    // client's own guard against compressed bodies that unpack to much more (it holds the body
    // back until it has counted it all) would only keep a small answer from arriving.
    request.setDecompressedSafetyCheckThreshold(-1);
    QNetworkReply* reply = manager_->get(request);
    job->reply = reply;
    // Only what fits the size limit is ever kept in memory.
    reply->setReadBufferSize(64 * 1024);

    std::weak_ptr<Job> weak = job;
    auto stopConnectTimer = [weak] {
        if (auto j = weak.lock())
            j->connectTimer.stop();
    };
    auto timeOut = [weak] {
        auto j = weak.lock();
        if (!j || !j->reply)
            return;
        j->timedOut = true;
        j->reply->abort(); // finished() follows at once
    };
    job->connectTimer.setSingleShot(true);
    job->totalTimer.setSingleShot(true);
    connect(&job->connectTimer, &QTimer::timeout, this, timeOut);
    connect(&job->totalTimer, &QTimer::timeout, this, timeOut);
    connect(reply, &QNetworkReply::requestSent, this, stopConnectTimer);
    connect(reply, &QNetworkReply::metaDataChanged, this, stopConnectTimer);

    connect(reply, &QNetworkReply::readyRead, this, [weak] {
        if (auto j = weak.lock())
            drain(*j);
    });
    connect(reply, &QNetworkReply::finished, this, [this, weak] {
        auto j = weak.lock();
        if (!j || !j->reply)
            return;
        if (!j->timedOut)
            drain(*j);
        QNetworkReply* r = j->reply;
        if (!r)
            return; // drain ended the download: its own finished() has handled it
        j->cutShort = !j->timedOut && endedInTransportError(*r);
        j->reply = nullptr;
        j->connectTimer.stop();
        j->totalTimer.stop();
        r->deleteLater();
        complete(j);
    });
    job->connectTimer.start(job->limits.connectMs);
    job->totalTimer.start(job->limits.totalMs);
}

void FileDownloader::drain(Job& job) {
    job.connectTimer.stop();
    while (job.reply && job.writeError.isEmpty() && job.reply->bytesAvailable() > 0) {
        const qint64 room = job.limits.maxBytes - job.written;
        if (room <= 0)
            break;
        const QByteArray chunk = job.reply->read(std::min(kChunk, room));
        if (chunk.isEmpty())
            break;
        if (job.file.write(chunk) != chunk.size()) {
            job.writeError = job.file.errorString();
            break;
        }
        job.written += chunk.size();
    }
    // Enough kept, or nothing more can be written: the rest of the body is not wanted.
    if (job.reply && (job.written >= job.limits.maxBytes || !job.writeError.isEmpty()) &&
        job.reply->isRunning())
        job.reply->abort();
}

void FileDownloader::complete(const std::shared_ptr<Job>& job) {
    DownloadResult result;
    result.timedOut = job->timedOut;
    if (job->writeError.isEmpty() && !job->file.flush())
        job->writeError = job->file.errorString();
    result.cutShort = job->cutShort;
    // A download abandoned at a time limit or cut short by the network leaves no half body
    // behind that could be taken for an answer.
    if ((job->timedOut || job->cutShort) && !job->file.resize(0) && job->writeError.isEmpty())
        job->writeError = job->file.errorString();
    job->file.close();
    if (job->writeError.isEmpty() && job->file.error() != QFileDevice::NoError)
        job->writeError = job->file.errorString();
    result.writeError = job->writeError;
    result.exists = !job->timedOut && !job->cutShort && QFileInfo::exists(job->fileName);
    finish(job, result);
}

void FileDownloader::finish(const std::shared_ptr<Job>& job, DownloadResult result) {
    const auto it = std::find(running_.begin(), running_.end(), job);
    if (it == running_.end())
        return; // cancelled meanwhile
    running_.erase(it);
    Done done = std::move(job->done);
    job->done = nullptr;
    if (done && (!job->hasContext || job->context))
        done(result);
    startNext();
}

} // namespace velmora::platform

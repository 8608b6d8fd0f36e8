#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace velmora::platform {

// Time and size limits of one download. A download that has not connected within connectMs, or
// has not ended within totalMs, is abandoned and counts as failed.
struct DownloadLimits {
    int connectMs = 10 * 1000;
    int totalMs = 30 * 1000;
    qint64 maxBytes = 300 * 1024; // the body is cut there without notice
};

struct DownloadResult {
    bool exists = false;   // the target file exists afterwards (the download's result)
    bool timedOut = false; // abandoned at a time limit; the file is left empty
    bool cutShort = false; // the connection broke off during the answer; the file is left empty
    QString writeError;    // the target file could not be created or written: the reason
};

// HTTP downloads into files that never block the caller: GET with the system's proxy settings,
// the body saved whatever the HTTP status, an empty file after a failed connection. An answer
// whose transfer breaks off (closed or reset before its promised length) is a failed download. At
// most maxParallel downloads run at once; the others wait in order. Results are delivered on the
// downloader's thread, never from inside download() itself.
class FileDownloader : public QObject {
    Q_OBJECT
public:
    explicit FileDownloader(QObject* parent = nullptr);
    ~FileDownloader() override;

    void setLimits(const DownloadLimits& limits) { limits_ = limits; }
    DownloadLimits limits() const { return limits_; }
    void setMaxParallel(int count) { maxParallel_ = count < 1 ? 1 : count; }
    int maxParallel() const { return maxParallel_; }

    using Done = std::function<void(const DownloadResult&)>;
    // Queues the download of url into fileName (created or truncated). done runs once, unless
    // context is destroyed first or the downloader is destroyed or cancelled.
    void download(const QUrl& url, const QString& fileName, QObject* context, Done done);
    // Drops every waiting and running download without calling their done.
    void cancelAll();
    // Downloads running or waiting.
    int pending() const;
    // Downloads running now (never more than maxParallel).
    int running() const { return static_cast<int>(running_.size()); }

private:
    struct Job;
    void startNext();
    void begin(const std::shared_ptr<Job>& job);
    static void drain(Job& job);
    void complete(const std::shared_ptr<Job>& job);
    void finish(const std::shared_ptr<Job>& job, DownloadResult result);

    QNetworkAccessManager* manager_;
    DownloadLimits limits_;
    int maxParallel_ = 4;
    std::deque<std::shared_ptr<Job>> waiting_;
    std::vector<std::shared_ptr<Job>> running_;
};

} // namespace velmora::platform

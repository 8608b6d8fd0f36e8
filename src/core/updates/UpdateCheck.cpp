/*
 * Downloads a configuration's update information or its news page into the local update folder and
 * passes the outcome to a callback. Both functions prepare the folder first and start the download
 * only if that worked. A folder failure is delivered through the event loop, so in that case too
 * the callback does not run inside the call. Failures reach the caller as an error text in
 * UpdateInfo or as an empty file name.
 */
#include "core/updates/UpdateCheck.h"

#include "core/io/MakePath.h"
#include "platform/FileDownload.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

namespace velmora::updates {

namespace {

QString saveFailedText(const QString& fileName, const QString& reason) {
    return QStringLiteral("Ошибка получения обновлений. Не удалось записать файл %1:\r\n%2")
        .arg(fileName, reason);
}

// Creates the folder of the local copies; an error text when that is impossible.
QString prepareFolder() {
    QString error;
    if (!io::makePath(UpdateFolder(), &error))
        return saveFailedText(UpdateFolder(), error);
    return {};
}

// Calls done from the event loop, as a download would.
void later(QObject* context, std::function<void()> call) {
    // Without a context the application object receives the call. If the receiver is destroyed
    // first, Qt drops the queued call and done never runs.
    QMetaObject::invokeMethod(context ? context : QCoreApplication::instance(), std::move(call),
                              Qt::QueuedConnection);
}

} // namespace

void GetUpdateInfo(platform::FileDownloader& downloader, const QString& configId,
                   const QString& currentVersion, int v8Version, QObject* context,
                   UpdateInfoDone done) {
    // The host is read now, so a later SetUpdateHost does not affect a request already under way.
    const QString address = UpdateInfoAddress(UpdateHost(), configId, v8Version);
    const QString fileName = UpdateInfoFileName(configId);
    if (const QString error = prepareFolder(); !error.isEmpty()) {
        later(context, [done, error] {
            UpdateInfo info;
            info.errorText = error;
            done(info);
        });
        return;
    }
    // Copied into the callback by value, so the callback needs no reference to the downloader. It
    // also bounds how much of the local file is read back.
    const qint64 maxBytes = downloader.limits().maxBytes;
    downloader.download(
        QUrl(address), fileName, context,
        [done, fileName, currentVersion, maxBytes](const platform::DownloadResult& result) {
            UpdateInfo info;
            // The write error is tested first so that its reason is shown even when there is no
            // file; otherwise the user would get the general server message.
            if (!result.writeError.isEmpty()) {
                info.errorText = saveFailedText(fileName, result.writeError);
            } else if (!result.exists) {
                info.errorText = QString::fromUtf8(kNoServerText);
            } else {
                QFile file(fileName);
                if (!file.open(QIODevice::ReadOnly))
                    info.errorText = QString::fromUtf8(kNoServerText);
                else
                    info = ReadUpdateInfoBytes(file.read(maxBytes), currentVersion);
            }
            done(info);
        });
}

void DownloadNews(platform::FileDownloader& downloader, const QString& host,
                  const QString& configId, int v8Version, QObject* context,
                  std::function<void(const QString& localFile)> done) {
    const QString fileName = NewsFileName(configId);
    if (!prepareFolder().isEmpty()) {
        later(context, [done] { done(QString()); });
        return;
    }
    downloader.download(QUrl(NewsAddress(host, configId, v8Version)), fileName, context,
                        [done, fileName](const platform::DownloadResult& result) {
                            // A write error yields an empty name even if a file exists. The caller
                            // cannot tell this from a folder failure or a missing file.
                            const bool ok = result.exists && result.writeError.isEmpty();
                            done(ok ? fileName : QString());
                        });
}

} // namespace velmora::updates

#pragma once

#include "core/updates/UpdateInfo.h"

#include <QObject>

#include <functional>

namespace velmora::platform {
class FileDownloader;
}

namespace velmora::updates {

using UpdateInfoDone = std::function<void(const UpdateInfo&)>;

// Fetches the configuration's "UpdInfo.txt" of the generation from the host last given to
// SetUpdateHost into its local copy (settings folder + "Upd/") and reads it against
// currentVersion. Never blocks: done runs later on the downloader's thread, unless context is
// destroyed first or the downloader's downloads are cancelled.
void GetUpdateInfo(platform::FileDownloader& downloader, const QString& configId,
                   const QString& currentVersion, int v8Version, QObject* context,
                   UpdateInfoDone done);

// Fetches the configuration's release description ("news.htm") into its local copy. done gets
// the local file name when the file exists afterwards, else an empty text.
void DownloadNews(platform::FileDownloader& downloader, const QString& host,
                  const QString& configId, int v8Version, QObject* context,
                  std::function<void(const QString& localFile)> done);

} // namespace velmora::updates

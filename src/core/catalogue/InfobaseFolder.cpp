#include "InfobaseFolder.h"

#include "core/catalogue/TMyRec.h"

#include <QFileInfo>

namespace velmora::catalogue {

bool IsFileConnection(const QString& connect) {
    return connect.startsWith(QLatin1String("File="));
}

QString GetInfobaseFolder(const QString& connect) {
    if (!IsFileConnection(connect))
        return {};
    // From the seventh character on: "File=" and the opening quote are dropped.
    QString folder = connect.mid(6).trimmed();
    folder.remove(QLatin1Char(';'));
    folder = folder.trimmed();
    folder.remove(QLatin1Char('"'));
    return folder.trimmed();
}

QDateTime GetFileDate(const QString& fileName) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        return zeroDateTime();
    return info.lastModified().toLocalTime();
}

} // namespace velmora::catalogue

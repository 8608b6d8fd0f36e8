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
    // Only the value of the File key: a connection string may go on with more keys (Usr, Pwd,
    // Locale), and none of them is part of the folder. A quoted value ends at its closing quote
    // (two quotes in a row stand for one), a bare one at the next ";".
    const QString rest = connect.mid(5).trimmed();
    QString folder;
    if (rest.startsWith(QLatin1Char('"'))) {
        for (qsizetype i = 1; i < rest.size(); ++i) {
            if (rest[i] != QLatin1Char('"')) {
                folder += rest[i];
            } else if (i + 1 < rest.size() && rest[i + 1] == QLatin1Char('"')) {
                folder += QLatin1Char('"');
                ++i;
            } else {
                break;
            }
        }
    } else {
        folder = rest.section(QLatin1Char(';'), 0, 0);
    }
    return folder.trimmed();
}

QDateTime GetFileDate(const QString& fileName) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        return zeroDateTime();
    return info.lastModified().toLocalTime();
}

} // namespace velmora::catalogue

/*
 * Measures folder trees, single files and the database file of a file infobase. Text paths are
 * encoded to native names before the tree is walked. The infobase lookup builds on the folder
 * check and the file size found here.
 */
#include "Sizes.h"

#include "core/catalogue/InfobaseFolder.h"
#include "platform/FileTree.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::cache {

bool GetFolderSize(const QString& folder, qint64& total) {
    return GetFolderSize(QFile::encodeName(folder), total);
}

bool GetFolderSize(const QByteArray& nativeFolder, qint64& total) {
    const platform::FolderTreeSize measured = platform::measureFolderTree(nativeFolder);
    // A missing folder also discards what the caller had added up so far: a total of 500 comes
    // back as 0, with true as the result.
    if (!measured.exists) {
        total = 0;
        return true;
    }
    total += measured.bytes;
    return measured.complete;
}

qint64 GetFileSize64(const QString& fileName) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        return -1;
    return info.size();
}

void GetInfobaseFileSize(const QString& connectOrFolder, qint64& size) {
    QString folder = catalogue::IsFileConnection(connectOrFolder)
                         ? catalogue::GetInfobaseFolder(connectOrFolder)
                         : connectOrFolder;
    folder = folder.trimmed();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString file = folder + QStringLiteral("1Cv8.1CD");
    size = FolderExists(folder) && QFileInfo::exists(file) ? GetFileSize64(file) : 0;
    // A folder named 1Cv8.1CD passes the exists test but measures as -1, as does a file deleted
    // between the two checks.
    if (size < 0)
        size = 0;
}

qint64 GetInfobaseFileSize(const QString& connectOrFolder) {
    qint64 size = 0;
    GetInfobaseFileSize(connectOrFolder, size);
    return size;
}

bool FolderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace velmora::cache

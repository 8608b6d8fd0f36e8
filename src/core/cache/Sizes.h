#pragma once

#include <QString>
#include <QtGlobal>

namespace velmora::cache {

// Adds the size of every file below the folder to total; sets total to 0 when the folder does
// not exist. The folder may end with "/" or not. Returns false when part of the folder could
// not be read (what could be read is still added).
bool GetFolderSize(const QString& folder, qint64& total);
// The same for a folder named by its path as the file system spells it.
bool GetFolderSize(const QByteArray& nativeFolder, qint64& total);
// The file's size; -1 when there is no such file or the name is a folder.
qint64 GetFileSize64(const QString& fileName);
// The size of a file infobase's "1Cv8.1CD" from its connection string ("File=...") or its
// folder; 0 when it cannot be found.
void GetInfobaseFileSize(const QString& connectOrFolder, qint64& size);
qint64 GetInfobaseFileSize(const QString& connectOrFolder);
// True when the path names an existing folder.
bool FolderExists(const QString& path);

} // namespace velmora::cache

#pragma once

#include <QDateTime>
#include <QString>

namespace velmora::catalogue {

// True when the connection string names a file infobase: it begins with "File=" exactly.
bool IsFileConnection(const QString& connect);
// The folder of a file infobase from its connection string ("File=\"/srv/base\";" gives
// "/srv/base"), or an empty string for any other connection. Only the File key's value counts:
// further keys ("Usr", "Pwd") never become part of the folder.
QString GetInfobaseFolder(const QString& connect);
// The file's last-modification time as a local date-time; zeroDateTime() when the file does
// not exist.
QDateTime GetFileDate(const QString& fileName);

} // namespace velmora::catalogue

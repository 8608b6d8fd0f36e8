#pragma once

#include <QDateTime>
#include <QString>

namespace velmora::catalogue {

// Saving a copy of an infobase list file ("Сохранить список ИБ").

// The name proposed for the copy, without extension: the characters of the file name before its
// first "." (none when it has no dot), "_v", the platform code and the time as yyyymmdd_hhnn,
// for example "ibases_v83_20140315_0905".
QString ProposedListCopyName(const QString& sourceFileName, int v8Version, const QDateTime& now);

// The folder proposed for the copy: the backup folder with a trailing "/" and "V8I/". Without a
// backup folder the user's home folder takes its place.
QString ListCopyFolder(const QString& backupPath);

// Copies the list file to target, never replacing anything already there (a file, a link or a
// folder of that name makes the copy fail). A source that cannot be read is not copied. On
// failure the reason goes to error in plain Russian and nothing is left at target.
bool SaveListCopy(const QString& sourceFileName, const QString& target, QString* error = nullptr);

// The message after a save: "Файл списка информационных баз сохранен!\r\n" + target on success,
// "Ошибка сохранения списка информационных баз!\r\n" + target on failure.
QString ListCopyMessage(bool saved, const QString& target);

} // namespace velmora::catalogue

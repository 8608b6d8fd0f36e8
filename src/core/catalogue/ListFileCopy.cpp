/*
 * Proposes where a copy of an infobase list goes, writes it and words the outcome. The functions
 * share no state and do not call one another. The copy passes as raw bytes, never decoded, so
 * encoding and line ends stay as they were.
 */
#include "core/catalogue/ListFileCopy.h"

#include "core/io/FileRead.h"
#include "core/settings/Blank.h"
#include "platform/FileAccess.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::catalogue {

QString ProposedListCopyName(const QString& sourceFileName, int v8Version, const QDateTime& now) {
    const QString name = QFileInfo(sourceFileName).fileName();
    // The first dot counts, not the last: "my.list.v8i" with 83 gives a name starting "my_v83_".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? QString() : name.left(dot);
    return base + QStringLiteral("_v") + QString::number(v8Version) + QLatin1Char('_') +
           now.toString(QStringLiteral("yyyyMMdd_hhmm"));
}

QString ListCopyFolder(const QString& backupPath) {
    // A blank backup folder would name the root of the file system, where a user may not write:
    // the user's own home folder stands in for it.
    QString folder = settings::IsBlank(backupPath) ? QDir::homePath() : backupPath;
    // "/srv/backup" and "/srv/backup/" both give "/srv/backup/V8I/"; the folder is only named
    // here, not created.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("V8I/");
}

bool SaveListCopy(const QString& sourceFileName, const QString& target, QString* error) {
    const io::FileBytes source = io::readFile(sourceFileName);
    // Checked before target is touched, so a failed read creates nothing.
    if (source.status != io::ReadStatus::Read) {
        if (error)
            *error = source.status == io::ReadStatus::Missing
                         ? QStringLiteral("Файл %1 не найден.").arg(sourceFileName)
                         : source.error;
        return false;
    }
    int code = 0;
    if (!platform::createNewFile(target, source.bytes, &code)) {
        // Both values go into one arg call: chained calls would take a "%2" inside the path for a
        // placeholder.
        if (error)
            *error = QStringLiteral("Файл %1 не записан: %2.")
                         .arg(target, platform::systemErrorText(code));
        return false;
    }
    return true;
}

QString ListCopyMessage(bool saved, const QString& target) {
    return (saved ? QStringLiteral("Файл списка информационных баз сохранен!\r\n")
                  : QStringLiteral("Ошибка сохранения списка информационных баз!\r\n")) +
           target;
}

} // namespace velmora::catalogue

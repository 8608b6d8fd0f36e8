/*
 * Builds one status per infobase by merging the known list with the catalogues of several folders.
 * Listed infobases are entered first, then the entries of each folder are folded in through a hash
 * from ID to position in the result. Only entries that pass the copy test raise the count or
 * compete to be the newest, so an infobase can appear with zero copies.
 */
#include "core/backup/BackupOverview.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace velmora::backup {

bool CountsAsCopy(const CatalogueEntry& entry, const QString& folder) {
    if (!entry.good() || (entry.kind != QLatin1String("ZIP") && entry.kind != QLatin1String("DT")))
        return false;
    const QFileInfo file(QDir(folder).filePath(entry.file));
    return file.isFile() && !file.isSymLink();
}

QVector<CopyStatus> BackupOverview(const QVector<FleetTarget>& listed, const QStringList& folders,
                                   QStringList* problems) {
    QVector<CopyStatus> result;
    QHash<QString, int> byId;
    for (const FleetTarget& t : listed) {
        // When an ID is listed twice, the first caption wins.
        if (byId.contains(t.id))
            continue;
        CopyStatus s;
        s.id = t.id;
        s.caption = t.caption;
        s.listed = true;
        byId.insert(t.id, int(result.size()));
        result << s;
    }
    for (const QString& folder : folders) {
        const CatalogueRead read = ReadCatalogue(folder);
        if (read.state != CatalogueRead::Read) {
            if (read.state != CatalogueRead::Missing && problems)
                *problems << QStringLiteral("Каталог копий %1 не прочитан: %2.")
                                 .arg(CatalogueFile(folder), read.error);
            continue;
        }
        for (const CatalogueEntry& e : read.entries) {
            int index = byId.value(e.id, -1);
            if (index < 0) {
                CopyStatus s;
                s.id = e.id;
                s.caption = e.caption;
                index = int(result.size());
                byId.insert(e.id, index);
                result << s;
            }
            // Taken only after the append above, which may reallocate the vector and leave an
            // earlier reference dangling.
            CopyStatus& s = result[index];
            if (!CountsAsCopy(e, folder))
                continue;
            ++s.goodCopies;
            // The strict comparison keeps the first of two copies with equal end times, so the
            // earlier folder wins a tie.
            if (!s.hasNewest || e.ended > s.newest.ended) {
                s.hasNewest = true;
                s.newest = e;
                s.newestPath = QDir(folder).filePath(e.file);
            }
        }
    }
    return result;
}

} // namespace velmora::backup

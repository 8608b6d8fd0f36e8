#pragma once

#include "core/backup/BackupCatalogue.h"
#include "core/backup/FleetBackup.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::backup {

// What the backup catalogues hold for one infobase.
struct CopyStatus {
    QString id;
    QString caption;
    bool listed = false; // in one of the infobase lists now
    int goodCopies = 0;  // good archives whose files are still there
    bool hasNewest = false;
    CatalogueEntry newest; // the newest good copy
    QString newestPath;    // its full name
};

// A good copy is a ZIP save or a data unload (.dt) that the catalogue lists as saved and whose
// file is still in its folder; a configuration unload (.cf) holds no data and does not count.
bool CountsAsCopy(const CatalogueEntry& entry, const QString& folder);

// Reads the catalogues of the folders and answers per infobase: every listed infobase (in list
// order) and then every infobase the catalogues name that no list holds any more. Catalogues
// that cannot be read are left as they are and named in problems.
QVector<CopyStatus> BackupOverview(const QVector<FleetTarget>& listed, const QStringList& folders,
                                   QStringList* problems);

} // namespace velmora::backup

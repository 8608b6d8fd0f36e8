#pragma once

#include <QString>
#include <QStringList>

namespace velmora::bench {

struct CatalogueShape {
    int infobases = 2000;      // entries of the list (8.3), spread over groups
    int groups = 40;           // top-level groups, each with one subgroup
    int cacheFiles = 50000;    // files in all cache folders together
    int fileBytes = 4096;      // size of each cache file
    int fileInfobaseShare = 2; // every n-th infobase is a file infobase with a database file
    // The platform versions the entries are bound to, taken in turn (every three entries the
    // next one, so each version gets entries at every depth).
    QStringList versions = {QStringLiteral("8.3")};
};

// A synthetic user home: the shared list file ~/.1C/1cestart/ibases.v8i, file-infobase folders
// with "1Cv8.1CD", and a cache folder per infobase (with subfolders) under
// ~/.1cv8/1C/1cv8/. Returns the cache folders.
QStringList generateCatalogue(const QString& home, const CatalogueShape& shape);

} // namespace velmora::bench

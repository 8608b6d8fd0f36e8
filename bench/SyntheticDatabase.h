#pragma once

#include <QString>
#include <QtGlobal>

namespace velmora::bench {

// Writes a stand-in for a file infobase's database file: pages of 4 KiB as the real file has,
// a mix of table pages (records with identifiers, dates, amounts and names in UTF-16), text
// pages, index pages and empty pages. It compresses about as well as a real one (zip -6 leaves
// roughly a quarter). The same size and seed give the same bytes. False when the file could not
// be written.
bool writeSyntheticDatabase(const QString& fileName, qint64 bytes, quint64 seed = 1);

} // namespace velmora::bench

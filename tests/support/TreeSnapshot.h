#pragma once

#include <QString>
#include <QStringList>

namespace velmora::test {

// Everything below a folder, one line per entry: relative path, kind, size and modification time,
// sorted. Two equal snapshots mean nothing below the folder was created, removed or written.
QStringList snapshotTree(const QString& folder);

} // namespace velmora::test

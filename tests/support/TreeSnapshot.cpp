/*
 * Turns the contents of a folder into sorted text lines, so that two moments can be compared as
 * plain string lists.
 */
#include "support/TreeSnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace velmora::test {

QStringList snapshotTree(const QString& folder) {
    QStringList lines;
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The link test comes first because isDir() follows a link and would call a linked folder
        // "dir".
        const QString kind = info.isSymLink() ? "link" : info.isDir() ? "dir" : "file";
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(base.relativeFilePath(info.filePath()), kind)
                     .arg(info.isDir() ? 0 : info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order.
    lines.sort();
    return lines;
}

} // namespace velmora::test

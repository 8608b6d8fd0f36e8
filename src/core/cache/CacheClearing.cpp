/*
 * Deletes infobase caches, in part or whole. The soft path opens the folder once, lists its top
 * level and removes the items one by one through the same handle. The hard path gives whole
 * folders to platform::removeFolderTree, the roaming one first and the local one second. Both work
 * from a CacheFolder and test its validity before they use its path. CacheFolderLocked is more
 * than a query: it deletes a stale marker, so call it only ahead of a clearing.
 */
#include "CacheClearing.h"

#include "core/MessageSink.h"
#include "platform/FileTree.h"
#include "platform/FolderHandle.h"

#include <QFile>

namespace velmora::cache {

namespace {

const QByteArray kLockFile = "1Cv8.lck";

// Files and folders the soft mode keeps at the top level of a cache folder.
bool keptBySoftMode(const platform::FolderEntry& entry) {
    if (entry.isFolder)
        return entry.name == "tmplts" || entry.name == "ExtCompT";
    // Only the part from the last dot counts, and case matters: "a.b.pfl" gives ".pfl" and is
    // kept, while "a.pfl.bak" and "a.PFL" are deleted. A name without a dot is deleted too.
    const qsizetype dot = entry.name.lastIndexOf('.');
    if (dot < 0)
        return false;
    const QByteArray extension = entry.name.mid(dot);
    return extension == ".pfl" || extension == ".usr" || extension == ".v8i";
}

// Appends the soft mode's items of one folder; false when it could not be read.
bool appendSoftItems(const QByteArray& folder, bool withFolderMark, QByteArrayList& items) {
    const platform::FolderHandle handle(folder);
    QVector<platform::FolderEntry> entries;
    // Entries read before a failure are still listed, so a partly readable folder is cleared as
    // far as it was read.
    const bool complete = handle.entries(&entries);
    for (const platform::FolderEntry& entry : entries)
        if (!keptBySoftMode(entry))
            items << (entry.isFolder && withFolderMark ? "/" + entry.name : entry.name);
    return complete;
}

QString shown(const QByteArray& path) {
    return QFile::decodeName(path);
}

} // namespace

QString ClearModeText(int mode) {
    return mode == kHardClear ? QStringLiteral("жесткий режим") : QStringLiteral("мягкий режим");
}

QByteArrayList ListSoftClearItems(const QByteArray& folder, const QByteArray& folder2,
                                  bool* complete) {
    QByteArrayList items;
    bool ok = appendSoftItems(folder, true, items);
    // The call stands before "&& ok" so that the second folder is listed even when the first could
    // not be read; the other order would skip it.
    if (!folder2.trimmed().isEmpty())
        ok = appendSoftItems(folder2, false, items) && ok;
    if (complete)
        *complete = ok;
    return items;
}

bool V8SoftClearCash(const CacheFolder& pCacheFolder, bool pShowWarnings) {
    if (!pCacheFolder.isValid())
        return false;
    const QByteArray& path = pCacheFolder.path();
    const platform::FolderHandle handle(path);
    if (!handle.isOpen()) {
        if (platform::pathKind(path) == platform::PathKind::Missing)
            return true; // nothing to clear
        // A link is never cleared through: its target lies outside the data folder.
        if (pShowWarnings)
            messages().showMessage(
                platform::pathKind(path) == platform::PathKind::Link
                    ? QStringLiteral("Каталог %1 является символической "
                                     "ссылкой: очистка через ссылку не "
                                     "выполняется!")
                          .arg(shown(path))
                    : QStringLiteral("Каталог %1 не удалось открыть!").arg(shown(path)));
        return false;
    }
    if (handle.isMountRoot()) {
        // Another file system mounted in the cache folder's place is not the platform's cache.
        if (pShowWarnings)
            messages().showMessage(QStringLiteral("Каталог %1 является точкой монтирования "
                                                  "другой файловой системы: очистка не "
                                                  "выполняется!")
                                       .arg(shown(path)));
        return false;
    }
    bool complete = true;
    // With no second folder, each folder item carries its "/" mark, which the loop below relies on
    // to tell folders from files.
    const QByteArrayList items = ListSoftClearItems(path, QByteArray(), &complete);
    bool ok = complete;
    if (!complete && pShowWarnings)
        messages().showMessage(
            QStringLiteral("Каталог %1 прочитан не полностью!").arg(shown(path)));
    const QByteArray folder = path + '/';
    for (const QByteArray& item : items) {
        // A file name cannot contain "/", so a leading one is an unambiguous mark: "/Config" means
        // the folder "Config", and "Config" the file.
        const bool isFolder = item.startsWith('/');
        const QByteArray name = isFolder ? item.mid(1) : item;
        const bool deleted = isFolder ? handle.removeTree(name) : handle.removeFile(name);
        if (deleted)
            continue;
        ok = false;
        if (pShowWarnings)
            messages().showMessage((isFolder ? QStringLiteral("Ошибка удаления каталога!\r\n")
                                             : QStringLiteral("Ошибка удаления файла!\r\n")) +
                                   shown(folder + name));
    }
    return ok;
}

bool RemoveFolderTree(const QByteArray& folder) {
    return platform::removeFolderTree(folder);
}

bool CacheFolderExists(const CacheFolder& folder) {
    if (!folder.isValid())
        return false;
    const platform::PathKind kind = platform::pathKind(folder.path());
    // A link counts as existing so that callers go on to the clearing, which deletes the link
    // itself in hard mode and refuses it in soft mode.
    return kind == platform::PathKind::Folder || kind == platform::PathKind::Link;
}

bool RemoveCacheForDeletedIB(const QString& pCacheRoaming, const QString& pCacheLocal,
                             const QByteArray& pID) {
    const CacheFolder roaming(pCacheRoaming, pID);
    if (!roaming.isValid())
        return false;
    // Starts as true, so a missing roaming folder counts as removed and the local one still gets
    // its turn.
    bool result = true;
    if (CacheFolderExists(roaming))
        result = RemoveFolderTree(roaming.path());
    if (!pCacheLocal.trimmed().isEmpty() && result) {
        const CacheFolder local(pCacheLocal, pID);
        if (!local.isValid())
            return false;
        if (CacheFolderExists(local))
            result = RemoveFolderTree(local.path());
    }
    return result;
}

bool CacheFolderLocked(const CacheFolder& roaming) {
    if (!roaming.isValid())
        return false;
    const platform::FolderHandle handle(roaming.path());
    if (!handle.contains(kLockFile))
        return false;
    // Linux lets a file that a running program holds be deleted; such a marker is in use.
    if (platform::isFileInUse(roaming.path() + '/' + kLockFile))
        return true;
    // The result is inverted: a marker that could be deleted was stale, so the cache is free
    // (false); one that stays counts as a lock (true).
    return !handle.removeFile(kLockFile);
}

} // namespace velmora::cache

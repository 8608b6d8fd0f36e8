#pragma once

#include "core/cache/CacheFolder.h"

#include <QByteArrayList>
#include <QString>

namespace velmora::cache {

// Clearing modes: the item index of the mode drop-down. 1 is hard, any other value soft.
inline constexpr int kSoftClear = 0;
inline constexpr int kHardClear = 1;
// "жесткий режим" or "мягкий режим", as the questions name the mode.
QString ClearModeText(int mode);

// The items of a cache folder that the soft mode deletes, top level only, in directory order:
// files by their bare names unless their extension (from the last ".") is ".pfl", ".usr" or
// ".v8i"; folders as "/" + name unless named "tmplts" or "ExtCompT" (case-sensitive). A symbolic
// link is an item of its own, never a folder. When folder2 is not empty its items are added the
// same way, by their bare names. complete is set false when a folder could not be read.
QByteArrayList ListSoftClearItems(const QByteArray& folder, const QByteArray& folder2,
                                  bool* complete = nullptr);

// Soft clearing of a cache folder: deletes every item ListSoftClearItems names, going on after a
// failure; with showWarnings each failure is reported ("Ошибка удаления файла!" or "Ошибка
// удаления каталога!" and the full name). True when every deletion succeeded. A link in place of
// the cache folder, or another file system mounted there, is not cleared through (reported,
// false); a folder with a mount point inside is an item that cannot be deleted.
bool V8SoftClearCash(const CacheFolder& pCacheFolder, bool pShowWarnings);

// Deletes a folder with all its contents, never following a symbolic link (a link is deleted
// as a link) and never crossing into another mounted file system. True when the folder itself
// is gone.
bool RemoveFolderTree(const QByteArray& folder);

// Hard clearing: removes pCacheRoaming + pID and then, only when that succeeded and
// pCacheLocal is not blank, pCacheLocal + pID. A folder that does not exist counts as removed.
// An ID that is not a single name component removes nothing (false).
bool RemoveCacheForDeletedIB(const QString& pCacheRoaming, const QString& pCacheLocal,
                             const QByteArray& pID);

// True when the cache folder exists: a folder, or a symbolic link in its place.
bool CacheFolderExists(const CacheFolder& folder);

// The lock test of single clearing: false when the folder holds no "1Cv8.lck" or the marker
// was stale and is deleted now; true when a running program holds it or it cannot be deleted.
bool CacheFolderLocked(const CacheFolder& roaming);

} // namespace velmora::cache

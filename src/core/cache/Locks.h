#pragma once

#include <QString>

namespace velmora::cache {

// The lock marker of an infobase: its roaming cache folder + "/1Cv8.lck"; empty when the ID is
// not a plain name.
QString LockFileName(const QString& id, int v8Version);
// True when the marker exists (whether or not it is stale).
bool HasLockFile(const QString& id, int v8Version);
// True when the infobase is in use. A marker that no running program holds is stale and is
// deleted (false); one that is held, or cannot be deleted, means in use (true).
bool IsInfobaseLocked(const QString& id, int v8Version);

} // namespace velmora::cache

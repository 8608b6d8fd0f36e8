#pragma once

#include <QString>

namespace velmora::cache {

// Cache types: the roaming data folder (1) and the local one (any other value, 2 by custom).
inline constexpr int kRoamingCache = 1;
inline constexpr int kLocalCache = 2;

// The platform's per-user data folder of a generation, with a trailing "/" (for 8.3 the folder its
// "location.cfg" names, when it names one); platform/OneCPlaces.h says where they are. On Linux
// the roaming and the local folder are the same.
QString GetV8UserDataFolder(int v8Version, int typeCache);
// The platform's templates folder, or an empty string when it cannot be determined.
QString GetTemplatesFolder(int v8Version);
// The cache folder of an infobase (data folder + ID, no trailing "/"), or an empty string when
// the ID is not a plain name (IsPlainCacheName).
QString GetCacheFolder(int v8Version, int typeCache, const QString& id);
// The platform's main installation root (Program Files; $VELMORA_PLATFORM_ROOT, else /opt).
QString PlatformRoot();

} // namespace velmora::cache

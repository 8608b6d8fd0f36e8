/*
 * Checks infobase IDs and folder names as text, without touching the disk.
 */
#include "CacheNames.h"

namespace velmora::cache {

bool IsPlainCacheName(const QString& id) {
    if (id.isEmpty() || id.size() > 255)
        return false;
    for (const QChar c : id) {
        // The ranges are plain ASCII, so accented or Cyrillic letters fail.
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '-' || u == '_' || u == '{' || u == '}';
        if (!ok)
            return false;
    }
    return true;
}

bool IsCacheFolderName(const QString& name) {
    // A usual 36-character GUID passes; "tmplts" is too short.
    return name.size() > 30 && name != QLatin1String(kZeroGuid);
}

} // namespace velmora::cache

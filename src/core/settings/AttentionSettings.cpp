/*
 * Reads and writes the two attention limits, passing both directions through the same range check,
 * so a bad number neither leaves the INI object nor enters it. loadAttentionSettings opens the
 * file and hands it to ReadAttentionSettings, unless reading failed, when it returns plain
 * defaults.
 */
#include "AttentionSettings.h"

namespace velmora::settings {

namespace {

// Both ends are allowed: for the cache limit 0 stays 0 and 16777216 stays, while -1 and 16777217
// become 1024. A bad value is replaced by the default, not clamped to the nearest end.
int inRange(int value, int maximum, int fallback) {
    return value >= 0 && value <= maximum ? value : fallback;
}

} // namespace

AttentionSettings ReadAttentionSettings(const ini::IniFile& ini) {
    using S = AttentionSettings;
    S s;
    // -1 is never a valid limit, so it tells a missing or unreadable value.
    s.cacheLimitMB = inRange(ini.readInteger(key::Attention, key::CacheLimitMB, -1),
                             S::kMaxCacheLimitMB, S::kDefaultCacheLimitMB);
    s.backupAgeDays = inRange(ini.readInteger(key::Attention, key::BackupAgeDays, -1),
                              S::kMaxBackupAgeDays, S::kDefaultBackupAgeDays);
    return s;
}

void SaveAttentionSettings(ini::IniFile& ini, const AttentionSettings& s) {
    using S = AttentionSettings;
    ini.writeInteger(key::Attention, key::CacheLimitMB,
                     inRange(s.cacheLimitMB, S::kMaxCacheLimitMB, S::kDefaultCacheLimitMB));
    ini.writeInteger(key::Attention, key::BackupAgeDays,
                     inRange(s.backupAgeDays, S::kMaxBackupAgeDays, S::kDefaultBackupAgeDays));
}

AttentionSettings loadAttentionSettings(const QString& fileName, QString* error) {
    const ini::IniFile file(fileName);
    // Assigned after every load, so text left in error by an earlier call does not survive.
    if (error)
        *error = file.readError();
    return file.readFailed() ? AttentionSettings{} : ReadAttentionSettings(file);
}

} // namespace velmora::settings

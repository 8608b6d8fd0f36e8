#pragma once

#include "core/ini/IniFile.h"

#include <QString>

namespace velmora::settings {

namespace key {
inline const QString Attention = QStringLiteral("Attention");
inline const QString CacheLimitMB = QStringLiteral("CacheLimitMB");
inline const QString BackupAgeDays = QStringLiteral("BackupAgeDays");
} // namespace key

// The two limits that decide when an infobase needs care, kept in "default.ini" in a section of
// their own ([Attention]), so a file written before they existed reads as it did and the other
// options' writer (SaveSetting) never touches them.
struct AttentionSettings {
    static constexpr int kDefaultCacheLimitMB = 1024;
    static constexpr int kDefaultBackupAgeDays = 7;
    // The largest sensible values: a cache of 16 TiB, copies a hundred years apart.
    static constexpr int kMaxCacheLimitMB = 16 * 1024 * 1024;
    static constexpr int kMaxBackupAgeDays = 36500;

    int cacheLimitMB = kDefaultCacheLimitMB;   // MiB; 0: any cache size is fine
    int backupAgeDays = kDefaultBackupAgeDays; // days; 0: the age of copies is not watched

    qint64 cacheLimitBytes() const { return qint64(cacheLimitMB) * 1024 * 1024; }

    bool operator==(const AttentionSettings&) const = default;
};

// Reads the limits; a missing key, or a value that is no number or out of range (below 0, above
// the maximum), gives that limit's default.
AttentionSettings ReadAttentionSettings(const ini::IniFile& ini);
// Writes both limits into the INI object (values out of range as their defaults). Does not save
// the file.
void SaveAttentionSettings(ini::IniFile& ini, const AttentionSettings& settings);
// Reads them from a file; a missing file gives the defaults, an unreadable one the defaults and
// its reason in error.
AttentionSettings loadAttentionSettings(const QString& fileName, QString* error = nullptr);

} // namespace velmora::settings

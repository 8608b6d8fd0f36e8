#pragma once

#include <QDateTime>
#include <QString>

// The few places and helpers of other areas that launching relies on, in one spot.
namespace velmora::launch::places {

// The settings file by index (81, 82, 83: per-infobase files; 1: "cmdkeys.ini"; 9: "default.ini").
QString settingsFile(int index);
// The folder of a file infobase from its connection string; empty for any other connection.
QString infobaseFolder(const QString& connect);
// The generation's roaming data folder of the platform, with a trailing "/".
QString v8UserDataFolder(int v8Version);
// The platform installation root: $VELMORA_PLATFORM_ROOT, default /opt; no trailing "/".
QString platformRoot();
// Empty after removing every character of code 32 or less from both ends.
bool isBlank(const QString& text);
// The text of a last-run stamp ("LastRunDate").
QString lastRunDateText(const QDateTime& value);

} // namespace velmora::launch::places

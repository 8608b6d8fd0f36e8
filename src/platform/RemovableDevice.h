#pragma once

#include <QString>

namespace velmora::platform {

// True when the file or folder at path lies on a removable device (a USB stick, a memory card).
// - Windows: the drive type of the volume holding it is DRIVE_REMOVABLE; sysfsRoot is not used.
// - Linux: the block device holding it, or the whole disk of that partition, reports
//   `removable` = 1 in sysfs. Paths that are on no block device (network shares, memory file
//   systems) give false. sysfsRoot lets tests point at a prepared tree instead of /sys.
bool isOnRemovableDevice(const QString& path, const QString& sysfsRoot = QStringLiteral("/sys"));

#ifndef Q_OS_WIN
// The same decision for a known device number (major:minor).
bool isRemovableBlockDevice(unsigned major, unsigned minor, const QString& sysfsRoot);
#endif

// The root of the volume holding path: its mount point on Linux ("/" when unknown), its drive or
// share root in native spelling on Windows ("E:\", "\\server\share\"; empty when unknown).
QString mountPointOf(const QString& path);

} // namespace velmora::platform

#pragma once

#include <QString>

namespace velmora::platform {

// True when the file or folder at path lies on a removable device (a USB stick, a memory card):
// the block device holding it, or the whole disk of that partition, reports `removable` = 1 in
// sysfs. Paths that are on no block device (network shares, memory file systems) give false.
// sysfsRoot lets tests point at a prepared tree instead of /sys.
bool isOnRemovableDevice(const QString& path, const QString& sysfsRoot = QStringLiteral("/sys"));

// The same decision for a known device number (major:minor).
bool isRemovableBlockDevice(unsigned major, unsigned minor, const QString& sysfsRoot);

// The mount point of the file system holding path ("/" when unknown).
QString mountPointOf(const QString& path);

} // namespace velmora::platform

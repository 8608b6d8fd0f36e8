/*
 * Tells whether a path lies on a removable disk by taking the device number from stat and looking
 * it up in sysfs, whose root is a parameter. A lookup that fails counts as not removable. A
 * separate query gives the mount point.
 */
#include "platform/RemovableDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace velmora::platform {

namespace {

bool readsOne(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.readAll().trimmed() == "1";
}

} // namespace

bool isRemovableBlockDevice(unsigned major, unsigned minor, const QString& sysfsRoot) {
    const QString link = QStringLiteral("%1/dev/block/%2:%3").arg(sysfsRoot).arg(major).arg(minor);
    // The link resolves to the device's own folder, for example 8:1 to one ending in sda/sda1,
    // which is why the parent folder stands for the whole disk. An absent entry gives an empty
    // string.
    const QString device = QFileInfo(link).canonicalFilePath();
    if (device.isEmpty())
        return false;
    if (readsOne(device + "/removable"))
        return true;
    // A partition has no `removable` of its own: the flag belongs to the disk above it.
    if (QFileInfo::exists(device + "/partition"))
        return readsOne(QFileInfo(device).absolutePath() + "/removable");
    return false;
}

bool isOnRemovableDevice(const QString& path, const QString& sysfsRoot) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return isRemovableBlockDevice(major(st.st_dev), minor(st.st_dev), sysfsRoot);
}

QString mountPointOf(const QString& path) {
    const QStorageInfo info(path);
    return info.isValid() ? info.rootPath() : QStringLiteral("/");
}

} // namespace velmora::platform

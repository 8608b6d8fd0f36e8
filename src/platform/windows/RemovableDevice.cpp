#include "platform/RemovableDevice.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <vector>

namespace velmora::platform {

namespace {

// The root of the volume that holds path, with a closing backslash; a folder a volume is mounted
// on counts as that volume's root. Empty when nothing can be told.
QString volumeRoot(const QString& path) {
    if (path.trimmed().isEmpty())
        return {};
    const std::wstring native =
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    std::vector<wchar_t> root(native.size() + 2, L'\0');
    if (GetVolumePathNameW(native.c_str(), root.data(), DWORD(root.size())))
        return QString::fromWCharArray(root.data());
    // The path does not exist (yet): its drive letter still names the volume.
    if (native.size() >= 2 && native[1] == L':')
        return QString::fromWCharArray(native.c_str(), 2) + '\\';
    return {};
}

} // namespace

bool isOnRemovableDevice(const QString& path, const QString& /*sysfsRoot*/) {
    const QString root = volumeRoot(path);
    if (root.isEmpty())
        return false;
    return GetDriveTypeW(reinterpret_cast<const wchar_t*>(root.utf16())) == DRIVE_REMOVABLE;
}

QString mountPointOf(const QString& path) {
    return volumeRoot(path);
}

} // namespace velmora::platform

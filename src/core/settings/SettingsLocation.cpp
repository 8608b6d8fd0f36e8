/*
 * Works out where the settings files live and which file an index names. File-level variables hold
 * the shared state: the installed probe, the portable flag and an optional executable path.
 * DetectPortableMode sets the flag and GetSettingsFolder reads it on each call, so detection has
 * to run before the first path is asked for; until then the flag is false and the per-user folder
 * is used.
 */
#include "SettingsLocation.h"

#include "core/MessageSink.h"
#include "core/io/MakePath.h"
#include "core/settings/ShellFolder.h"
#include "platform/RemovableDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora::settings {

namespace {

class SystemProbe final : public RemovableDeviceProbe {
public:
    bool isRemovable(const QString& path) const override {
        return platform::isOnRemovableDevice(path);
    }
};

const SystemProbe systemProbe;
// Never null, since setRemovableDeviceProbe turns nullptr into systemProbe; DetectPortableMode
// relies on that. An installed probe must outlive its use here.
const RemovableDeviceProbe* probe = &systemProbe;
bool portable = false;
QString executableOverride;

// Keeps an existing slash, so an executable directly in the root gives "/" and not "//".
QString withSlash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

void setRemovableDeviceProbe(const RemovableDeviceProbe* p) {
    probe = p ? p : &systemProbe;
}

QString ExecutablePath() {
    if (!executableOverride.isEmpty())
        return executableOverride;
    return QCoreApplication::applicationFilePath();
}

void setExecutablePath(const QString& path) {
    executableOverride = path;
}

QString ExecutableFolder() {
    return withSlash(QFileInfo(ExecutablePath()).absolutePath());
}

QString ExecutableDrive() {
    return platform::mountPointOf(ExecutableFolder());
}

bool DetectPortableMode(const QString& drive) {
    // A blank path is decided as not portable without asking the probe. The flag is overwritten
    // each time, so a later call can also switch portable mode off.
    portable = !drive.trimmed().isEmpty() && probe->isRemovable(drive);
    return portable;
}

bool DetectExecutablePortableMode() {
    // Any path on the device will do, so the folder is passed as it is, without looking up its
    // mount point.
    return DetectPortableMode(ExecutableFolder());
}

bool IsPortableMode() {
    return portable;
}

void resetPortableMode() {
    portable = false;
}

QString GetSettingsFolder() {
    if (!portable)
        return GetSpecialFolder(SpecialFolder::AppData) + QStringLiteral("1CVelmora/");
    const QString folder = ExecutableFolder() + QStringLiteral("1CVelmora/");
    QString error;
    // makePath runs only when the folder is not there, so a failed creation is reported again at
    // each call until the folder exists.
    if (!QFileInfo(folder).isDir() && !io::makePath(folder, &error))
        messages().showMessage(QStringLiteral("Ошибка создания каталога настроек!\r\n") + error);
    return folder;
}

QString SettingsFileName(int index) {
    switch (index) {
    case ConfigIdFile:
        return QStringLiteral("configid.ini");
    case CmdKeysFile:
        return QStringLiteral("cmdkeys.ini");
    case AppsFile:
        return QStringLiteral("apps.ini");
    case Ibases81File:
        return QStringLiteral("ibases81.ini");
    case Ibases82File:
        return QStringLiteral("ibases82.ini");
    case Ibases83File:
        return QStringLiteral("ibases83.ini");
    // Covers DefaultFile (9) and unlisted numbers alike: 2 gives "default.ini" as well.
    default:
        return QStringLiteral("default.ini");
    }
}

QString GetSettingsFile(int index) {
    return GetSettingsFolder() + SettingsFileName(index);
}

} // namespace velmora::settings

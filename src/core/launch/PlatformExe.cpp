/*
 * Chooses the platform executable from a scan of the install roots, an override in the infobase's
 * settings section, or a fixed starter path. GetPlatformExe falls back on the scan, and
 * DefaultPlatformExe uses it for generation 82 only. Both take the last element of the scanned
 * list, so the ascending sort decides which platform runs.
 */
#include "core/launch/PlatformExe.h"

#include "core/cache/DataFolders.h"
#include "core/ini/IniFile.h"
#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"
#include "platform/OneCPlaces.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace velmora::launch {

namespace {

bool isFile(const QString& name) {
    return QFileInfo(name).isFile();
}

} // namespace

QStringList FindInstalledPlatforms(int v8Version) {
    if (v8Version == 81)
        return {platform::onec::executable81(cache::PlatformRoot())};
    using platform::onec::InstalledPlatform;
    QList<InstalledPlatform> list;
    for (const QString& root : platform::onec::installRoots())
        list += platform::onec::findInstalled(root, v8Version);
    // The version folder's name decides, in text order, whatever architecture folder holds it;
    // the older layout names no version and comes first. The full name only breaks ties.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(list.begin(), list.end(),
              [&](const InstalledPlatform& a, const InstalledPlatform& b) {
                  const int byVersion = collator.compare(a.version, b.version);
                  return byVersion != 0 ? byVersion < 0 : collator.compare(a.exe, b.exe) < 0;
              });
    QStringList names;
    for (const InstalledPlatform& i : list)
        names.append(i.exe);
    // Two roots may report the same path; the first occurrence stays, so the sorted order
    // survives.
    names.removeDuplicates();
    return names;
}

QString GetPlatformExe(int v8Version, const QString& id) {
    QString exe;
    if (!settings::IsBlank(id)) {
        const ini::IniFile file(settings::GetSettingsFile(v8Version));
        // The alternative path is returned without a test that the file exists. When the flag is
        // on but AppExe is blank, the installed list below still decides.
        if (file.readBool(id, "UseAppExe"))
            exe = file.readString(id, "AppExe");
    }
    if (settings::IsBlank(exe)) {
        const QStringList installed = FindInstalledPlatforms(v8Version);
        // last() must not be called on an empty list, hence the test.
        exe = installed.isEmpty() ? QString() : installed.last();
    }
    return exe;
}

QString DefaultPlatformExe(int v8Version) {
    const QString root = cache::PlatformRoot();
    if (v8Version == 81)
        return platform::onec::executable81(root);
    if (v8Version == 82) {
        const QStringList installed = FindInstalledPlatforms(82);
        return installed.isEmpty() ? QString() : installed.last();
    }
    const QString starter = platform::onec::starterExecutable(root, QStringLiteral("1cv8"));
    // Only the first starter is tested. The second is returned even when it is absent, so the
    // caller has to check the result, as BuildStartV8 does.
    return isFile(starter) ? starter
                           : platform::onec::starterExecutable(root, QStringLiteral("1cv82"));
}

} // namespace velmora::launch

#include "core/launch/PlatformExe.h"

#include "core/cache/DataFolders.h"
#include "core/ini/IniFile.h"
#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace velmora::launch {

namespace {

QStringList subfolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

bool isFile(const QString& name) {
    return QFileInfo(name).isFile();
}

// An installed executable and the name of the version folder that holds it (empty in the older
// layout, which has none).
struct Installed {
    QString version;
    QString exe;
};

// <base>/<arch>/8*/1cv8 for every architecture folder.
void addVersionFolders(const QString& base, QList<Installed>* out) {
    for (const QString& arch : subfolders(base))
        for (const QString& version : subfolders(base + '/' + arch))
            if (version.startsWith('8')) {
                const QString exe = base + '/' + arch + '/' + version + "/1cv8";
                if (isFile(exe))
                    out->append({version, exe});
            }
}

// The older layout: <base>/<arch>/1cv8.
void addArchFolders(const QString& base, QList<Installed>* out) {
    for (const QString& arch : subfolders(base)) {
        const QString exe = base + '/' + arch + "/1cv8";
        if (isFile(exe))
            out->append({QString(), exe});
    }
}

} // namespace

QStringList FindInstalledPlatforms(int v8Version) {
    const QString root = cache::PlatformRoot();
    QList<Installed> list;
    switch (v8Version) {
    case 81:
        return {root + "/1cv81/bin/1cv8"};
    case 82:
        addVersionFolders(root + "/1cv82", &list);
        addArchFolders(root + "/1C/v8.2", &list);
        break;
    case 83:
        addVersionFolders(root + "/1cv8", &list);
        addArchFolders(root + "/1C/v8.3", &list);
        break;
    default:
        addVersionFolders(root, &list);
        break;
    }
    // The version folder's name decides, in text order, whatever architecture folder holds it;
    // the older layout names no version and comes first. The full name only breaks ties.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(list.begin(), list.end(), [&](const Installed& a, const Installed& b) {
        const int byVersion = collator.compare(a.version, b.version);
        return byVersion != 0 ? byVersion < 0 : collator.compare(a.exe, b.exe) < 0;
    });
    QStringList names;
    for (const Installed& i : list)
        names.append(i.exe);
    names.removeDuplicates();
    return names;
}

QString GetPlatformExe(int v8Version, const QString& id) {
    QString exe;
    if (!settings::IsBlank(id)) {
        const ini::IniFile file(settings::GetSettingsFile(v8Version));
        if (file.readBool(id, "UseAppExe"))
            exe = file.readString(id, "AppExe");
    }
    if (settings::IsBlank(exe)) {
        const QStringList installed = FindInstalledPlatforms(v8Version);
        exe = installed.isEmpty() ? QString() : installed.last();
    }
    return exe;
}

QString DefaultPlatformExe(int v8Version) {
    const QString root = cache::PlatformRoot();
    if (v8Version == 81)
        return root + "/1cv81/bin/1cv8";
    if (v8Version == 82) {
        const QStringList installed = FindInstalledPlatforms(82);
        return installed.isEmpty() ? QString() : installed.last();
    }
    const QString starter = root + "/1cv8/common/1cestart";
    return isFile(starter) ? starter : root + "/1cv82/common/1cestart";
}

} // namespace velmora::launch

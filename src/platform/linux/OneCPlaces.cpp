/*
 * Builds the paths of 1C files below the home folder and finds installed 1cv8 executables by
 * scanning the disk. A root from installRoots() can be passed to findInstalled(), which picks the
 * layouts for the generation and gathers what the two scanners find in one list. The path builders
 * do not check that anything exists.
 */
#include "platform/OneCPlaces.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::platform::onec {

namespace {

QStringList subfolders(const QString& folder) {
    // A missing folder gives an empty list, so absent layouts can be scanned without a check.
    // Order is by name as text, so 8.3.10 comes before 8.3.9.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

bool isFile(const QString& name) {
    return QFileInfo(name).isFile();
}

// <base>/<arch>/8*/1cv8 for every architecture folder.
void addVersionFolders(const QString& base, QList<InstalledPlatform>* out) {
    for (const QString& arch : subfolders(base))
        for (const QString& version : subfolders(base + '/' + arch))
            if (version.startsWith('8')) {
                const QString exe = base + '/' + arch + '/' + version + "/1cv8";
                if (isFile(exe))
                    out->append({version, exe});
            }
}

// The older layout: <base>/<arch>/1cv8.
void addArchFolders(const QString& base, QList<InstalledPlatform>* out) {
    for (const QString& arch : subfolders(base)) {
        const QString exe = base + '/' + arch + "/1cv8";
        // The version stays null because this layout has no version folder to read it from.
        if (isFile(exe))
            out->append({QString(), exe});
    }
}

} // namespace

QString listFolder(bool generation81) {
    return QDir::homePath() +
           (generation81 ? QStringLiteral("/.1C/1cv81/") : QStringLiteral("/.1C/1cestart/"));
}

QString starterConfigFile() {
    return QDir::homePath() + QStringLiteral("/.1C/1cestart/1cestart.cfg");
}

QString dataFolder(int generation, bool /*roaming*/) {
    const QString base = QDir::homePath() + QStringLiteral("/.1cv8/1C/");
    switch (generation) {
    case 82:
        return base + QStringLiteral("1cv82/");
    case 81:
        return base + QStringLiteral("1cv81/");
    default:
        return base + QStringLiteral("1cv8/");
    }
}

QStringList installRoots() {
    const QString root = qEnvironmentVariable("VELMORA_PLATFORM_ROOT");
    return {root.isEmpty() ? QStringLiteral("/opt") : root};
}

QString executableName(const QString& name) {
    return name;
}

QList<InstalledPlatform> findInstalled(const QString& root, int generation) {
    QList<InstalledPlatform> list;
    switch (generation) {
    case 82:
        addVersionFolders(root + "/1cv82", &list);
        addArchFolders(root + "/1C/v8.2", &list);
        break;
    case 83:
        // With root /opt, this finds /opt/1cv8/x86_64/8.3.20/1cv8, and the next call finds
        // /opt/1C/v8.3/x86_64/1cv8.
        addVersionFolders(root + "/1cv8", &list);
        addArchFolders(root + "/1C/v8.3", &list);
        break;
    default:
        // Other generations look for the architecture folders directly below root.
        addVersionFolders(root, &list);
        break;
    }
    return list;
}

} // namespace velmora::platform::onec

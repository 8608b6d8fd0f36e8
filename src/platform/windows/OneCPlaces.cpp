/*
 * Builds the paths where 1C keeps its base lists, starter settings and data, and finds installed
 * platforms on disk. The list, settings and data paths are joined as text onto the known folders,
 * with no check that they exist. Only the platform search reads the disk, scanning a root folder
 * for version folders.
 */
#include "platform/OneCPlaces.h"

#include "platform/KnownFolders.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::platform::onec {

namespace {

// Known folder paths come without a trailing slash except at a drive root, so it is added only
// where absent.
QString withSlash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

QString appData() {
    return withSlash(knownFolderPath(KnownFolder::AppData));
}

// An absolute folder named by an environment variable, else empty.
QString variableFolder(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? QDir::fromNativeSeparators(value)
                                                           : QString();
}

} // namespace

QString listFolder(bool generation81) {
    return appData() +
           (generation81 ? QStringLiteral("1C/1Cv81/") : QStringLiteral("1C/1CEStart/"));
}

QString starterConfigFile() {
    return appData() + QStringLiteral("1C/1CEStart/1CEStart.cfg");
}

QString dataFolder(int generation, bool roaming) {
    const QString base =
        withSlash(knownFolderPath(roaming ? KnownFolder::AppData : KnownFolder::LocalAppData)) +
        QStringLiteral("1C/");
    switch (generation) {
    case 82:
        return base + QStringLiteral("1Cv82/");
    case 81:
        return base + QStringLiteral("1Cv81/");
    // Every generation other than 81 and 82 shares this folder, so 83 gives "1C/1Cv8/".
    default:
        return base + QStringLiteral("1Cv8/");
    }
}

QStringList installRoots() {
    // The native Program Files folder first (a 32-bit process sees the x86 one as %ProgramFiles%,
    // and %ProgramW6432% names the native one), then the x86 one.
    QStringList roots;
    for (const char* name : {"ProgramW6432", "ProgramFiles", "ProgramFiles(x86)"}) {
        const QString folder = variableFolder(name);
        // In a 64-bit process the first two variables normally name the same folder, so the repeat
        // is dropped, ignoring case as Windows paths do.
        if (!folder.isEmpty() && !roots.contains(folder, Qt::CaseInsensitive))
            roots.append(folder);
    }
    if (roots.isEmpty())
        roots.append(knownFolderPath(KnownFolder::ProgramFiles));
    return roots;
}

QString executableName(const QString& name) {
    return name + QStringLiteral(".exe");
}

QList<InstalledPlatform> findInstalled(const QString& root, int generation) {
    QString base = root;
    // For a generation other than 82 or 83 the version folders are looked for directly in the
    // root.
    if (generation == 82)
        base += QStringLiteral("/1cv82");
    else if (generation == 83)
        base += QStringLiteral("/1cv8");
    QList<InstalledPlatform> list;
    // The order is by text, not by version number: "8.3.10" comes before "8.3.9".
    const QStringList versions =
        QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& version : versions) {
        if (!version.startsWith('8'))
            continue;
        const QString exe = base + '/' + version + QStringLiteral("/bin/1cv8.exe");
        // A version folder without the executable is left out of the result.
        if (QFileInfo(exe).isFile())
            list.append({version, exe});
    }
    return list;
}

} // namespace velmora::platform::onec

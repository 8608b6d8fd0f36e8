/*
 * Maps a known folder kind to a Linux path, taken from XDG variables, Qt or an override variable;
 * paths are returned without checking that they exist.
 */
#include "platform/KnownFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace velmora::platform {

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the default below $HOME.
QString xdgFolder(const char* variable, const QString& fallbackBelowHome) {
    const QString value = qEnvironmentVariable(variable);
    // A relative value is ignored, as the XDG base directory specification requires.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + '/' + fallbackBelowHome;
}

} // namespace

QString knownFolderPath(KnownFolder folder) {
    switch (folder) {
    case KnownFolder::AppData:
        return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    case KnownFolder::LocalAppData:
        return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    case KnownFolder::Programs:
        // With XDG_DATA_HOME=/data this gives /data/applications.
        return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) +
               QStringLiteral("/applications");
    case KnownFolder::Desktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case KnownFolder::ProgramFiles: {
        // A non-empty variable replaces /opt as the root, the same rule installRoots() follows.
        const QString root = qEnvironmentVariable("VELMORA_PLATFORM_ROOT");
        return root.isEmpty() ? QStringLiteral("/opt") : root;
    }
    }
    return {};
}

} // namespace velmora::platform

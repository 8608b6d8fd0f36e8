#include "ShellFolder.h"

#include "core/io/MakePath.h"

#include <QDir>
#include <QStandardPaths>

namespace velmora::settings {

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the default below $HOME.
QString xdgFolder(const char* variable, const QString& fallbackBelowHome) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + '/' + fallbackBelowHome;
}

QString path(SpecialFolder folder) {
    switch (folder) {
    case SpecialFolder::AppData:
        return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    case SpecialFolder::LocalAppData:
        return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    case SpecialFolder::Programs:
        return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) +
               QStringLiteral("/applications");
    case SpecialFolder::Desktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case SpecialFolder::ProgramFiles: {
        const QString root = qEnvironmentVariable("VELMORA_PLATFORM_ROOT");
        return root.isEmpty() ? QStringLiteral("/opt") : root;
    }
    }
    return {};
}

} // namespace

QString GetSpecialFolder(SpecialFolder folder) {
    QString result = QDir::cleanPath(path(folder));
    if (result.isEmpty() || result == QLatin1String("."))
        return QStringLiteral("/");
    if (folder != SpecialFolder::ProgramFiles)
        io::makePath(result); // like the shell, create a missing per-user folder; failure is
                              // met by whoever uses the path
    if (!result.endsWith('/'))
        result += '/';
    return result;
}

} // namespace velmora::settings

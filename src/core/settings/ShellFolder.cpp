/*
 * Turns a SpecialFolder into a usable path: the value is mapped to the platform layer's own
 * enumeration, the path is looked up there and cleaned, and a missing per-user folder is created
 * before the trailing slash is added.
 */
#include "ShellFolder.h"

#include "core/io/MakePath.h"
#include "platform/KnownFolders.h"

#include <QDir>

namespace velmora::settings {

namespace {

platform::KnownFolder knownFolder(SpecialFolder folder) {
    switch (folder) {
    case SpecialFolder::AppData:
        return platform::KnownFolder::AppData;
    case SpecialFolder::LocalAppData:
        return platform::KnownFolder::LocalAppData;
    case SpecialFolder::Programs:
        return platform::KnownFolder::Programs;
    case SpecialFolder::Desktop:
        return platform::KnownFolder::Desktop;
    case SpecialFolder::ProgramFiles:
        break;
    }
    // Reached by ProgramFiles and by a number cast to SpecialFolder that matches no enumerator, so
    // the function returns a value in each case.
    return platform::KnownFolder::ProgramFiles;
}

QString path(SpecialFolder folder) {
    return platform::knownFolderPath(knownFolder(folder));
}

} // namespace

QString GetSpecialFolder(SpecialFolder folder) {
    QString result = QDir::cleanPath(path(folder));
    // Tested before the slash is added: "." would otherwise become "./" and depend on the current
    // directory.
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

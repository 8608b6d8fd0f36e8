/*
 * Resolves a folder kind to a path with forward slashes and no trailing slash, except at a drive
 * root. The application data and Program Files kinds take an absolute environment variable first
 * and ask the shell otherwise; the desktop and Programs kinds ask only the shell. A failed shell
 * lookup gives an empty string.
 */
#include "platform/KnownFolders.h"

#include <QDir>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace velmora::platform {

namespace {

QString shellFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    QString result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    // The buffer has to be freed even when the call failed; a null pointer is accepted.
    CoTaskMemFree(path);
    return result;
}

// The variable when it names an absolute folder (as %APPDATA% does for the programs started with
// it), else the shell's known folder.
QString variableOrShell(const char* variable, REFKNOWNFOLDERID id) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::fromNativeSeparators(value);
    return shellFolder(id);
}

} // namespace

QString knownFolderPath(KnownFolder folder) {
    QString path;
    switch (folder) {
    case KnownFolder::AppData:
        path = variableOrShell("APPDATA", FOLDERID_RoamingAppData);
        break;
    case KnownFolder::LocalAppData:
        path = variableOrShell("LOCALAPPDATA", FOLDERID_LocalAppData);
        break;
    case KnownFolder::ProgramFiles:
        path = variableOrShell("ProgramFiles", FOLDERID_ProgramFiles);
        break;
    case KnownFolder::Desktop:
        path = shellFolder(FOLDERID_Desktop);
        break;
    case KnownFolder::Programs:
        path = shellFolder(FOLDERID_Programs);
        break;
    }
    // Stopping at three characters keeps "C:/" whole, while "D:/Data/" becomes "D:/Data".
    while (path.size() > 3 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace velmora::platform

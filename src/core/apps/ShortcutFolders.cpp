/*
 * Collects shortcut files from application folders for display and choice. Each folder is scanned
 * to a depth of one subfolder, and the path relative to that folder serves both as the shown text
 * and as the identity by which an earlier folder hides a later one.
 */
#include "core/apps/ShortcutFolders.h"

#include "core/settings/ShellFolder.h"
#include "platform/ShellShortcut.h"

#include <QCollator>
#include <QDir>
#include <QSet>

#include <algorithm>

namespace velmora::apps {

namespace {

QStringList sortedNames(const QDir& dir, QDir::Filters filters, const QStringList& patterns) {
    // The directory's own sorting is off because the collator orders the names: case is ignored
    // and digits compare as numbers, so "app2" comes before "app10".
    QStringList names = dir.entryList(patterns, filters, QDir::NoSort);
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

QString withSlash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

QVector<ShortcutFile> listShortcuts(const QString& folder, bool subfolders) {
    QVector<ShortcutFile> found;
    // Without this test the added slash would turn an empty name into "/", and the root folder
    // would be listed.
    if (folder.isEmpty())
        return found;
    const QString base = withSlash(folder);
    const QDir dir(base);
    const QString pattern = '*' + platform::shellShortcutExtension();
    for (const QString& name : sortedNames(dir, QDir::Files, {pattern}))
        found.append({name, base + name});
    if (!subfolders)
        return found;
    for (const QString& sub : sortedNames(dir, QDir::Dirs | QDir::NoDotAndDotDot, {})) {
        const QDir subDir(base + sub);
        for (const QString& name : sortedNames(subDir, QDir::Files, {pattern}))
            found.append({sub + '/' + name, base + sub + '/' + name});
    }
    return found;
}

QStringList installedApplicationFolders() {
    // The order gives the user's folder precedence in listInstalledShortcuts.
    return {settings::GetSpecialFolder(settings::SpecialFolder::Programs),
            QStringLiteral("/usr/share/applications/")};
}

QVector<ShortcutFile> listInstalledShortcuts(const QStringList& folders) {
    QVector<ShortcutFile> all;
    QSet<QString> seen;
    for (const QString& folder : folders)
        for (const ShortcutFile& file : listShortcuts(folder, true))
            if (!seen.contains(file.shown)) {
                seen.insert(file.shown);
                all.append(file);
            }
    return all;
}

} // namespace velmora::apps

/*
 * Picks an icon for a file name by trying sources from the most specific to the most general: the
 * desktop entry's own icon, the theme icon named after a program, then the file type. A null QIcon
 * from one step means no match and lets the next one run. Lookups by theme name go through
 * themeIcon, so its symbolic fallback applies to them too.
 */
#include "gui/apps/FileIcon.h"

#include "core/apps/DesktopEntry.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace velmora::gui {

namespace {

QIcon desktopEntryIcon(const QString& fileName) {
    apps::DesktopEntry entry;
    if (!apps::readDesktopEntry(fileName, &entry) || entry.icon.isEmpty())
        return {};
    if (entry.icon.startsWith('/'))
        return QFileInfo(entry.icon).isFile() ? QIcon(entry.icon) : QIcon();
    return themeIcon(entry.icon);
}

QIcon fileTypeIcon(const QFileInfo& file) {
    const QMimeDatabase mimes;
    // A file that does not exist has no content to inspect, so its extension alone decides the
    // type.
    const QMimeType type =
        file.exists() ? mimes.mimeTypeForFile(file)
                      : mimes.mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
    QIcon icon = themeIcon(type.iconName());
    if (icon.isNull())
        icon = themeIcon(type.genericIconName());
    if (icon.isNull()) {
        const QFileIconProvider provider;
        icon = file.exists() ? provider.icon(file) : provider.icon(QFileIconProvider::File);
    }
    return icon;
}

} // namespace

QIcon themeIcon(const QString& name) {
    if (name.isEmpty())
        return {};
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    const QString symbolic = name + QStringLiteral("-symbolic");
    return QIcon::hasThemeIcon(symbolic) ? QIcon::fromTheme(symbolic) : QIcon();
}

QIcon GetFileIcon(const QString& fileName, bool small) {
    Q_UNUSED(small);
    if (fileName.trimmed().isEmpty())
        return {};
    QString path = fileName;
    // A name with a slash skips the PATH search; a bare name not found there is kept as given.
    if (!path.contains('/')) {
        const QString found = QStandardPaths::findExecutable(path);
        if (!found.isEmpty())
            path = found;
    }
    const QFileInfo file(path);
    if (file.suffix() == QLatin1String("desktop") && file.isFile()) {
        const QIcon own = desktopEntryIcon(path);
        if (!own.isNull())
            return own;
    }
    // Directories can carry the executable bit too, hence the isFile test.
    if (file.isFile() && file.isExecutable()) {
        const QIcon named = themeIcon(file.fileName());
        if (!named.isNull())
            return named;
    }
    return fileTypeIcon(file);
}

} // namespace velmora::gui

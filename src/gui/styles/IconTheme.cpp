#include "gui/styles/IconTheme.h"

#include <QIcon>
#include <QStandardPaths>
#include <QStringList>

namespace velmora::gui {

void installIconTheme() {
    // Some platform integrations (offscreen, minimal) name no search paths: the freedesktop
    // "icons" folders of the data directories are always looked in.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);

    const QString fallback = QString::fromLatin1(kFallbackIconTheme);
    QIcon::setFallbackThemeName(fallback);
    // "hicolor" is the freedesktop base every theme inherits; a desktop that names only it (or
    // nothing, as a bare window manager does) has chosen no theme.
    const QString chosen = QIcon::themeName();
    if (chosen.isEmpty() || chosen == QLatin1String("hicolor"))
        QIcon::setThemeName(fallback);
}

} // namespace velmora::gui

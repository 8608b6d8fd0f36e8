/*
 * Chooses between dark and light from the GTK theme's name first and the desktop's palette second.
 * The palette is kept for the life of the process, since an applied style replaces the
 * application's own and would then answer for the desktop.
 */
#include "gui/styles/DesktopScheme.h"

#include <QGuiApplication>

#include <optional>

namespace velmora::gui {

namespace {

std::optional<QPalette>& desktopPalette() {
    static std::optional<QPalette> palette;
    return palette;
}

} // namespace

bool desktopPrefersDark(const QPalette& palette, const QString& gtkTheme) {
    const QString theme = gtkTheme.trimmed().toLower();
    if (theme.endsWith(QLatin1String(":dark")) || theme.endsWith(QLatin1String("-dark")))
        return true;
    if (!theme.isEmpty() &&
        (theme.endsWith(QLatin1String(":light")) || theme.endsWith(QLatin1String("-light"))))
        return false;
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

bool desktopPrefersDark() {
    rememberDesktopPalette();
    return desktopPrefersDark(desktopPalette().value_or(QPalette()),
                              qEnvironmentVariable("GTK_THEME"));
}

void rememberDesktopPalette() {
    // Without a QGuiApplication nothing is stored, so a later call can still capture the palette.
    if (!desktopPalette() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        desktopPalette() = QGuiApplication::palette();
}

} // namespace velmora::gui

#pragma once

#include <QPalette>
#include <QString>

namespace velmora::gui {

// Whether the desktop asks for a dark look. A GTK theme named as a dark variant ("Adwaita:dark",
// "Adwaita-dark") says so; otherwise the desktop's palette does, by a window darker than its text.
bool desktopPrefersDark(const QPalette& desktopPalette, const QString& gtkTheme);

// The same for this session: GTK_THEME and the palette the desktop gave the program before the
// first style replaced it.
bool desktopPrefersDark();

// Keeps the desktop's palette; the first call wins, so it is made before a style is applied.
void rememberDesktopPalette();

} // namespace velmora::gui

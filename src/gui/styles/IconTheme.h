#pragma once

namespace velmora::gui {

// Icons of message boxes, menus and buttons come from the desktop's freedesktop icon theme; where
// the desktop names none, or its theme lacks an icon, from "Adwaita" (Debian's
// adwaita-icon-theme). Safe to call more than once.
void installIconTheme();

// The theme every missing icon is looked up in.
inline constexpr const char* kFallbackIconTheme = "Adwaita";

} // namespace velmora::gui

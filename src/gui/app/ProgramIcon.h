#pragma once

#include <QIcon>

namespace velmora::gui {

// The program's own icon (a stack of infobases with a launch arrow), drawn at 16, 22, 24, 32, 48
// and 256 pixels; used by the windows, the tray and the About dialog.
QIcon programIcon();

// Makes the program's resources (icon, style pictures) available; safe to call more than once.
void loadProgramResources();

} // namespace velmora::gui

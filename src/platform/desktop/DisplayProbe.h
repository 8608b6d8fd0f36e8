#pragma once

namespace velmora::desktop {

// True when a window can be opened. Always on Windows. On Linux: a Qt platform is chosen explicitly
// (QT_QPA_PLATFORM), the Wayland socket named by WAYLAND_DISPLAY exists, or the X server named by
// DISPLAY accepts a connection. Asked before the application object exists, because Qt aborts
// without a display.
bool displayAvailable();

} // namespace velmora::desktop

// Tray icon, hot keys and window placement of the main window.
#include "TFormMain.h"

namespace velmora::gui {

void TFormMain::registerHotKeysAtStart() {}

bool TFormMain::hideToTrayOnClose() const {
    return false;
}

void TFormMain::hideToTray() {}

void TFormMain::SaveFormPos() {}

void TFormMain::unregisterHotKeys() {}

void TFormMain::releaseTrayIcon() {}

} // namespace velmora::gui

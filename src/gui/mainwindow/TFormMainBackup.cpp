// The main window's service operations; the work is the core's, the controls are gui/backup's.
#include "gui/mainwindow/TFormMain.h"

#include "gui/backup/ServiceActions.h"

namespace velmora::gui {

void TFormMain::buildServiceActions() {
    serviceActions_ = new ServiceActions(this, areaPlaces(), trees_, settingsPage_);
}

} // namespace velmora::gui

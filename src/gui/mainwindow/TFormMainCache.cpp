// Cache clearing from the main window; the work is the core's, the controls are gui/cache's.
#include "gui/mainwindow/TFormMain.h"

#include "gui/cache/CacheClearingPanel.h"

namespace velmora::gui {

void TFormMain::buildCacheClearing() {
    cacheClearing_ = new CacheClearingPanel(this, areaPlaces(), trees_);
}

} // namespace velmora::gui

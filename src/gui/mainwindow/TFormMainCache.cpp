// Cache clearing from the main window; the work is the core's, the controls are gui/cache's.
#include "gui/mainwindow/TFormMain.h"

#include "gui/cache/CacheClearingPanel.h"

namespace velmora::gui {

void TFormMain::buildCacheClearing() {
    cacheClearing_ = new CacheClearingPanel(this, trees_);
}

void TFormMain::ClearCacheForConfig() {
    cacheClearing_->ClearCacheForConfig();
}

void TFormMain::ClearCacheForAllConfigs() {
    cacheClearing_->ClearCacheForAllConfigs();
}

} // namespace velmora::gui

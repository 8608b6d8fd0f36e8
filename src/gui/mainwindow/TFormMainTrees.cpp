// The infobase trees of the main window.
#include "gui/mainwindow/TFormMain.h"

#include "gui/trees/InfobaseTrees.h"

namespace velmora::gui {

void TFormMain::firstFillTree(int v8Version) {
    trees_->firstFill(v8Version);
}

} // namespace velmora::gui

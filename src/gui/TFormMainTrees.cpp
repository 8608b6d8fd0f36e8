// The infobase trees of the main window.
#include "TFormMain.h"

namespace velmora::gui {

void TFormMain::firstFillTree(int v8Version) {
    Q_UNUSED(v8Version);
}

} // namespace velmora::gui

// The infobase trees of the main window.
#include "gui/mainwindow/TFormMain.h"

#include "gui/trees/InfobaseTrees.h"

#include "core/settings/ProgramSettings.h"

namespace velmora::gui {

void TFormMain::firstFillTree(int v8Version) {
    trees_->firstFill(v8Version, settingsIni_.readString(settings::key::ItemSelected,
                                                         QStringLiteral("v%1").arg(v8Version)));
}

} // namespace velmora::gui

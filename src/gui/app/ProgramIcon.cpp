#include "gui/app/ProgramIcon.h"

#include <QSize>
#include <QString>

// The resources live in a static library: without this call the linker may leave them out.
static void initProgramResources() {
    Q_INIT_RESOURCE(velmora);
}

namespace velmora::gui {

void loadProgramResources() {
    initProgramResources();
}

QIcon programIcon() {
    loadProgramResources();
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/velmora-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace velmora::gui

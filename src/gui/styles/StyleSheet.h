#pragma once

#include "gui/styles/StyleThemes.h"

#include <QString>

namespace velmora::gui {

// The application style sheet of a style: faces, frames and the colours of the places the
// palette does not reach (bottom bar, status bar, group headers, minor commands).
QString styleSheetOf(const StyleColours& colours);

} // namespace velmora::gui

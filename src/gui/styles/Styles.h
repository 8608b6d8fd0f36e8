#pragma once

#include <QString>

namespace velmora::gui {

// Applies a named visual style of the program ("Silver", ...). An unknown name leaves the look as
// it is; start-up goes on either way.
void applyStyle(const QString& styleName);

} // namespace velmora::gui

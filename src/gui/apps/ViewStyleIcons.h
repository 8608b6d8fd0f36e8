#pragma once

#include <QColor>
#include <QIcon>

namespace velmora::gui {

// The pictures of the four view-style buttons of the application list (0 small icons, 1 icons,
// 2 list, 3 table), drawn in the given colour so that they need no icon theme and suit dark and
// light styles alike.
QIcon viewStyleIcon(int style, const QColor& color);

} // namespace velmora::gui

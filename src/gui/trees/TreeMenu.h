#pragma once

class QAction;
class QMenu;

namespace velmora::gui {

// The trees' context menu is filled by several areas of the window, each adding its own items
// whenever it is built. This keeps the menu in its one fixed order whatever the build order:
// an item goes to the place its object name has in that order, and separators stand only
// between groups that have items.
//
// Items whose object name is not in the order go last.
void placeTreeMenuItem(QMenu* menu, QAction* action);

} // namespace velmora::gui

#pragma once

#include <QIcon>

namespace velmora::gui {

// The pictures of the infobase trees, one per picture role of the data tree (0 group, 1 removed
// configurations, 2 infobase, 3 in use, 4 folder missing, 5 newer release, 6 favorites group,
// 7 favorite). Drawn by the program itself; an unknown role gives an empty icon.
QIcon treePictureIcon(int picture);

// The pictures of the infobase tabs: a database in the colour of the generation (83, 82, 81;
// any other code gives an empty icon) and a clock for the run history.
QIcon generationTabIcon(int v8Version);
QIcon historyTabIcon();

// The header buttons of a tree: expand the whole list (arrows apart) and collapse it (arrows
// together), over a small tree outline.
QIcon treeExpandIcon();
QIcon treeCollapseIcon();

} // namespace velmora::gui

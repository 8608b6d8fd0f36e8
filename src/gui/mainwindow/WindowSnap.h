#pragma once

class QWidget;

namespace velmora::gui {

// Makes a top-level window cling to the edges of the usable area of its screen when it is
// moved to within a few pixels of them (see placement::SnapToScreenEdges). Only a shown window
// in its normal state snaps; the helper lives as long as the window.
void snapToScreenEdges(QWidget* window);

} // namespace velmora::gui

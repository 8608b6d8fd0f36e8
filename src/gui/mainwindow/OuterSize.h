#pragma once

class QSize;
class QWidget;

namespace velmora::gui {

// Gives a top-level window an outer size, the window manager's frame included. Before the
// window is shown nobody knows how thick that frame will be, so the window is sized as if it
// had none and corrected once, as soon as the frame appears; a window that never gets a frame
// (no window manager) keeps the size as it is. The correction is dropped when the window is
// maximised or the frame has not appeared within a few seconds of showing.
void resizeOuter(QWidget* window, const QSize& outer);

} // namespace velmora::gui

#pragma once

namespace velmora::gui {

// The state of the modifier keys as of the event being handled (not the physical state now).
bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();

} // namespace velmora::gui

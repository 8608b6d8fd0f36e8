#pragma once

#include <QSize>

class QWidget;

namespace velmora::gui {

// The room a window may take on the screen it is on (the primary screen before it is shown): the
// screen's area left free by panels, less the frame the window manager adds.
QSize screenRoom(const QWidget* window);

// Keeps a window within that room: it becomes its maximum size, and a window already larger is
// made smaller. Dialogs call it when they are shown, so that their buttons stay on the screen.
void fitToScreen(QWidget* window);

} // namespace velmora::gui

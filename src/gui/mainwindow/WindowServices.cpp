/*
 * Reports whether Shift, Ctrl or Alt is held, each by testing one flag, so other keys held with it
 * don't matter.
 */
#include "gui/mainwindow/WindowServices.h"

#include <QGuiApplication>

namespace velmora::gui {

bool IsShiftDown() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool IsCtrlDown() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

bool IsAltDown() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
}

} // namespace velmora::gui

/*
 * Turns mouse events into a hot state and a click signal on top of the elided label. Moves and
 * leaving go through setHot(), which alone changes the underline.
 */
#include "gui/widgets/LinkLabel.h"

#include <QMouseEvent>

namespace velmora::gui {

LinkLabel::LinkLabel(QWidget* parent, bool needsCtrl)
    : ElidedLabel(parent)
    , needsCtrl_(needsCtrl) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // be noticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    if (!needsCtrl_) {
        setCursor(Qt::PointingHandCursor);
        setForegroundRole(QPalette::Link);
    }
}

void LinkLabel::setHot(bool hot) {
    // Moves arrive constantly; an unchanged state returns before the font and cursor are set
    // again.
    if (hot == hot_)
        return;
    hot_ = hot;
    QFont f = font();
    f.setUnderline(hot);
    setFont(f);
    if (needsCtrl_) {
        if (hot)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
    // Ctrl is read from the move event, so pressing or releasing it over a still mouse shows at
    // the next move.
    setHot(!needsCtrl_ || event->modifiers().testFlag(Qt::ControlModifier));
    ElidedLabel::mouseMoveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    ElidedLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that began here but is released outside the label is no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    ElidedLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked(event->modifiers());
}

void LinkLabel::leaveEvent(QEvent* event) {
    setHot(false);
    ElidedLabel::leaveEvent(event);
}

void LinkLabel::changeEvent(QEvent* event) {
    // A link that is switched off while hot would keep its underline.
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            setHot(false);
        // A link that cannot be followed looks like plain (disabled) text.
        if (!needsCtrl_)
            setForegroundRole(isEnabled() ? QPalette::Link : QPalette::WindowText);
    }
    ElidedLabel::changeEvent(event);
}

} // namespace velmora::gui

#pragma once

#include "gui/widgets/ElidedLabel.h"

namespace velmora::gui {

// A one-line label that acts as a link: while the mouse is over it (and, for a link that needs
// Ctrl, only while Ctrl is held) it shows a hand cursor and underlines its text; a click with the
// left button emits clicked() with the modifier keys held at that moment. A text too long for the
// room is shortened (see ElidedLabel).
class LinkLabel : public ElidedLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr, bool needsCtrl = false);

    // Whether the link shows itself as one now (hand cursor, underline).
    bool isHot() const { return hot_; }

signals:
    void clicked(Qt::KeyboardModifiers modifiers);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHot(bool hot);

    const bool needsCtrl_;
    bool hot_ = false;
    bool pressed_ = false;
};

} // namespace velmora::gui

#pragma once

#include <QFrame>

class QLabel;
class QTimer;

namespace velmora::gui {

// A small notice over a window, for a balloon where no tray shows one: a title in bold over its
// text, in a frame of its own, that closes itself after its time. It is a child of the window, not
// a tool tip, so that a message box closing over it does not take it away; it takes no focus and a
// click closes it early. A window shows one notice at a time: a new one replaces the old.
class TimedNotice : public QFrame {
    Q_OBJECT
public:
    // Shows a notice in the window of `anchor` with its top left corner near a point on the screen,
    // moved as far as needed to lie whole within the window. Texts are shown as plain text.
    static TimedNotice* showNotice(QWidget* anchor, const QPoint& globalPoint, const QString& title,
                                   const QString& text, int milliseconds);

    QString title() const;
    QString text() const;
    // The timer that closes the notice.
    QTimer* closeTimer() const { return timer_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TimedNotice(QWidget* window, const QString& title, const QString& text, int milliseconds);

    QLabel* title_;
    QLabel* text_;
    QTimer* timer_;
};

} // namespace velmora::gui

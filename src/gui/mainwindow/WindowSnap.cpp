#include "gui/mainwindow/WindowSnap.h"

#include "core/placement/ScreenSnap.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace velmora::gui {

namespace {

class ScreenSnapper : public QObject {
public:
    explicit ScreenSnapper(QWidget* window)
        : QObject(window)
        , window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Move)
            snap();
        return false;
    }

private:
    void snap() {
        if (!window_->isVisible() || !window_->isWindow() ||
            (window_->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect frame = window_->frameGeometry();
        const QPoint target = placement::SnapToScreenEdges(frame, screen->availableGeometry());
        if (target == frame.topLeft()) {
            requested_.reset();
            return;
        }
        // Asked once already and the window manager kept the window where it was: do not ask
        // again, or the two of us would move the window back and forth.
        if (requested_ == target)
            return;
        requested_ = target;
        window_->move(target);
    }

    QWidget* window_;
    std::optional<QPoint> requested_;
};

} // namespace

void snapToScreenEdges(QWidget* window) {
    new ScreenSnapper(window);
}

} // namespace velmora::gui

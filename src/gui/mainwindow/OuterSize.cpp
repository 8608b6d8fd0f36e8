#include "gui/mainwindow/OuterSize.h"

#include <QEvent>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

namespace velmora::gui {

namespace {

// How long after showing the frame may still appear.
constexpr int kFrameWaitMs = 3000;

QSize decorationOf(const QWidget* window) {
    return window->frameGeometry().size() - window->geometry().size();
}

// Waits for the frame of a window that was sized before it had one.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget* window, const QSize& outer)
        : QObject(window)
        , window_(window)
        , outer_(outer) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!timerStarted_) {
                timerStarted_ = true;
                QTimer::singleShot(kFrameWaitMs, this, [this] { deleteLater(); });
            }
            // The frame may come with the events after showing.
            QTimer::singleShot(0, this, [this] { correct(); });
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // At once, before other watchers of the window (snapping to the screen edges) see
            // the size that still lacks the frame.
            correct();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void correct() {
        if (done_ || !window_->isVisible())
            return;
        if (window_->windowState() &
            (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
            finish();
            return;
        }
        const QSize decoration = decorationOf(window_);
        if (decoration.isNull())
            return; // no frame yet
        window_->resize(outer_ - decoration);
        finish();
    }

    void finish() {
        done_ = true;
        window_->removeEventFilter(this);
        deleteLater();
    }

    QWidget* window_;
    QSize outer_;
    bool timerStarted_ = false;
    bool done_ = false;
};

} // namespace

void resizeOuter(QWidget* window, const QSize& outer) {
    const QSize decoration = decorationOf(window);
    window->resize(outer - decoration);
    if (!window->isVisible() || decoration.isNull())
        new FrameWatcher(window, outer);
}

} // namespace velmora::gui

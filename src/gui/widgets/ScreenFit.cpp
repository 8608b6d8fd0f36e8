/*
 * Works out how large a window's content may be on its screen and caps the window to that.
 * fitToScreen gets the limit from screenRoom, which takes the frame's extent off the available
 * area: the measured extent once the window is visible, an assumed one before.
 */
#include "gui/widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velmora::gui {

namespace {

// The frame of a window not shown yet: borders and a title bar of a usual window manager.
constexpr int kAssumedFrameWidth = 2 * 6;
constexpr int kAssumedFrameHeight = 6 + 32;

} // namespace

QSize screenRoom(const QWidget* window) {
    const QScreen* screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QSize available = screen->availableGeometry().size();
    int frameWidth = kAssumedFrameWidth;
    int frameHeight = kAssumedFrameHeight;
    // Equal geometries mean no frame can be measured, so the assumed extent stays.
    if (window && window->isVisible() && window->frameGeometry() != window->geometry()) {
        frameWidth = window->frameGeometry().width() - window->width();
        frameHeight = window->frameGeometry().height() - window->height();
    }
    return {std::max(available.width() - frameWidth, 1),
            std::max(available.height() - frameHeight, 1)};
}

void fitToScreen(QWidget* window) {
    if (!window)
        return;
    const QSize room = screenRoom(window);
    // A maximum below the minimum is avoided: room 800x500 with minimum 900x400 gives 900x500.
    window->setMaximumSize(room.expandedTo(window->minimumSize()));
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
}

} // namespace velmora::gui

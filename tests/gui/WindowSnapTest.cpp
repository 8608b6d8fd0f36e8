/*
 * Checks that snapToScreenEdges() pulls a shown window onto a near edge of the available screen
 * area, leaves it alone further off and does not move a hidden one. Each move is followed by
 * settle(), so that events still waiting are handled before the position is read.
 */
#include "gui/mainwindow/WindowSnap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(WindowSnap, AShownWindowClingsToANearEdgeAndStaysWhereMovedOtherwise) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    QWidget window;
    window.resize(200, 150);
    velmora::gui::snapToScreenEdges(&window);
    window.move(area.left() + 100, area.top() + 100);
    window.show();
    settle();
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(frame.topLeft(), area.topLeft() + QPoint(100, 100)) << "nothing near";

    window.move(area.left() + 20, area.top() + 100);
    settle();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(area.left(), area.top() + 100));

    // right() of a QRect is left + width - 1, hence the + 1: the frame ends 25 pixels short of the
    // right edge and 10 short of the bottom.
    window.move(area.right() + 1 - frame.width() - 25, area.bottom() + 1 - frame.height() - 10);
    settle();
    EXPECT_EQ(window.frameGeometry().bottomRight(), area.bottomRight()) << "the corner";

    // Gaps of 20 and 25 pixels snap above; 31 is too far.
    window.move(area.left() + 31, area.top() + 100);
    settle();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(area.left() + 31, area.top() + 100));
}

TEST(WindowSnap, AHiddenWindowIsPlacedExactlyAsAsked) {
    QWidget window;
    window.resize(200, 150);
    velmora::gui::snapToScreenEdges(&window);
    window.move(5, 5);
    settle();
    EXPECT_EQ(window.pos(), QPoint(5, 5));
}

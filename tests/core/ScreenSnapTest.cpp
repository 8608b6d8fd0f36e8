#include "core/placement/ScreenSnap.h"

#include <gtest/gtest.h>

using velmora::placement::SnapToScreenEdges;

namespace {

// A usable area that does not start at the origin (a panel at the top and at the left).
const QRect kArea(100, 40, 1820, 1000); // right edge at 1920, bottom edge at 1040
const QSize kWindow(600, 500);

struct SnapCase {
    const char* what;
    QPoint from;
    QPoint expected;
};

class ScreenSnapTable : public ::testing::TestWithParam<SnapCase> {};

} // namespace

TEST_P(ScreenSnapTable, SnapsWithinThirtyPixels) {
    const SnapCase& c = GetParam();
    EXPECT_EQ(SnapToScreenEdges(QRect(c.from, kWindow), kArea, 30), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ScreenSnapTable,
    ::testing::Values(SnapCase{"middle", {500, 300}, {500, 300}},
                      // left edge at 100
                      SnapCase{"left inside", {115, 300}, {100, 300}},
                      SnapCase{"left outside the area", {80, 300}, {100, 300}},
                      SnapCase{"left exactly 30", {130, 300}, {100, 300}},
                      SnapCase{"left exactly 30 outside", {70, 300}, {100, 300}},
                      SnapCase{"left beyond 30", {131, 300}, {131, 300}},
                      SnapCase{"left beyond 30 outside", {69, 300}, {69, 300}},
                      // right edge at 1920: the window's right edge is x + 600
                      SnapCase{"right inside", {1310, 300}, {1320, 300}},
                      SnapCase{"right past the edge", {1340, 300}, {1320, 300}},
                      SnapCase{"right exactly 30", {1290, 300}, {1320, 300}},
                      SnapCase{"right beyond 30", {1289, 300}, {1289, 300}},
                      SnapCase{"right beyond 30 past the edge", {1351, 300}, {1351, 300}},
                      // top edge at 40
                      SnapCase{"top inside", {500, 55}, {500, 40}},
                      SnapCase{"top above the area", {500, 20}, {500, 40}},
                      SnapCase{"top exactly 30", {500, 70}, {500, 40}},
                      SnapCase{"top beyond 30", {500, 71}, {500, 71}},
                      // bottom edge at 1040: the window's bottom edge is y + 500
                      SnapCase{"bottom inside", {500, 520}, {500, 540}},
                      SnapCase{"bottom below the area", {500, 560}, {500, 540}},
                      SnapCase{"bottom exactly 30", {500, 510}, {500, 540}},
                      SnapCase{"bottom beyond 30", {500, 509}, {500, 509}},
                      // corners: both axes at once
                      SnapCase{"top left", {110, 60}, {100, 40}},
                      SnapCase{"top right", {1300, 25}, {1320, 40}},
                      SnapCase{"bottom left", {85, 525}, {100, 540}},
                      SnapCase{"bottom right", {1335, 555}, {1320, 540}},
                      SnapCase{"corner, one axis beyond", {110, 200}, {100, 200}},
                      SnapCase{"exactly placed", {100, 40}, {100, 40}}));

TEST(ScreenSnap, AWindowAsWideAsTheAreaClingsToTheLeftEdge) {
    // Both edges are near at once: the left one wins, the window stays on the screen.
    EXPECT_EQ(SnapToScreenEdges(QRect(QPoint(90, 30), QSize(1810, 990)), kArea, 30),
              QPoint(100, 40));
}

TEST(ScreenSnap, NoAreaLeavesThePositionAlone) {
    EXPECT_EQ(SnapToScreenEdges(QRect(QPoint(5, 5), kWindow), QRect(), 30), QPoint(5, 5));
}

/*
 * Moves a window position onto a screen edge that lies within the given distance, each axis on its
 * own, so a window can snap into a corner.
 */
#include "ScreenSnap.h"

#include <cstdlib>

namespace velmora::placement {

namespace {

// One axis: the window spans [start, start + length), the screen [areaStart, areaStart + area).
int snapAxis(int start, int length, int areaStart, int area, int distance) {
    if (std::abs(start - areaStart) <= distance)
        return areaStart;
    const int areaEnd = areaStart + area;
    // With start 1610, length 300, a screen from 0 to 1920 and distance 15, the end is 10 short,
    // so start becomes 1620.
    if (std::abs(start + length - areaEnd) <= distance)
        return areaEnd - length;
    return start;
}

} // namespace

QPoint SnapToScreenEdges(const QRect& frame, const QRect& available, int distance) {
    if (!frame.isValid() || !available.isValid() || distance < 0)
        return frame.topLeft();
    return {snapAxis(frame.x(), frame.width(), available.x(), available.width(), distance),
            snapAxis(frame.y(), frame.height(), available.y(), available.height(), distance)};
}

} // namespace velmora::placement

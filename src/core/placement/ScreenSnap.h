#pragma once

#include <QPoint>
#include <QRect>

namespace velmora::placement {

// How close (in pixels) a window edge has to come to a screen edge to cling to it.
inline constexpr int kSnapDistance = 30;

// The position a window frame takes when it snaps to the edges of the usable screen area:
// each axis separately, an edge within `distance` pixels (inclusive) of the matching screen
// edge is laid on it, the left and top edges winning over the right and bottom ones. Returns
// the frame's own position when nothing is near.
QPoint SnapToScreenEdges(const QRect& frame, const QRect& available, int distance = kSnapDistance);

} // namespace velmora::placement

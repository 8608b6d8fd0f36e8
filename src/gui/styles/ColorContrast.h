#pragma once

#include <QColor>
#include <QList>

namespace velmora::gui {

// Contrast as the accessibility guidelines define it: (L1 + 0.05) / (L2 + 0.05) of the relative
// luminances, from 1 (same colour) to 21 (black on white). Text wants at least 4.5.
double contrastRatio(const QColor& a, const QColor& b);

// The colour a fraction of the way from one colour to another (0 gives from, 1 gives to).
QColor mixColours(const QColor& from, const QColor& to, double fraction);

// A subdued form of text for disabled controls: text moved as far toward `toward` as it can go
// while it keeps at least `minimum` contrast against every background. Text that already falls
// short is returned as it is.
QColor subduedText(const QColor& text, const QColor& toward, const QList<QColor>& backgrounds,
                   double minimum);

} // namespace velmora::gui

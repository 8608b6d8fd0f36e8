/*
 * Measures the contrast of two colours and fades text as far as a contrast limit allows, trying
 * ever stronger mixes and keeping the last one accepted on every background.
 */
#include "gui/styles/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace velmora::gui {

namespace {

// Undoes the sRGB gamma of a channel in 0 to 1, because the luminance weights apply to linear
// light.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

bool readableOnAll(const QColor& text, const QList<QColor>& backgrounds, double minimum) {
    return std::all_of(backgrounds.begin(), backgrounds.end(), [&](const QColor& background) {
        return contrastRatio(text, background) >= minimum;
    });
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // Putting the lighter colour on top makes the order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mixColours(const QColor& from, const QColor& to, double fraction) {
    const QColor f = from.toRgb(), t = to.toRgb();
    const auto channel = [fraction](int a, int b) {
        // Rounds to nearest: 0 to 255 at 0.5 gives 127.5, stored as 128.
        return static_cast<int>(std::lround(a + (b - a) * fraction));
    };
    return QColor(channel(f.red(), t.red()), channel(f.green(), t.green()),
                  channel(f.blue(), t.blue()));
}

QColor subduedText(const QColor& text, const QColor& toward, const QList<QColor>& backgrounds,
                   double minimum) {
    QColor best = text;
    // Whole percent steps: the result is an ordinary 8-bit colour that was itself checked.
    for (int step = 1; step <= 100; ++step) {
        const QColor candidate = mixColours(text, toward, step / 100.0);
        // The first failing step ends the search; a failure at step 1 leaves the text unchanged.
        if (!readableOnAll(candidate, backgrounds, minimum))
            break;
        best = candidate;
    }
    return best;
}

} // namespace velmora::gui

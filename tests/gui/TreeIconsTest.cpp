#include "gui/trees/TreeIcons.h"
#include "core/catalogue/DataTree.h"
#include "gui/styles/ColorContrast.h"
#include "gui/styles/StyleThemes.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace velmora::gui;
using namespace velmora::catalogue;

namespace {

constexpr int kSide = 16; // the trees' icon size

// The icon at the tree's size, drawn on a background as a row would show it.
QImage onBackground(int picture, const QColor& background) {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    treePictureIcon(picture).paint(&painter, QRect(0, 0, kSide, kSide));
    painter.end();
    return image;
}

int pixelsWhere(const QImage& image, const std::function<bool(const QColor&)>& test) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y));
    return count;
}

bool green(const QColor& c) {
    return c.green() > c.red() + 50 && c.green() > c.blue() + 30;
}

} // namespace

TEST(TreeIcons, TheNewerReleaseBadgeShowsAtSixteenPixels) {
    const QImage plain = onBackground(PictureInfobase, Qt::white);
    const QImage badged = onBackground(PictureNewRelease, Qt::white);
    EXPECT_EQ(pixelsWhere(plain, green), 0);
    // A badge of a good part of the picture, not a dot.
    EXPECT_GE(pixelsWhere(badged, green), kSide * kSide / 8);
}

TEST(TreeIcons, TheDatabaseStaysVisibleOnEverySelection) {
    for (const QString& name : styleNames()) {
        const QColor selection = styleColours(name)->accent;
        const QImage image = onBackground(PictureInfobase, selection);
        // Enough of the picture stands apart from the selection to show its outline.
        const int apart =
            pixelsWhere(image, [&](const QColor& c) { return contrastRatio(c, selection) >= 1.8; });
        EXPECT_GE(apart, 30) << name.toStdString();
    }
}

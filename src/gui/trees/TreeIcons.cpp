#include "gui/trees/TreeIcons.h"

#include "core/catalogue/DataTree.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace velmora::gui {

namespace {

using namespace velmora::catalogue;

constexpr int kSize = 32; // drawn large, shown at the tree's icon size

void drawFolder(QPainter& p, const QColor& body, const QColor& edge) {
    p.setPen(QPen(edge, 1.5));
    p.setBrush(body.darker(110));
    p.drawRoundedRect(QRectF(3, 7, 12, 6), 2, 2); // the tab
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3, 10, 26, 17), 2.5, 2.5);
}

void drawDatabase(QPainter& p, const QColor& body) {
    const QColor edge = body.darker(160);
    QPainterPath side;
    side.moveTo(6, 8);
    side.lineTo(6, 24);
    side.arcTo(QRectF(6, 20, 20, 8), 180, 180);
    side.lineTo(26, 8);
    side.closeSubpath();
    QPainterPath outline = side;
    outline.addEllipse(QRectF(6, 4, 20, 8));
    // A light rim around the whole shape keeps the picture apart from a selection of the same
    // blue.
    p.setPen(QPen(QColor(255, 255, 255, 235), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline.simplified());
    p.setPen(QPen(edge, 1.5));
    p.setBrush(body);
    p.drawPath(side);
    p.setBrush(body.lighter(130));
    p.drawEllipse(QRectF(6, 4, 20, 8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 12, 20, 8), 180 * 16, 180 * 16);
}

void drawStar(QPainter& p, const QPointF& centre, qreal outer, const QColor& fill) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? outer * 0.45 : outer;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    p.setPen(QPen(fill.darker(170), 1.2));
    p.setBrush(fill);
    p.drawPolygon(star);
}

// A small round badge in the lower right corner.
void drawBadge(QPainter& p, const QColor& fill) {
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(fill);
    p.drawEllipse(QRectF(17, 17, 14, 14));
}

// An icon painted by the given function on a transparent square.
template <typename Paint> QIcon paintIcon(Paint paint) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
    }
    return QIcon(pixmap);
}

void paintPicture(QPainter& p, int picture) {
    const QColor blue(70, 130, 200);
    switch (picture) {
    case PictureGroup:
        drawFolder(p, QColor(246, 200, 90), QColor(170, 125, 30));
        break;
    case PictureRemovedGroup:
        drawFolder(p, QColor(190, 190, 190), QColor(110, 110, 110));
        p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 13), QPointF(21, 23));
        p.drawLine(QPointF(21, 13), QPointF(12, 23));
        break;
    case PictureInfobase:
        drawDatabase(p, blue);
        break;
    case PictureInUse: {
        drawDatabase(p, blue);
        drawBadge(p, QColor(210, 60, 50));
        // a padlock on the badge
        p.setPen(QPen(Qt::white, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(21, 19, 6, 6), 0, 180 * 16);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(20.5, 22.5, 7, 5));
        break;
    }
    case PictureFolderMissing:
        drawDatabase(p, QColor(160, 160, 160));
        drawBadge(p, QColor(230, 150, 30));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 20), QPointF(24, 25));
        p.drawPoint(QPointF(24, 28));
        break;
    case PictureNewRelease: {
        // A big green badge with a bold arrow: at 16 pixels it must still tell the infobase
        // apart from one without a newer release.
        drawDatabase(p, blue);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(20, 135, 50));
        p.drawEllipse(QRectF(12, 12, 20, 20));
        p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(22, 28), QPointF(22, 17));
        p.drawPolyline(QPolygonF({QPointF(17, 21.5), QPointF(22, 16.5), QPointF(27, 21.5)}));
        break;
    }
    case PictureFavorites:
        drawFolder(p, QColor(246, 200, 90), QColor(170, 125, 30));
        drawStar(p, QPointF(16, 19), 7, QColor(230, 80, 40));
        break;
    case PictureFavorite:
        drawStar(p, QPointF(16, 16), 13, QColor(250, 200, 40));
        break;
    default:
        break;
    }
}

// A small outline of a tree with a pair of arrows that point apart (expand) or together.
void paintExpandCollapse(QPainter& p, bool expand) {
    const QColor line(90, 90, 90);
    p.setPen(QPen(line, 1.5));
    p.setBrush(QColor(246, 200, 90));
    p.drawRect(QRectF(3, 4, 8, 6)); // the root
    p.drawLine(QPointF(7, 10), QPointF(7, 24));
    p.drawLine(QPointF(7, 16), QPointF(11, 16));
    p.drawLine(QPointF(7, 24), QPointF(11, 24));
    p.setBrush(QColor(70, 130, 200));
    p.drawRect(QRectF(11, 13, 6, 6)); // the children
    p.drawRect(QRectF(11, 21, 6, 6));

    const QColor arrow(50, 140, 60);
    p.setPen(QPen(arrow, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal x = 25;
    // Arrow heads at the ends (expand) or meeting at the middle (collapse).
    const qreal tips[2] = {expand ? 4.0 : 13.0, expand ? 28.0 : 19.0};
    p.drawLine(QPointF(x, 4), QPointF(x, expand ? 28.0 : tips[0]));
    if (!expand)
        p.drawLine(QPointF(x, tips[1]), QPointF(x, 28));
    const qreal dir[2] = {expand ? 1.0 : -1.0, expand ? -1.0 : 1.0};
    for (int i = 0; i < 2; ++i) {
        p.drawLine(QPointF(x, tips[i]), QPointF(x - 4, tips[i] + 4 * dir[i]));
        p.drawLine(QPointF(x, tips[i]), QPointF(x + 4, tips[i] + 4 * dir[i]));
    }
}

// A clock face: the run history.
void paintClock(QPainter& p) {
    const QColor edge(60, 90, 140);
    p.setPen(QPen(edge, 2));
    p.setBrush(QColor(235, 242, 252));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(edge, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));  // minutes
    p.drawLine(QPointF(16, 16), QPointF(22, 19)); // hours
}

} // namespace

QIcon generationTabIcon(int v8Version) {
    // One colour per generation, so the tabs tell apart at a glance.
    switch (v8Version) {
    case 83:
        return paintIcon([](QPainter& p) { drawDatabase(p, QColor(70, 130, 200)); });
    case 82:
        return paintIcon([](QPainter& p) { drawDatabase(p, QColor(60, 160, 90)); });
    case 81:
        return paintIcon([](QPainter& p) { drawDatabase(p, QColor(220, 140, 50)); });
    default:
        return {};
    }
}

QIcon historyTabIcon() {
    return paintIcon(paintClock);
}

QIcon treeExpandIcon() {
    static const QIcon icon = paintIcon([](QPainter& p) { paintExpandCollapse(p, true); });
    return icon;
}

QIcon treeCollapseIcon() {
    static const QIcon icon = paintIcon([](QPainter& p) { paintExpandCollapse(p, false); });
    return icon;
}

QIcon treePictureIcon(int picture) {
    static std::array<QIcon, 8> icons;
    if (picture < 0 || picture >= static_cast<int>(icons.size()))
        return {};
    QIcon& icon = icons[static_cast<std::size_t>(picture)];
    if (icon.isNull())
        icon = paintIcon([picture](QPainter& p) { paintPicture(p, picture); });
    return icon;
}

} // namespace velmora::gui

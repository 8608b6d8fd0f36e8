#include "gui/apps/ViewStyleIcons.h"

#include <QPainter>
#include <QPixmap>

namespace velmora::gui {

QIcon viewStyleIcon(int style, const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    switch (style) {
    case 0: // small icons: three rows of small squares with a caption line each
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col) {
                p.drawRect(1 + col * 8, 1 + row * 5, 3, 3);
                p.drawRect(5 + col * 8, 2 + row * 5, 3, 1);
            }
        break;
    case 1: // icons: four big squares
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRect(2 + col * 7, 2 + row * 7, 5, 5);
        break;
    case 2: // list: two columns of bullets and lines
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col) {
                p.drawRect(1 + col * 8, 2 + row * 4, 2, 2);
                p.drawRect(4 + col * 8, 2 + row * 4, 3, 2);
            }
        break;
    default: // table: a header and ruled rows
        p.drawRect(1, 1, 14, 3);
        for (int row = 0; row < 3; ++row)
            p.drawRect(1, 6 + row * 3, 14, 1);
        p.drawRect(6, 1, 1, 14);
        break;
    }
    return QIcon(pixmap);
}

} // namespace velmora::gui

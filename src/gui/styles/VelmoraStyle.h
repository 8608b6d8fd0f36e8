#pragma once

#include <QProxyStyle>

namespace velmora::gui {

// The program's widget style: Fusion with check boxes that show a tick in the style's accent, a
// focus ring of two pixels in the accent,
// plain chevrons for arrows and the standard icons taken from the freedesktop icon theme (so that
// message boxes and menus match the desktop, not Qt's built-in bitmaps). Colours come from the
// application palette and style sheet of the chosen visual style.
class VelmoraStyle : public QProxyStyle {
    Q_OBJECT
public:
    VelmoraStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The frame of an empty check box: as quiet as it can be while it keeps the contrast a
    // control needs (3:1) on the list and on the window.
    static QColor uncheckedFrameColour(const QColor& text, const QColor& base,
                                       const QColor& window);

    // The freedesktop icon name used for a standard icon, or empty when it has none.
    static QString themeIconName(StandardPixmap standardIcon);
};

} // namespace velmora::gui

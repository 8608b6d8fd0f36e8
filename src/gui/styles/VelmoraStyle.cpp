/*
 * Paints check boxes, focus rings and arrows by hand and leaves the other primitives to Fusion
 * through QProxyStyle. drawPrimitive picks a helper by element, and the helpers take their colours
 * from the palette in the style option, so the style keeps no colours of its own and follows
 * whatever palette it is handed. Icons take a second path: standardIcon turns the request into a
 * theme name with themeIconName and falls back to the base style when that leads nowhere. Each
 * helper saves and restores the painter, so pens, brushes and render hints don't leak into later
 * drawing.
 */
#include "gui/styles/VelmoraStyle.h"

#include "gui/styles/ColorContrast.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

namespace velmora::gui {

namespace {

// The guidelines' minimum contrast for the parts of a control one must see to use it.
constexpr double kControlContrast = 3.0;

// Settles the three colours from the state first, then draws the box and the mark over it, so the
// mark is never covered by the fill.
void drawCheckIndicator(const QStyleOption* option, QPainter* painter) {
    const QPalette& pal = option->palette;
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & QStyle::State_On;
    const bool partial = option->state & QStyle::State_NoChange;
    const bool hover = option->state & QStyle::State_MouseOver;

    // The box is a square one pixel smaller than the shorter side, centred in the rectangle. A 16
    // by 20 rectangle gives a side of 15, shifted by 0.5 across and 2.5 down.
    const qreal side = std::min(option->rect.width(), option->rect.height()) - 1;
    const QRectF box(option->rect.x() + (option->rect.width() - side) / 2.0,
                     option->rect.y() + (option->rect.height() - side) / 2.0, side, side);
    QColor fill = pal.color(QPalette::Base);
    // An empty box must still be seen on the window and in a list, also in the dark styles.
    QColor frame = hover && enabled
                       ? pal.color(QPalette::Highlight)
                       : VelmoraStyle::uncheckedFrameColour(pal.color(QPalette::Text),
                                                            pal.color(QPalette::Base),
                                                            pal.color(QPalette::Window));
    // This colour survives only for a disabled box: the branch below replaces it when an enabled
    // box is ticked or partial, and an empty box draws no mark.
    QColor mark = pal.color(QPalette::Disabled, QPalette::Text);
    // The fill and frame both take the accent here, which also overwrites the hover frame, so
    // hovering shows only on an empty box.
    if ((on || partial) && enabled) {
        fill = pal.color(QPalette::Highlight);
        frame = fill;
        mark = pal.color(QPalette::HighlightedText);
    } else if (!enabled) {
        // A disabled box blends into the window, ticked or not; its frame keeps the unchecked
        // colour, since the hover case above also asks for an enabled box.
        fill = pal.color(QPalette::Window);
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(frame, 1));
    painter->setBrush(fill);
    // A pen one pixel wide reaches half a pixel to either side of its path, so the half-pixel
    // inset keeps the frame inside the box.
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // The stroke grows with the box: a side of 15 gives about 2.1 pixels, while below a side of
    // about 11 the floor of 1.6 keeps the mark visible.
    QPen pen(mark, std::max<qreal>(1.6, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Turns fractions of the box into painter coordinates, so the marks scale with it. In a box
    // with a side of 15, an x of 0.24 lies 3.6 pixels from the left edge.
    const auto at = [&box](qreal x, qreal y) {
        return QPointF(box.x() + box.width() * x, box.y() + box.height() * y);
    };
    // A full tick takes precedence over the partial dash should both states be set.
    if (on) {
        QPainterPath tick;
        tick.moveTo(at(0.24, 0.52));
        tick.lineTo(at(0.43, 0.71));
        tick.lineTo(at(0.77, 0.31));
        painter->drawPath(tick);
    } else if (partial) {
        painter->drawLine(at(0.27, 0.5), at(0.73, 0.5));
    }
    painter->restore();
}

// A ring of two pixels in the accent around what has the focus (a check box's caption, a tab).
void drawFocusRing(const QStyleOption* option, QPainter* painter) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // The inset of one pixel is half the pen width, so the ring stays within the option's
    // rectangle and is not clipped at its edge.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 3, 3);
    painter->restore();
}

// Draws an open angle of three points, a to tip to b, centred in the rectangle; the element
// decides only where the points lie.
void drawChevron(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter) {
    const QRectF r = option->rect;
    // Half the chevron's span is a quarter of the shorter side, kept between 2.5 and 5. A 16 pixel
    // square gives 4, so an up or down arrow is 8 wide and 4 high; an 8 pixel square would give 2
    // and is raised to 2.5.
    const qreal half = std::clamp(std::min(r.width(), r.height()) * 0.25, 2.5, 5.0);
    const QPointF c = r.center();
    QPointF a, b, tip;
    switch (element) {
    case QStyle::PE_IndicatorArrowUp:
        a = {c.x() - half, c.y() + half / 2}, tip = {c.x(), c.y() - half / 2},
        b = {c.x() + half, c.y() + half / 2};
        break;
    case QStyle::PE_IndicatorArrowLeft:
        a = {c.x() + half / 2, c.y() - half}, tip = {c.x() - half / 2, c.y()},
        b = {c.x() + half / 2, c.y() + half};
        break;
    case QStyle::PE_IndicatorArrowRight:
        a = {c.x() - half / 2, c.y() - half}, tip = {c.x() + half / 2, c.y()},
        b = {c.x() - half / 2, c.y() + half};
        break;
    // The down arrow lands here. Painter y grows downwards, so adding to y puts the tip below the
    // two ends.
    default:
        a = {c.x() - half, c.y() - half / 2}, tip = {c.x(), c.y() + half / 2},
        b = {c.x() + half, c.y() - half / 2};
        break;
    }
    const bool enabled = option->state & QStyle::State_Enabled;
    const QColor colour = option->palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                                QPalette::ButtonText);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(QList<QPointF>{a, tip, b});
    painter->restore();
}

} // namespace

// Both backgrounds are passed because the same empty box is drawn in lists and directly on the
// window.
QColor VelmoraStyle::uncheckedFrameColour(const QColor& text, const QColor& base,
                                          const QColor& window) {
    return subduedText(text, base, {base, window}, kControlContrast);
}

// The proxy takes ownership of the Fusion style created here, so it needs no delete.
VelmoraStyle::VelmoraStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("VelmoraStyle"));
}

void VelmoraStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        drawCheckIndicator(option, painter);
        return;
    // A null widget fails both casts and therefore still gets the ring.
    case PE_FrameFocusRect:
        // Buttons draw their ring as their frame (the style sheet); a second one inside would
        // only crowd the caption.
        if (!qobject_cast<const QPushButton*>(widget) && !qobject_cast<const QToolButton*>(widget))
            drawFocusRing(option, painter);
        // Buttons return here as well, without reaching the base class, so Fusion adds no focus
        // rectangle of its own to them.
        return;
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
        drawChevron(element, option, painter);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

// A plain lookup that doesn't check whether the current theme holds the icon; standardIcon does
// that.
QString VelmoraStyle::themeIconName(StandardPixmap standardIcon) {
    switch (standardIcon) {
    case SP_MessageBoxInformation:
        return QStringLiteral("dialog-information");
    case SP_MessageBoxWarning:
        return QStringLiteral("dialog-warning");
    case SP_MessageBoxCritical:
        return QStringLiteral("dialog-error");
    case SP_MessageBoxQuestion:
        return QStringLiteral("dialog-question");
    case SP_DialogSaveButton:
        return QStringLiteral("document-save");
    case SP_DialogOpenButton:
        return QStringLiteral("document-open");
    case SP_DialogCloseButton:
        return QStringLiteral("window-close");
    case SP_DialogHelpButton:
        return QStringLiteral("help-browser");
    case SP_DirOpenIcon:
        return QStringLiteral("folder-open");
    case SP_DirIcon:
    case SP_DirClosedIcon:
        return QStringLiteral("folder");
    case SP_DirHomeIcon:
        return QStringLiteral("user-home");
    case SP_FileIcon:
        return QStringLiteral("text-x-generic");
    case SP_ArrowBack:
        return QStringLiteral("go-previous");
    case SP_ArrowForward:
        return QStringLiteral("go-next");
    case SP_BrowserReload:
        return QStringLiteral("view-refresh");
    case SP_ComputerIcon:
        return QStringLiteral("computer");
    case SP_DriveHDIcon:
        return QStringLiteral("drive-harddisk");
    case SP_TrashIcon:
        return QStringLiteral("user-trash");
    case SP_MediaPlay:
        return QStringLiteral("media-playback-start");
    default:
        return {};
    }
}

QIcon VelmoraStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const {
    const QString name = themeIconName(standardIcon);
    if (!name.isEmpty()) {
        const QIcon icon = QIcon::fromTheme(name);
        // A theme that lacks the name gives a null icon, which must not be returned, or the button
        // or message box would show a blank; the base style's icon is used instead, as for
        // unmapped requests.
        if (!icon.isNull())
            return icon;
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace velmora::gui

#include "gui/cache/ClearBalloon.h"

#include <QToolTip>
#include <QWidget>

namespace velmora::gui {

namespace {

constexpr int kBalloonMs = 5000;

// Rich text of a plain text whose lines end with "\r\n".
QString htmlLines(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    while (lines.endsWith('\n'))
        lines.chop(1);
    return lines.toHtmlEscaped().replace('\n', QLatin1String("<br>"));
}

} // namespace

ClearBalloon ShowClearBalloon(QWidget* tree, const QString& title, const QString& text,
                              int lineOffset) {
    ClearBalloon balloon{title, text, {}};
    if (!tree)
        return balloon;
    // The tree's own position within its parent, as the point is reckoned from its left and top.
    const QRect area = tree->geometry();
    const QPoint local(area.left() + area.width() + 55,
                       area.top() + area.height() / 2 + lineOffset);
    balloon.globalPoint = tree->mapToGlobal(local);
    QToolTip::showText(balloon.globalPoint,
                       QStringLiteral("<b>%1</b><br>%2").arg(htmlLines(title), htmlLines(text)),
                       tree, {}, kBalloonMs);
    return balloon;
}

} // namespace velmora::gui

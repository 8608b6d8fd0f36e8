#include "gui/cache/ClearBalloon.h"

#include "gui/widgets/TimedNotice.h"

#include <QSystemTrayIcon>
#include <QWidget>

namespace velmora::gui {

namespace {

constexpr int kBalloonMs = 5000;

// The program's icon in the notification area, when it shows there now.
QSystemTrayIcon* visibleTrayIcon(QWidget* window) {
    for (QSystemTrayIcon* icon : window->findChildren<QSystemTrayIcon*>())
        if (icon->isVisible() && QSystemTrayIcon::supportsMessages())
            return icon;
    return nullptr;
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
    // The balloon stays its whole time: the tray's message where the icon shows, otherwise a
    // notice in the window (a tool tip would go with the question box that preceded it).
    if (QSystemTrayIcon* icon = visibleTrayIcon(tree->window()))
        icon->showMessage(title, text, QSystemTrayIcon::Information, kBalloonMs);
    else
        TimedNotice::showNotice(tree, balloon.globalPoint, title, text, kBalloonMs);
    return balloon;
}

} // namespace velmora::gui

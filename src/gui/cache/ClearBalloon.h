#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace velmora::gui {

// The balloon that tells a clearing has finished: a title in bold over the text, shown for 5
// seconds as the tray's message when the program's icon shows in the notification area, otherwise
// as a notice in the window beside the tree. The point is taken in the tree's client coordinates.
struct ClearBalloon {
    QString title;
    QString text;
    QPoint globalPoint;
};

// Shows the balloon at (tree width + 55, tree height / 2 + lineOffset) of the tree's client
// area and returns what was shown.
ClearBalloon ShowClearBalloon(QWidget* tree, const QString& title, const QString& text,
                              int lineOffset);

} // namespace velmora::gui

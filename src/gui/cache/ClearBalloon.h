#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace velmora::gui {

// The balloon that tells a clearing has finished: a title in bold over the text, shown beside
// a tree for 5 seconds. The point is taken in the tree's client coordinates.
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

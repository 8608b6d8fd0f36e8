#pragma once

#include <QLabel>

class QAbstractItemView;

namespace velmora::gui {

// A grey line centred in an item view that shows no row, saying why it is empty. It lies over
// the view's viewport, lets the mouse through and follows the viewport's size.
class EmptyViewNotice : public QLabel {
    Q_OBJECT
public:
    EmptyViewNotice(QAbstractItemView* view, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velmora::gui

#include "gui/mainwindow/StatusPanelLabel.h"

#include <algorithm>

namespace velmora::gui {

StatusPanelLabel::StatusPanelLabel(int designedWidth, QWidget* parent)
    : QLabel(parent)
    , designedWidth_(designedWidth) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize StatusPanelLabel::sizeHint() const {
    const QSize text = QLabel::sizeHint();
    return {std::max(designedWidth_, text.width()), text.height()};
}

QSize StatusPanelLabel::minimumSizeHint() const {
    return QLabel::sizeHint(); // the whole text
}

} // namespace velmora::gui

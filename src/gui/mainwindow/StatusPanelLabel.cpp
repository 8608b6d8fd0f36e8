/*
 * Sets how much width a status bar panel asks for and how far a layout may squeeze it.
 */
#include "gui/mainwindow/StatusPanelLabel.h"

#include <algorithm>

namespace velmora::gui {

StatusPanelLabel::StatusPanelLabel(int designedWidth, QWidget* parent, bool elides)
    : ElidedLabel(parent)
    , designedWidth_(designedWidth)
    , elides_(elides) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize StatusPanelLabel::sizeHint() const {
    const QSize text = QLabel::sizeHint();
    if (this->text().isEmpty())
        return text;
    // A designed width of 140 gives 140 for a text 90 wide, but 180 for one 180 wide.
    return {std::max(designedWidth_, text.width()), text.height()};
}

QSize StatusPanelLabel::minimumSizeHint() const {
    return elides_ ? ElidedLabel::minimumSizeHint() : QLabel::sizeHint(); // else the whole text
}

} // namespace velmora::gui

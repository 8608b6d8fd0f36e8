#pragma once

#include <QString>

class QColor;
class QToolButton;
class QWidget;

namespace velmora::gui {

// The parts every dialog of the program shares, so that they look the same in every style.

// Marks a frame or a label as the dialog's header band: the style gives it its band colour and
// the text on it the band's text colour.
void markHeaderBand(QWidget* band);

// The button beside a field that opens a file or folder chooser: the folder picture, "..." as its
// text for screen readers, and the hint.
QToolButton* browseButton(QWidget* parent, const QString& name, const QString& hint = {});

// Colours a label's text with a colour of the style (an outcome in green or red): the label's own
// style sheet, since the program's style sheet colours labels itself.
void setTextColour(QWidget* label, const QColor& colour);

} // namespace velmora::gui

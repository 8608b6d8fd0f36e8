#pragma once

#include "gui/widgets/ElidedLabel.h"

namespace velmora::gui {

// A panel of the status bar: it asks for its designed width, and when the window is too narrow
// for all panels at their designed widths it gives way down to the width of its text, never
// below, so that no panel's text is cut. An eliding panel (the first, which holds the
// 36-character infobase ID, and the last, which names the computer) gives way further: its text
// is shortened and whole in its tooltip. An empty panel asks for no room, so that a narrow
// window gives it to the panels that have something to show.
class StatusPanelLabel : public ElidedLabel {
    Q_OBJECT
public:
    StatusPanelLabel(int designedWidth, QWidget* parent = nullptr, bool elides = false);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int designedWidth_;
    bool elides_;
};

} // namespace velmora::gui

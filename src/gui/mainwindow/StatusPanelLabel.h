#pragma once

#include <QLabel>

namespace velmora::gui {

// A panel of the status bar: it asks for its designed width, and when the window is too narrow
// for all panels at their designed widths it gives way down to the width of its text, never
// below, so that no panel's text is cut.
class StatusPanelLabel : public QLabel {
    Q_OBJECT
public:
    StatusPanelLabel(int designedWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int designedWidth_;
};

} // namespace velmora::gui

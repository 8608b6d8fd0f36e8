#pragma once

#include <QLabel>

namespace velmora::gui {

// A one-line label that gives way when its room is short: a text that does not fit is shown
// shortened with "…" at its end, and the tooltip then shows the whole text. text() is always the
// whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as it is drawn at the current width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    // A few characters wide, so that the label never holds its neighbours out.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmora::gui

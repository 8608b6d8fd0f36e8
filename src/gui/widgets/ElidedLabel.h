#pragma once

#include <QLabel>

namespace velmora::gui {

// A one-line label that gives way when its room is short: a text that does not fit is shown
// shortened with "…" (at its end unless another elide mode is set), and the tooltip then shows the
// whole text. text() is always the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Where the "…" goes: Qt::ElideMiddle keeps the end of a name, which often tells it from its
    // neighbours.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return mode_; }
    // The label takes the width its window gives it and asks for none: a long text never widens
    // a dialog.
    void setTakesGivenWidth();

    // The text as it is drawn at the current width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    // A few characters wide, so that the label never holds its neighbours out.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode mode_ = Qt::ElideRight;
};

} // namespace velmora::gui

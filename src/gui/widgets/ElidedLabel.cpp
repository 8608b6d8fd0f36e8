#include "gui/widgets/ElidedLabel.h"

#include "gui/widgets/PlainText.h"
#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace velmora::gui {

namespace {

constexpr int kMinimumCharacters = 4;

// The indent QLabel itself leaves before its text: half an "x" inside a frame, unless set.
int effectiveIndent(const QLabel& label) {
    if (label.indent() >= 0)
        return label.indent();
    return label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}

// Where the text goes: the contents less the margin and the indent on the aligned side.
QRect textRoom(const QLabel& label) {
    QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                               -label.margin());
    const int indent = effectiveIndent(label);
    if (label.alignment() & Qt::AlignRight)
        room.setRight(room.right() - indent);
    else
        room.setLeft(room.left() + indent);
    return room;
}

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    mode_ = mode;
    update();
}

void ElidedLabel::setTakesGivenWidth() {
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    setSizePolicy(policy);
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), mode_, std::max(textRoom(*this).width(), 0));
}

QSize ElidedLabel::minimumSizeHint() const {
    const QSize whole = QLabel::minimumSizeHint();
    const QFontMetrics metrics = fontMetrics();
    const int frame = whole.width() - metrics.horizontalAdvance(text());
    const int few = metrics.horizontalAdvance(QString(kMinimumCharacters, QLatin1Char('x')) +
                                              QStringLiteral("…"));
    return {std::min(whole.width(), few + std::max(frame, 0)), whole.height()};
}

bool ElidedLabel::event(QEvent* event) {
    // The tooltip follows the width at the moment it is asked for.
    if (event->type() == QEvent::ToolTip)
        setToolTip(isElided() ? plainToolTip(text()) : QString());
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textRoom(*this), int(alignment()) | Qt::TextSingleLine,
                          palette(), isEnabled(), shownText(), foregroundRole());
}

} // namespace velmora::gui

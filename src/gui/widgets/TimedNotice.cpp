/*
 * Builds a framed two-label child widget, places it inside its window and closes it by timer or
 * mouse press. showNotice is the way in: it closes earlier notices found by object name, then
 * sizes, places and shows the new one, and starts the timer last. Closing also deletes the widget,
 * so the returned pointer is good only until then.
 */
#include "gui/widgets/TimedNotice.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::gui {

namespace {

const char kNoticeName[] = "TimedNotice";

// Lines of a text whose lines end with "\r\n", without the empty last ones.
QString plainLines(QString text) {
    // Pairs go first, or each "\r\n" would become two line feeds; "a\r\nb\r\n" ends as "a\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    while (text.endsWith('\n'))
        text.chop(1);
    return text;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this QLabel guesses the format and could draw the text as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TimedNotice::TimedNotice(QWidget* window, const QString& title, const QString& text,
                         int milliseconds)
    : QFrame(window)
    , title_(plainLabel(plainLines(title), this))
    , text_(plainLabel(plainLines(text), this))
    , timer_(new QTimer(this)) {
    setObjectName(QLatin1String(kNoticeName));
    setProperty("notice", true);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::NoFocus);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 8);
    layout->setSpacing(2);
    layout->addWidget(title_);
    layout->addWidget(text_);
    timer_->setSingleShot(true);
    timer_->setInterval(milliseconds);
    connect(timer_, &QTimer::timeout, this, &QWidget::close);
}

TimedNotice* TimedNotice::showNotice(QWidget* anchor, const QPoint& globalPoint,
                                     const QString& title, const QString& text, int milliseconds) {
    if (!anchor)
        return nullptr;
    QWidget* window = anchor->window();
    // Closing only schedules the deletion, so the pointers in this list stay valid throughout the
    // loop.
    for (TimedNotice* old :
         window->findChildren<TimedNotice*>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly))
        old->close();
    auto* notice = new TimedNotice(window, title, text, milliseconds);
    // Polished before measuring, so that fonts and padding from a style sheet count in the size.
    notice->style()->polish(notice);
    notice->adjustSize();
    const QSize size = notice->size().boundedTo(window->size());
    const QPoint wanted = window->mapFromGlobal(globalPoint);
    // In a window 400 wide, a notice 150 wide wanted at x 300 lands at 250. The inner max keeps
    // the upper bound from going below 0, which std::clamp requires.
    notice->setGeometry(std::clamp(wanted.x(), 0, std::max(window->width() - size.width(), 0)),
                        std::clamp(wanted.y(), 0, std::max(window->height() - size.height(), 0)),
                        size.width(), size.height());
    notice->show();
    notice->raise();
    notice->timer_->start();
    return notice;
}

QString TimedNotice::title() const {
    return title_->text();
}

QString TimedNotice::text() const {
    return text_->text();
}

void TimedNotice::mousePressEvent(QMouseEvent* event) {
    // Accepted, so the press does not travel on to the window underneath.
    event->accept();
    close();
}

} // namespace velmora::gui

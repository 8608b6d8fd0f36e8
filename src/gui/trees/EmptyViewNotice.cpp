/*
 * Builds the label as a child of the viewport and keeps its geometry equal to the viewport's
 * through an event filter; it starts hidden, and its owner has to show it.
 */
#include "gui/trees/EmptyViewNotice.h"

#include <QAbstractItemView>
#include <QEvent>

namespace velmora::gui {

EmptyViewNotice::EmptyViewNotice(QAbstractItemView* view, const QString& text)
    : QLabel(view->viewport()) {
    setObjectName(QStringLiteral("EmptyViewNotice"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setProperty("explanatory", true); // the style's grey of explaining texts
    setGeometry(view->viewport()->rect());
    view->viewport()->installEventFilter(this);
    hide();
}

// The resize is only observed: the event is passed on, so the view still handles it.
bool EmptyViewNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QLabel::eventFilter(watched, event);
}

} // namespace velmora::gui

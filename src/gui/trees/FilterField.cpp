/*
 * Turns key presses in the search line into signals and leaves acting on the lists to the
 * receivers. A plain Esc passes through event() first, which claims it while there is text, and
 * then arrives in keyPressEvent(). There the key, the modifiers and the text decide which signal
 * goes out, if any.
 */
#include "gui/trees/FilterField.h"

#include "core/catalogue/InfobaseFilter.h"

#include <QKeyEvent>

namespace velmora::gui {

FilterField::FilterField(QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(QStringLiteral("EditFilter"));
    setPlaceholderText(QStringLiteral("Поиск по названию, строке соединения или ID (Ctrl+F)"));
    setToolTip(QStringLiteral("Оставить в списках только подходящие информационные базы"));
    setClearButtonEnabled(true);
}

bool FilterField::event(QEvent* event) {
    // Esc belongs to the field while it has text, not to a window shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            !text().isEmpty()) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press, so
            // keyPressEvent() can clear the text.
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void FilterField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        if (text().isEmpty())
            emit leaveRequested();
        else
            clear();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter on the number pad carries KeypadModifier; without this mask it would match none of
        // the comparisons below.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        event->accept();
        // Text that yields no query counts as empty here; with a query, Ctrl+Enter is swallowed
        // without a signal.
        if (catalogue::FilterQuery(text()).isEmpty())
            emit leaveRequested();
        else if (modifiers == Qt::NoModifier)
            emit startRequested(false);
        else if (modifiers == Qt::ShiftModifier)
            emit startRequested(true);
        else if (modifiers == Qt::AltModifier)
            emit parametersRequested();
        return;
    }
    case Qt::Key_Down:
        emit matchesRequested();
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

} // namespace velmora::gui

#include "gui/widgets/PlainText.h"

namespace velmora::gui {

QString plainToolTip(const QString& text) {
    if (text.isEmpty())
        return {};
    // Escaped and wrapped in a paragraph, so that the tool tip is always read as rich text and
    // every character of the text shows as itself, its blanks and line breaks included.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace velmora::gui

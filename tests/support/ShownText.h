#pragma once

#include <QLabel>
#include <QString>
#include <QTextDocument>

namespace velmora::test {

// What a user reads in a tool tip: a text Qt takes for markup is drawn as rich text (its tags
// vanish, its pictures load), anything else shows as it is.
inline QString shownToolTip(const QString& toolTip) {
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// What a user reads in a label, by the label's text format.
inline QString shownLabelText(const QLabel& label) {
    const Qt::TextFormat format = label.textFormat();
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(label.text())))
        return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

} // namespace velmora::test

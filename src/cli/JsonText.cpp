/*
 * Writes JSON string literals and arrays of them by hand. jsonString and jsonStringArray both rest
 * on appendJsonString, so the escaping rules live in one place.
 */
#include "JsonText.h"

namespace velmora::cli {

void appendJsonString(QString& out, QStringView text) {
    out += QLatin1Char('"');
    // Runs of characters that need no escape are copied whole.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        // Copies the run before the special character and moves the start past it. For a"b the
        // quote is at 1: "a" is copied, copied becomes 2, and "b" is left for the tail.
        out += text.mid(copied, i - copied);
        copied = i + 1;
        switch (c) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
        }
    }
    out += text.mid(copied);
    out += QLatin1Char('"');
}

QString jsonString(const QString& text) {
    QString out;
    // The two extra places are for the quotes; escapes may still make the string grow.
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

QString jsonStringArray(const QStringList& items) {
    QStringList quoted;
    quoted.reserve(items.size());
    for (const QString& item : items)
        quoted << jsonString(item);
    return '[' + quoted.join(QStringLiteral(", ")) + ']';
}

} // namespace velmora::cli

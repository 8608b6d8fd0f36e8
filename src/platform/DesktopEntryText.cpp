/*
 * Builds Exec lines in two layers: desktopExecArgument quotes an argument, then passes it through
 * desktopEntryValue for the file's own escapes, and desktopExecLine joins the results.
 */
#include "platform/DesktopEntryText.h"

namespace velmora::platform {

QString desktopEntryValue(const QString& text) {
    QString value;
    value.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        default:
            value += c;
        }
    }
    // Only the first blank needs the escape, since it alone would be dropped as padding after the
    // equals sign.
    if (value.startsWith(' '))
        value.replace(0, 1, QStringLiteral("\\s"));
    return value;
}

QString desktopExecArgument(const QString& argument) {
    QString inner;
    inner.reserve(argument.size() + 2);
    for (const QChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            inner += '\\';
        inner += c;
    }
    // The quoting must come before the value escapes: a\b becomes a\\b inside the quotes and
    // a\\\\b in the file, while 100% becomes 100%%.
    return desktopEntryValue('"' + inner + '"').replace('%', QStringLiteral("%%"));
}

QString desktopExecLine(const QString& program, const QStringList& arguments) {
    QString line = desktopExecArgument(program);
    for (const QString& argument : arguments)
        line += ' ' + desktopExecArgument(argument);
    return line;
}

} // namespace velmora::platform

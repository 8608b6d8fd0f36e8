/*
 * Converts between one parameter text and a list of arguments, in both directions. The splitter is
 * a single scan from left to right that carries two flags, one for being inside quotes and one for
 * having an argument under way. The joiner adds quotes only where the splitter would otherwise cut
 * or lose an argument.
 */
#include "core/launch/PlatformArguments.h"

namespace velmora::launch {

QStringList SplitPlatformArguments(const QString& text) {
    QStringList result;
    QString current;
    bool inArgument = false; // something (even an empty quoted part) belongs to current
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '"') {
            inArgument = true;
            // Looks one character ahead before closing: "a""b" c gives the two arguments a"b and
            // c.
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                current += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument)
                result << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no separator behind it, so it is added here, even when its quote was
    // left open.
    if (inArgument)
        result << current;
    return result;
}

QString DoubleQuotes(QString text) {
    return text.replace('"', QLatin1String("\"\""));
}

QString JoinPlatformArguments(const QStringList& arguments) {
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString& argument : arguments) {
        const bool quote = argument.isEmpty() || argument.contains(' ') ||
                           argument.contains('\t') || argument.contains('"');
        parts << (quote ? QLatin1Char('"') + DoubleQuotes(argument) + QLatin1Char('"') : argument);
    }
    return parts.join(' ');
}

} // namespace velmora::launch

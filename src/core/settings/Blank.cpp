/*
 * Applies one test for a blank character, code 0 to 32, both to a whole text and to the ends of a
 * text; an empty text counts as blank.
 */
#include "Blank.h"

namespace velmora::settings {

namespace {

bool isBlankChar(QChar c) {
    return c.unicode() <= 32;
}

} // namespace

bool IsBlank(const QString& text) {
    for (const QChar c : text)
        if (!isBlankChar(c))
            return false;
    return true;
}

QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankChar(text[begin]))
        ++begin;
    while (end > begin && isBlankChar(text[end - 1]))
        --end;
    // The view points into the caller's characters, which must outlive it. An all-blank text
    // leaves begin equal to end and gives an empty view.
    return text.sliced(begin, end - begin);
}

} // namespace velmora::settings

#pragma once

#include <QString>
#include <QStringView>

namespace velmora::settings {

// True when the text is empty after removing every character with a code of 32 or less (blanks,
// tabs, line breaks, control characters) from both ends.
bool IsBlank(const QString& text);

// The text without the characters of code 32 or less at both ends: the program's one rule for
// blanks. Unlike Unicode white space it also drops NUL and other control characters and keeps
// non-breaking and other wide spaces.
QStringView TrimBlanks(QStringView text);

} // namespace velmora::settings

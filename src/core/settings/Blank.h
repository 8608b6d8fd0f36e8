#pragma once

#include <QString>

namespace velmora::settings {

// True when the text is empty after removing every character with a code of 32 or less (blanks,
// tabs, line breaks, control characters) from both ends.
bool IsBlank(const QString& text);

} // namespace velmora::settings

/*
 * Formats a byte count as the shell's size text, falling back to the plain number when formatting
 * fails.
 */
#include "platform/ByteSizeText.h"

#include <windows.h>

#include <shlwapi.h>

#include <iterator>

namespace velmora::platform {

QString byteSizeText(qint64 size) {
    wchar_t text[64] = {};
    if (StrFormatByteSizeW(size, text, DWORD(std::size(text))) == nullptr)
        return QString::number(size);
    return QString::fromWCharArray(text);
}

} // namespace velmora::platform

#pragma once

#include <QString>
#include <QtGlobal>

namespace velmora::platform {

// The system's short text of a size. Windows: the shell's StrFormatByteSize, in the user's
// language. Linux: the same form in Russian: bytes below 1 КБ as "512 байт", larger sizes with
// three significant digits (cut, not rounded) and a decimal comma: "1,50 КБ", "10,0 МБ",
// "999 МБ", "0,97 ГБ".
QString byteSizeText(qint64 size);

} // namespace velmora::platform

#pragma once

#include <QString>
#include <QtGlobal>

namespace velmora::cache {

// A short size text: bytes below 1 КБ as "512 байт", larger sizes with three significant
// digits (cut, not rounded) and a decimal comma: "1,50 КБ", "10,0 МБ", "999 МБ", "0,97 ГБ".
QString FormatByteSize(qint64 size);

} // namespace velmora::cache

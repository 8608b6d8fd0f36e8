#pragma once

#include "platform/ByteSizeText.h"

#include <QString>
#include <QtGlobal>

namespace velmora::cache {

// A short size text, as the system writes sizes (platform/ByteSizeText.h).
inline QString FormatByteSize(qint64 size) {
    return platform::byteSizeText(size);
}

} // namespace velmora::cache

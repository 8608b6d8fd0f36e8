#include "Blank.h"

namespace velmora::settings {

bool IsBlank(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace velmora::settings

#include "platform/UserServices.h"

namespace velmora::platform {

bool runUserSystemctl(const QStringList& /*arguments*/, QString* output) {
    if (output)
        *output = QStringLiteral("копии по расписанию через systemd в Windows недоступны");
    return false;
}

} // namespace velmora::platform

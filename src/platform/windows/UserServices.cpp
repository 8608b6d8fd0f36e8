/*
 * Reports user services as unavailable on Windows: both functions return false and put one reason
 * into a non-null string.
 */
#include "platform/UserServices.h"

namespace velmora::platform {

bool userServicesAvailable(QString* why) {
    if (why)
        *why = QStringLiteral("копии по расписанию через systemd в Windows недоступны");
    return false;
}

bool runUserSystemctl(const QStringList& /*arguments*/, QString* output) {
    return userServicesAvailable(output);
}

} // namespace velmora::platform

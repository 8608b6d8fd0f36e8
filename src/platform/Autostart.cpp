/*
 * Compares the wanted state with exists() and acts only on a mismatch; a match returns true,
 * leaving error untouched.
 */
#include "platform/Autostart.h"

namespace velmora::platform::autostart {

bool sync(bool wanted, const QString& executable, QString* error) {
    const bool present = exists();
    if (wanted && !present)
        return create(executable, error);
    if (!wanted && present)
        return remove(error);
    return true;
}

} // namespace velmora::platform::autostart

#include "platform/desktop/DisplayProbe.h"

namespace velmora::desktop {

// A Windows session always has a desktop to open a window on.
bool displayAvailable() {
    return true;
}

} // namespace velmora::desktop

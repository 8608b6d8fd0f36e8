#include "platform/FreedMemory.h"

#include <malloc.h>

namespace velmora::platform {

void returnFreedMemory() {
    // The C runtime's heap gives its free blocks back to the system.
    _heapmin();
}

} // namespace velmora::platform

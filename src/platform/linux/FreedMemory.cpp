#include "platform/FreedMemory.h"

#include <malloc.h>

namespace velmora::platform {

void returnFreedMemory() {
    // glibc keeps freed chunks in each thread's arena; this releases their whole pages in every
    // arena, not only at the top of the main heap.
    malloc_trim(0);
}

} // namespace velmora::platform

#pragma once

namespace velmora::platform {

// Hands the memory the program has freed back to the system where the allocator keeps it for
// reuse: after a burst of short-lived work (the start-up fills) the resident size then shows what
// is really in use. Takes a few milliseconds; call it when the program is about to idle.
void returnFreedMemory();

} // namespace velmora::platform

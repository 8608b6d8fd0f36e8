// libFuzzer calls this once before the first input: every harness runs in its own sandbox.
#include "FuzzSandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    velmora::fuzz::enterSandbox();
    return 0;
}

// libFuzzer entry: see FuzzInputs.h.
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::particleFile(data, size);
    return 0;
}

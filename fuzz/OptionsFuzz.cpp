// Fuzz target: any bytes as the options file.
#include "ResourceFolder.h"
#include "library/Options.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ResourceFolder folder(OptionsPath);
    if (!folder.input.fill(data, size)) return 0;
    readOptions();
    return 0;
}

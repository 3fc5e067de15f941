// Fuzz target: any bytes as a commands file.
#include "framework/CommandRecord.h"

#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The stream is opened for reading only, so casting const away does not let the input be
    // changed.
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    // Some C libraries refuse a buffer of size zero.
    if (!file) return 0;
    std::vector<CommandRecord> records;
    CommandRecord record;
    while (readCommandRecord(file, record) && records.size() < 100000) records.push_back(record);
    fclose(file);
    return 0;
}

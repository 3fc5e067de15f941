// A file that lives in memory only but has a path any reader can open, so
// that a fuzz target hands its input to path-taking readers and leaves
// nothing on disk, not even when it crashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the file's contents with the bytes; false when it cannot.
    bool fill(const uint8_t* data, size_t size);
    // "/proc/self/fd/N": opening it reads the contents from their start.
    const std::string& path() const { return name; }

private:
    int descriptor;
    std::string name;
};

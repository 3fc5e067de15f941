/*
 * Keeps one anonymous memory file open for the object's life and rewrites it in place, so the path
 * stays the same between fills.
 */
#include "MemoryFile.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile() : descriptor(memfd_create("steplane-fuzz", MFD_CLOEXEC)) {
    if (descriptor < 0) {
        perror("memfd_create");
        std::abort();
    }
    name = "/proc/self/fd/" + std::to_string(descriptor);
}

MemoryFile::~MemoryFile() { close(descriptor); }

bool MemoryFile::fill(const uint8_t* data, size_t size) {
    // Without this, a shorter input would keep the tail of a longer one before it.
    if (ftruncate(descriptor, 0) != 0) return false;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = pwrite(descriptor, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

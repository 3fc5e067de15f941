#include "BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The descriptor of a regular file, or -1 with the refusal; size its length.
int openRegular(const std::string& path, FileRefusal& refusal, off_t& size) {
    int file;
    do {
        file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (file < 0 && errno == EINTR);
    if (file < 0) {
        // A folder opens read-only on Linux; a fifo or device that still
        // refuses is not a regular file either.
        struct stat status;
        const bool other = errno != ENOENT && stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
        refusal = other ? FileRefusal::NotRegular : FileRefusal::Unopenable;
        return -1;
    }
    struct stat status;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        refusal = FileRefusal::NotRegular;
        return -1;
    }
    // A regular file: reads may wait for the card from now on, as they should.
    const int flags = fcntl(file, F_GETFL);
    if (flags >= 0) fcntl(file, F_SETFL, flags & ~O_NONBLOCK);
    size = status.st_size;
    refusal = FileRefusal::None;
    return file;
}

}  // namespace

int openBoundedFile(const std::string& path, size_t cap, FileRefusal& refusal) {
    off_t size = 0;
    const int file = openRegular(path, refusal, size);
    if (file < 0) return -1;
    if (size <= 0 || (cap > 0 && static_cast<unsigned long long>(size) > cap)) {
        close(file);
        refusal = size <= 0 ? FileRefusal::Empty : FileRefusal::TooLarge;
        return -1;
    }
    return file;
}

FileRefusal musicFileRefusal(const std::string& path) {
    FileRefusal refusal;
    off_t size = 0;
    const int file = openRegular(path, refusal, size);
    if (file >= 0) close(file);
    return refusal;
}

FileRefusal readBoundedFile(const std::string& path, size_t cap, std::string& text) {
    text.clear();
    FileRefusal refusal;
    const int file = openBoundedFile(path, cap, refusal);
    if (file < 0) return refusal;
    // The size is a hint only: the file may grow or shrink while it is read.
    struct stat status;
    if (fstat(file, &status) == 0) text.reserve(std::min(cap, static_cast<size_t>(std::max<off_t>(status.st_size, 0))));
    char block[65536];
    while (text.size() < cap) {
        const ssize_t got = read(file, block, std::min(sizeof block, cap - text.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(block, static_cast<size_t>(got));
    }
    close(file);
    return FileRefusal::None;
}

#include "LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes read at a time at most; a whole step file usually fits.
constexpr size_t BlockSize = 64 * 1024;
constexpr size_t SmallestBlock = 4 * 1024;

// A block just larger than the file, so that a small file costs a small
// allocation (a fresh large one each time would fault its pages in anew).
size_t blockFor(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || status.st_size < 0) return BlockSize;
    const auto size = static_cast<unsigned long long>(status.st_size) + 1;
    return static_cast<size_t>(std::clamp<unsigned long long>(size, SmallestBlock, BlockSize));
}

}  // namespace

LineReader::LineReader(int descriptor) : descriptor(descriptor), capacity(blockFor(descriptor)) {
    block.reset(new char[capacity]);
}

bool LineReader::fill() {
    if (begin > 0) {
        std::memmove(block.get(), block.get() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    if (end == capacity) {
        // One line fills the whole block: double it, keeping the line.
        std::unique_ptr<char[]> larger(new char[capacity * 2]);
        std::memcpy(larger.get(), block.get(), end);
        block = std::move(larger);
        capacity *= 2;
    }
    ssize_t got;
    do {
        got = read(descriptor, block.get() + end, capacity - end);
    } while (got < 0 && errno == EINTR);
    // A read error ends the file like its end does.
    if (got <= 0) return false;
    end += static_cast<size_t>(got);
    return true;
}

int LineReader::peek() {
    if (begin == end && !fill()) return EOF;
    return static_cast<unsigned char>(block[begin]);
}

bool LineReader::next(std::string_view& line) {
    if (peek() == EOF) return false;
    size_t searched = 0;  // bytes of this line already searched for its end
    const char* newline;
    while (!(newline = static_cast<const char*>(
                 std::memchr(block.get() + begin + searched, '\n', end - begin - searched)))) {
        searched = end - begin;
        if (!fill()) break;
    }
    const char* start = block.get() + begin;
    size_t length = newline ? static_cast<size_t>(newline - start) : end - begin;
    begin = newline ? begin + length + 1 : end;
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    return true;
}

void LineReader::skip() {
    while (peek() != EOF) {
        const char* newline = static_cast<const char*>(std::memchr(block.get() + begin, '\n', end - begin));
        if (newline) {
            begin = static_cast<size_t>(newline - block.get()) + 1;
            return;
        }
        begin = end;
    }
}

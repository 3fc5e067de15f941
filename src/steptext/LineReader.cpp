#include "LineReader.h"

#include "ByteSearch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
// Bytes read at a time: most step files fit whole. Small enough to come
// from the heap again and again without touching fresh pages; the block
// grows only for a line that fills it.
constexpr size_t BlockSize = 16 * 1024;
}  // namespace

LineReader::LineReader(int descriptor, size_t limit)
    : descriptor(descriptor),
      block(new char[std::max<size_t>(1, std::min(BlockSize, limit))]),
      capacity(std::max<size_t>(1, std::min(BlockSize, limit))),
      unread(limit) {}

bool LineReader::fill() {
    if (begin > 0) {
        std::memmove(block.get(), block.get() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    if (unread == 0) return false;
    if (end == capacity) {
        // One line fills the whole block: double it, keeping the line, but
        // never past what is left to read.
        const size_t grown = std::min(capacity * 2, end + unread);
        std::unique_ptr<char[]> larger(new char[grown]);
        std::memcpy(larger.get(), block.get(), end);
        block = std::move(larger);
        capacity = grown;
    }
    ssize_t got;
    do {
        got = read(descriptor, block.get() + end, std::min(capacity - end, unread));
    } while (got < 0 && errno == EINTR);
    // A read error ends the file like its end does.
    if (got <= 0) return false;
    end += static_cast<size_t>(got);
    unread -= static_cast<size_t>(got);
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
    while (!(newline = findByte(block.get() + begin + searched, block.get() + end, '\n'))) {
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
        const char* newline = findByte(block.get() + begin, block.get() + end, '\n');
        if (newline) {
            begin = static_cast<size_t>(newline - block.get()) + 1;
            return;
        }
        begin = end;
    }
}

void LineReader::skipToLineStartingWith(char first) {
    if (peek() == EOF || block[begin] == first) return;
    // Such a line begins at a first that follows a "\n"; the byte before
    // the search's start is always in the block.
    size_t from = begin + 1;
    for (;;) {
        const char* found = findByte(block.get() + from, block.get() + end, first);
        while (found && found[-1] != '\n') found = findByte(found + 1, block.get() + end, first);
        if (found) {
            begin = static_cast<size_t>(found - block.get());
            return;
        }
        // Only the last byte is kept: it tells whether the next block starts a line.
        begin = end - 1;
        if (!fill()) {
            begin = end;
            return;
        }
        from = begin + 1;
    }
}

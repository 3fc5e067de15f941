// Reads a text file line by line in large blocks. Lines are handed out as
// views into the block; a line that is not wanted can be skipped without
// being gathered, however long it is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

class LineReader {
public:
    // descriptor: an open file, not owned, read from where it stands; no
    // more than limit bytes of it are read, so a file that grows while it
    // is read, or a line with no end, costs at most limit bytes of block.
    LineReader(int descriptor, size_t limit);

    // The first byte of the next line, or EOF when no line is left.
    int peek();
    // The next line without its line end ("\n", "\r\n", or a "\r" that ends
    // the file); false when no line is left. The view lasts until the next call.
    bool next(std::string_view& line);
    // Moves past the next line without keeping it.
    void skip();
    // Moves past the lines before the next one that starts with first (to
    // the end when none does), at one search of the bytes rather than one a line.
    void skipToLineStartingWith(char first);

private:
    // Moves the unread bytes to the front, grows the block when they fill it,
    // and reads more; false when the file has nothing more.
    bool fill();

    int descriptor;
    std::unique_ptr<char[]> block;  // owned
    size_t capacity;
    size_t unread;     // bytes of the limit not read yet
    size_t begin = 0;  // first unread byte
    size_t end = 0;    // one past the last byte read
};

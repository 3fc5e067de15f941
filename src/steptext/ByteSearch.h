// Finding a byte in a block of step-file text: what every line read and
// every line passed over costs.
#pragma once

#include <cstddef>

// The first c in [from, end), or nullptr: memchr, but on 32-bit ARM by
// findByteByWords (the C library's memchr there tests one word at a time).
const char* findByte(const char* from, const char* end, char c);

// The same, testing four aligned words of four bytes in each step.
const char* findByteByWords(const char* from, const char* end, char c);

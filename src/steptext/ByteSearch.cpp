#include "ByteSearch.h"

#include <cstdint>
#include <cstring>

const char* findByte(const char* from, const char* end, char c) {
#if defined(__arm__)
    return findByteByWords(from, end, c);
#else
    return from < end ? static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(end - from))) : nullptr;
#endif
}

const char* findByteByWords(const char* from, const char* end, char c) {
    for (; from < end && (reinterpret_cast<uintptr_t>(from) & 3) != 0; ++from) {
        if (*from == c) return from;
    }
    // A word holds a byte equal to c exactly when it xor c's pattern has a
    // zero byte, which (x - 0x01..) & ~x & 0x80.. tells at once.
    constexpr uint32_t Ones = 0x01010101u, Highs = 0x80808080u;
    const uint32_t pattern = Ones * static_cast<unsigned char>(c);
    // Words read through a type that may alias the text's bytes; from is
    // aligned to four here, so each is one load. Four words a step: the
    // test of whether to stop is shared.
    typedef uint32_t __attribute__((__may_alias__)) Word;
    const auto zeroByteIn = [](uint32_t x) { return (x - Ones) & ~x; };
    while (end - from >= 16) {
        const Word* words = reinterpret_cast<const Word*>(from);
        const uint32_t any = zeroByteIn(words[0] ^ pattern) | zeroByteIn(words[1] ^ pattern) |
                             zeroByteIn(words[2] ^ pattern) | zeroByteIn(words[3] ^ pattern);
        if (any & Highs) break;
        from += 16;
    }
    for (; from < end; ++from) {
        if (*from == c) return from;
    }
    return nullptr;
}

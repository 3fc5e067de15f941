/*
 * Judges a BMP from its first 54 bytes and its length, without reading a pixel. The header gives
 * the sides, depth, compression and number of colours; from these the lengths of masks, palette
 * and rows are worked out and held against the file's size. The first test that fails ends the
 * check with false, and a file that cannot be opened fails too.
 */
#include "BitmapCheck.h"

#include "storage/AtomicFile.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t Os2InfoSize = 12;
constexpr uint32_t WindowsInfoSize = 40;
constexpr uint32_t RgbCompression = 0;
constexpr uint32_t BitfieldsCompression = 3;
constexpr uint32_t MasksSize = 12;  // red, green and blue, 32 bits each
constexpr int64_t MaxSide = 8192;

uint32_t little(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

bool readableBitmap(const std::string& path) {
    FILE* file = openStoredFile(path);
    if (!file) return false;
    unsigned char header[FileHeaderSize + WindowsInfoSize] = {};
    const size_t got = fread(header, 1, sizeof header, file);
    const bool sized = fseek(file, 0, SEEK_END) == 0;
    const long end = sized ? ftell(file) : -1;
    fclose(file);
    // Eighteen bytes reach to the end of the info header's own size field, which decides how many
    // more are needed.
    if (end < 0 || got < FileHeaderSize + 4 || header[0] != 'B' || header[1] != 'M') return false;
    const uint64_t fileSize = static_cast<uint64_t>(end);
    const uint64_t dataOffset = little(header + 10, 4);
    const uint32_t infoSize = little(header + 14, 4);

    int64_t width = 0, height = 0;
    uint32_t depth = 0, compression = RgbCompression, colours = 0, entrySize = 0;
    if (infoSize == Os2InfoSize) {
        if (got < FileHeaderSize + Os2InfoSize) return false;
        width = little(header + 18, 2);
        height = little(header + 20, 2);
        depth = little(header + 24, 2);
        entrySize = 3;
    } else if (infoSize >= WindowsInfoSize) {
        if (got < FileHeaderSize + WindowsInfoSize) return false;
        // Read as signed, so a width of 0xffffffff becomes -1 and is refused below, while a
        // negative height stands for rows stored top to bottom.
        width = static_cast<int32_t>(little(header + 18, 4));
        height = static_cast<int32_t>(little(header + 22, 4));
        depth = little(header + 28, 2);
        compression = little(header + 30, 4);
        colours = little(header + 46, 4);
        entrySize = 4;
    } else {
        return false;
    }
    const int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || width > MaxSide || rows == 0 || rows > MaxSide) return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
    // Run-length compression is not read at all.
    if (compression != RgbCompression && compression != BitfieldsCompression) return false;

    // After the header come the colour masks (when the file gives them),
    // then the palette of a depth of 8 or less, read in sequence.
    uint64_t tables = FileHeaderSize + infoSize;
    const bool masksGiven = compression == BitfieldsCompression || dataOffset != tables;
    if (masksGiven && (depth == 16 || depth == 32)) tables += MasksSize;
    if (depth <= 8) {
        const uint32_t paletteSize = 1u << depth;
        // A count of 0 means the full palette, 256 entries at depth 8; a larger count than the
        // depth can index is refused.
        if (colours > paletteSize) return false;
        tables += static_cast<uint64_t>(colours ? colours : paletteSize) * entrySize;
    }
    if (tables > fileSize) return false;
    // Rows are padded to four bytes: 3 pixels at depth 24 are 72 bits, (72 + 31) / 32 = 3 words,
    // so 12 bytes.
    const uint64_t rowBytes = ((static_cast<uint64_t>(width) * depth + 31) / 32) * 4;
    return dataOffset + rowBytes * static_cast<uint64_t>(rows) <= fileSize;
}

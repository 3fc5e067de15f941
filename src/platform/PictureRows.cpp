/*
 * Picks the row decoder for a picture's format and packs decoded byte rows into pixels.
 */
#include "PictureRows.h"

std::unique_ptr<PictureRows> openPictureRows(const uint8_t* bytes, size_t size, PictureFormat format) {
    return format == PictureFormat::Png ? openPngRows(bytes, size) : openJpegRows(bytes, size);
}

void appendRowPixels(const uint8_t* in, int width, bool withAlpha, bool redLast, std::vector<uint32_t>& rows) {
    const size_t first = rows.size();
    rows.resize(first + static_cast<size_t>(width));
    // Taken only after the resize, which may move the storage.
    uint32_t* out = rows.data() + first;
    if (!withAlpha) {
        for (int x = 0; x < width; ++x, in += 3) out[x] = static_cast<uint32_t>(in[0]) << 16 | in[1] << 8 | in[2];
        return;
    }
    const int red = redLast ? 2 : 0, blue = 2 - red;
    for (int x = 0; x < width; ++x, in += 4) {
        const uint32_t a = in[3];
        // c * a / 255, rounded, laid over black.
        const auto over = [a](uint32_t c) { return (c * a * 257 + 32768) >> 16; };
        // For c 200 and a 128, over gives (25600 * 257 + 32768) >> 16 = 100; 255 with 255 still
        // fits 32 bits.
        out[x] = over(in[red]) << 16 | over(in[1]) << 8 | over(in[blue]);
    }
}

#include "PictureRows.h"

std::unique_ptr<PictureRows> openPictureRows(const uint8_t* bytes, size_t size, PictureFormat format) {
    return format == PictureFormat::Png ? openPngRows(bytes, size) : openJpegRows(bytes, size);
}

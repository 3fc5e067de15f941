// A PNG or JPEG held in memory decoded a few rows at a time, through
// libpng's row reader and libjpeg's scanline reader, so that a picture's
// load can be spread over the idle time of many frames.
#pragma once

#include "PictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum class RowsStep { More, Done, Failed };

class PictureRows {
public:
    virtual ~PictureRows() = default;

    // Reads the header: the picture's own size in pixels. False when the
    // bytes are not such a picture; nothing else may be called then.
    virtual bool start(int& width, int& height) = 0;
    // A JPEG may be decoded at 1/denominator of its size (1, 2, 4 or 8),
    // far cheaper when the picture is to be shrunk that much anyway; a PNG
    // ignores it. Only between start and the first decodeRows.
    virtual void shrinkBy(int denominator) = 0;
    // The size the rows come at (after any shrink).
    virtual int rowWidth() const = 0;
    virtual int rowHeight() const = 0;
    // Decodes about pixelBudget pixels' worth (at least a row's), putting
    // the rows it finished into rows, top first, as 0x00RRGGBB pixels with
    // translucent ones laid over black (rowWidth of them a row). Done once
    // every row is out and the picture's end checked; Failed on a damaged
    // picture, after which it must not be called again.
    virtual RowsStep decodeRows(int pixelBudget, std::vector<uint32_t>& rows) = 0;
};

// A decoder over bytes, which are not owned and must outlive it. Dropping
// it at any point frees everything the decoder took.
std::unique_ptr<PictureRows> openPictureRows(const uint8_t* bytes, size_t size, PictureFormat format);

// Appends width pixels of in to rows as 0x00RRGGBB: three bytes a pixel,
// red first, or four with the alpha last laid over black, red first or
// (redLast: a JPEG's CMYK as SDL_image keeps it) blue first.
void appendRowPixels(const uint8_t* in, int width, bool withAlpha, bool redLast, std::vector<uint32_t>& rows);

std::unique_ptr<PictureRows> openPngRows(const uint8_t* bytes, size_t size);
std::unique_ptr<PictureRows> openJpegRows(const uint8_t* bytes, size_t size);

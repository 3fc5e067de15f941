// libpng's row reader over bytes in memory: the same transforms SDL_image
// asks for (16-bit samples cut to 8, small ones unpacked, a palette or a
// transparent colour made full colour and alpha, grey made RGB), so the
// rows hold the pixels its whole-picture decode gives.
#include "PictureRows.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace {

class PngRows final : public PictureRows {
public:
    PngRows(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}
    ~PngRows() override {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }

    bool start(int& width, int& height) override {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failed, ignored);
        if (png) info = png_create_info_struct(png);
        closed = true;
        if (!png || !info) return false;
        if (setjmp(png_jmpbuf(png))) return false;
        png_set_read_fn(png, this, readBytes);
        readHeader();
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        closed = false;
        return true;
    }

    void shrinkBy(int) override {}
    int rowWidth() const override { return width; }
    int rowHeight() const override { return height; }

    RowsStep decodeRows(int pixelBudget, std::vector<uint32_t>& rows) override {
        rows.clear();
        if (closed) return RowsStep::Failed;
        // No object of this frame lives across the jump: a damaged picture
        // leaves through here with only libpng's state to free.
        if (setjmp(png_jmpbuf(png))) {
            closed = true;
            return RowsStep::Failed;
        }
        return decodeSome(pixelBudget, rows);
    }

private:
    const uint8_t* bytes;  // not owned: the caller's, for this decoder's life
    size_t size;
    size_t at = 0;
    png_structp png = nullptr;  // owned, with info
    png_infop info = nullptr;
    int width = 0, height = 0, channels = 0, passes = 1;
    size_t rowBytes = 0;
    // An interlaced picture's rows are whole only after its last pass: it
    // is decoded into image, then handed out from there.
    std::vector<uint8_t> image, line;
    int pass = 0, row = 0, handedOut = 0;
    bool closed = false;  // after a failure or the end: nothing more is read

    static void failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void ignored(png_structp, png_const_charp) {}

    static void readBytes(png_structp png, png_bytep out, size_t count) {
        auto* self = static_cast<PngRows*>(png_get_io_ptr(png));
        if (count > self->size - self->at) png_error(png, "cut short");
        std::memcpy(out, self->bytes + self->at, count);
        self->at += count;
    }

    void readHeader() {
        png_read_info(png, info);
        const int type = png_get_color_type(png, info);
        png_set_strip_16(png);
        png_set_packing(png);
        png_set_expand(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        channels = png_get_channels(png, info);
        rowBytes = png_get_rowbytes(png, info);
    }

    void put(const uint8_t* in, std::vector<uint32_t>& rows) const {
        appendRowPixels(in, width, channels == 4, false, rows);
    }

    RowsStep decodeSome(int pixelBudget, std::vector<uint32_t>& rows) {
        if (channels != 3 && channels != 4) png_error(png, "unexpected channels");
        int calls = pixelBudget / (width > 0 ? width : 1);
        if (calls < 1) calls = 1;
        if (passes == 1) {
            line.resize(rowBytes);
            for (; calls > 0 && row < height; --calls, ++row) {
                png_read_row(png, line.data(), nullptr);
                put(line.data(), rows);
            }
        } else {
            if (image.empty()) image.resize(rowBytes * static_cast<size_t>(height));
            for (; calls > 0 && pass < passes; --calls) {
                png_read_row(png, image.data() + rowBytes * static_cast<size_t>(row), nullptr);
                if (++row == height) row = 0, ++pass;
            }
            for (; calls > 0 && pass == passes && handedOut < height; --calls, ++handedOut) {
                put(image.data() + rowBytes * static_cast<size_t>(handedOut), rows);
            }
            if (handedOut < height) return RowsStep::More;
            row = height;
        }
        if (row < height) return RowsStep::More;
        // The chunks after the picture's data are checked as a whole-file
        // decode checks them.
        png_read_end(png, nullptr);
        closed = true;  // nothing more to read
        return RowsStep::Done;
    }
};

}  // namespace

std::unique_ptr<PictureRows> openPngRows(const uint8_t* bytes, size_t size) {
    return std::make_unique<PngRows>(bytes, size);
}

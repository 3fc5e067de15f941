// libjpeg's scanline reader over bytes in memory, as SDL_image sets it up
// (RGB out, or its raw four channels for a CMYK picture). A progressive
// picture's every scan is read before its first row: it is read in
// buffered-image mode, a few rows of blocks a call, then put out.
#include "PictureRows.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf escape;
};

void failed(j_common_ptr info) { longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1); }
void silent(j_common_ptr) {}

class JpegRows final : public PictureRows {
public:
    JpegRows(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}
    ~JpegRows() override {
        if (created) jpeg_destroy_decompress(&info);
    }

    bool start(int& width, int& height) override {
        closed = true;
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = failed;
        errors.manager.output_message = silent;
        if (setjmp(errors.escape)) return false;
        jpeg_create_decompress(&info);
        created = true;
        jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
        if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
        four = info.num_components == 4;
        info.buffered_image = info.progressive_mode;
        info.out_color_space = four ? JCS_CMYK : JCS_RGB;
        info.quantize_colors = FALSE;
        width = static_cast<int>(info.image_width);
        height = static_cast<int>(info.image_height);
        jpeg_calc_output_dimensions(&info);
        closed = false;
        return true;
    }

    void shrinkBy(int denominator) override {
        if (closed || begun) return;
        info.scale_num = 1;
        info.scale_denom = static_cast<unsigned>(denominator);
        if (setjmp(errors.escape)) {
            closed = true;
            return;
        }
        jpeg_calc_output_dimensions(&info);
    }

    int rowWidth() const override { return static_cast<int>(info.output_width); }
    int rowHeight() const override { return static_cast<int>(info.output_height); }

    RowsStep decodeRows(int pixelBudget, std::vector<uint32_t>& rows) override {
        rows.clear();
        if (closed) return RowsStep::Failed;
        // No object of this frame lives across the jump: a damaged picture
        // leaves through here with only libjpeg's state to free.
        if (setjmp(errors.escape)) {
            closed = true;
            return RowsStep::Failed;
        }
        return decodeSome(pixelBudget, rows);
    }

private:
    const uint8_t* bytes;  // not owned: the caller's, for this decoder's life
    size_t size;
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    std::vector<uint8_t> line;
    bool created = false, four = false, begun = false, scansRead = false;
    bool closed = true;  // before the header, after a failure or the end: nothing more is read

    // SDL_image keeps a CMYK picture's four bytes as the blue, green, red
    // and alpha of a 32-bit pixel; they are read the same way here.
    void put(const uint8_t* in, std::vector<uint32_t>& rows) const {
        appendRowPixels(in, static_cast<int>(info.output_width), four, true, rows);
    }

    RowsStep decodeSome(int pixelBudget, std::vector<uint32_t>& rows) {
        // The decoder's set-up, and its end, are a call's work each.
        if (!begun) {
            jpeg_start_decompress(&info);
            begun = true;
            line.resize(static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components));
            return RowsStep::More;
        }
        if (info.output_scanline == info.output_height && info.output_height > 0) {
            if (info.buffered_image) jpeg_finish_output(&info);
            jpeg_finish_decompress(&info);
            closed = true;
            return RowsStep::Done;
        }
        if (info.buffered_image && !scansRead) {
            // A call reads a row of blocks of one scan: as many rows of the
            // picture's pixels as the budget holds.
            const long blockRow = static_cast<long>(info.image_width) * info.max_v_samp_factor * DCTSIZE;
            long reads = pixelBudget / (blockRow > 0 ? blockRow : 1);
            for (reads = reads < 1 ? 1 : reads; reads > 0; --reads) {
                const int read = jpeg_consume_input(&info);
                if (read == JPEG_REACHED_EOI) {
                    scansRead = true;
                    break;
                }
                if (read == JPEG_SUSPENDED) return RowsStep::Failed;
            }
            if (!scansRead) return RowsStep::More;
            jpeg_start_output(&info, info.input_scan_number);
            return RowsStep::More;
        }
        // A row shrunk to 1/denominator still costs the decoding of the
        // picture's whole rows under it: the budget counts those.
        const long sourceRow = static_cast<long>(info.output_width) * static_cast<long>(info.scale_denom);
        long budget = pixelBudget / (sourceRow > 0 ? sourceRow : 1);
        for (budget = budget < 1 ? 1 : budget; budget > 0 && info.output_scanline < info.output_height; --budget) {
            JSAMPROW out = line.data();
            if (jpeg_read_scanlines(&info, &out, 1) == 0) return RowsStep::Failed;
            put(line.data(), rows);
        }
        return RowsStep::More;
    }
};

}  // namespace

std::unique_ptr<PictureRows> openJpegRows(const uint8_t* bytes, size_t size) {
    return std::make_unique<JpegRows>(bytes, size);
}

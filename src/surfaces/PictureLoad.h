// A picture file loaded into a box a slice at a time, for the frame's idle
// time: each slice well under a console frame's work. The same checks and
// the same pixels as loadFittedPicture, but that a JPEG much larger than
// the box is decoded at a half, a quarter or an eighth of its size, which
// costs far less (its pixels then differ a little).
#pragma once

#include "KivSurface.h"
#include "PictureFile.h"
#include "PictureFit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PictureResampler;
class PictureRows;

// The pixels a slice decodes: on the console a PNG or JPEG pixel costs
// about 200 instructions decoded and scaled, so a slice stays near 400 k.
constexpr int PictureSlicePixels = 2048;

class PictureLoad {
public:
    PictureLoad(std::string path, int boxWidth, int boxHeight, int slicePixels = PictureSlicePixels);
    ~PictureLoad();
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;

    // Does the next slice: the file read and checked, the header, some
    // rows, or the picture put together. False once finished.
    bool step();
    bool finished() const { return stage == Stage::Finished; }
    const std::string& path() const { return file; }
    // None once finished with a picture; a refused file's reason as soon as
    // it is known.
    PictureProblem problem() const { return refused; }
    // Once finished without a problem, hands the picture (fitted into the
    // box, in the screen's format) to picture; false otherwise.
    bool takePicture(KivSurface& picture);

private:
    enum class Stage { Read, Header, Rows, Picture, Finished };

    std::string file;
    int boxWidth, boxHeight, slicePixels;
    Stage stage = Stage::Read;
    PictureProblem refused = PictureProblem::None;
    PictureKind kind = PictureKind::Png;
    std::vector<uint8_t> bytes;          // the whole file, read by the decoder
    std::unique_ptr<PictureRows> rows;   // owned; reads bytes, so declared after them
    std::unique_ptr<PictureResampler> resampler;
    std::vector<uint32_t> decoded;       // one slice's rows
    KivSurface picture;                  // owned until taken

    void fail(PictureProblem problem);
    void readFile();
    void readHeader();
    void decodeSlice();
};

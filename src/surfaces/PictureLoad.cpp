/*
 * Takes one picture from file to scaled surface as a state machine: each step runs the current
 * stage, and the stage's own code moves on to the next. The file's bytes feed a row decoder, whose
 * rows feed a resampler, whose surface waits in picture until it is taken. A BMP goes from the
 * first stage straight to the end, and fail ends the run from whichever stage meets a problem.
 */
#include "PictureLoad.h"

#include "PictureResampler.h"
#include "platform/Platform.h"
#include "platform/PictureRows.h"

namespace {

// The largest of 8, 4 and 2 at which a JPEG of width x height still holds
// at least fit's pixels across and down (libjpeg rounds a shrunk side up),
// else 1.
int shrinkFor(int width, int height, PictureSize fit) {
    // For 1000 x 500 and a fit of 200 x 100, an eighth is only 125 across, but a quarter is 250 x
    // 125, so the answer is 4.
    for (int denominator = 8; denominator > 1; denominator /= 2) {
        if ((width + denominator - 1) / denominator >= fit.width &&
            (height + denominator - 1) / denominator >= fit.height) {
            return denominator;
        }
    }
    return 1;
}

}  // namespace

PictureLoad::PictureLoad(std::string path, int boxWidth, int boxHeight, int slicePixels)
    : file(std::move(path)), boxWidth(boxWidth), boxHeight(boxHeight), slicePixels(slicePixels > 0 ? slicePixels : 1) {}

// Defined here because the header only forward-declares PictureRows and PictureResampler, and
// unique_ptr needs the whole type to delete one.
PictureLoad::~PictureLoad() = default;

bool PictureLoad::step() {
    switch (stage) {
    case Stage::Read: readFile(); break;
    case Stage::Header: readHeader(); break;
    case Stage::Rows: decodeSlice(); break;
    case Stage::Picture:
        picture.surface = resampler->finish();
        resampler.reset();
        rows.reset();
        bytes = {};
        // Only a lack of memory for the scaled picture leaves none.
        if (!picture.surface) fail(PictureProblem::TooLarge);
        stage = Stage::Finished;
        break;
    case Stage::Finished: break;
    }
    return stage != Stage::Finished;
}

bool PictureLoad::takePicture(KivSurface& into) {
    if (stage != Stage::Finished || !picture.surface) return false;
    into.free();
    into.surface = picture.surface;
    // Leaves the surface with one owner, and makes a second call return false.
    picture.surface = nullptr;
    return true;
}

void PictureLoad::fail(PictureProblem problem) {
    refused = problem;
    rows.reset();
    resampler.reset();
    bytes = {};
    decoded = {};
    stage = Stage::Finished;
}

void PictureLoad::readFile() {
    const PictureProblem problem = readPictureBytes(file, bytes, kind);
    if (problem != PictureProblem::None) return fail(problem);
    if (kind == PictureKind::Bitmap) {
        // A BMP (the game's own art, not what packs ship) is read whole:
        // it is only copied, not decoded.
        bytes = {};
        const PictureProblem loaded = loadFittedPicture(file, boxWidth, boxHeight, picture);
        if (loaded != PictureProblem::None) return fail(loaded);
        stage = Stage::Finished;
        return;
    }
    stage = Stage::Header;
}

void PictureLoad::readHeader() {
    rows = openPictureRows(bytes.data(), bytes.size(), kind == PictureKind::Png ? PictureFormat::Png : PictureFormat::Jpeg);
    int width = 0, height = 0;
    if (!rows->start(width, height)) return fail(PictureProblem::Damaged);
    // The fit is taken from the full size, before shrinkBy, so that the rounding of a shrunk side
    // cannot change the aspect; the resampler is then built for the size the rows really have.
    const PictureSize fit = fitPicture(width, height, boxWidth, boxHeight);
    if (kind == PictureKind::Jpeg) rows->shrinkBy(shrinkFor(width, height, fit));
    if (rows->rowWidth() <= 0 || rows->rowHeight() <= 0) return fail(PictureProblem::Damaged);
    resampler = std::make_unique<PictureResampler>(rows->rowWidth(), rows->rowHeight(), fit,
                                                   Screen ? Screen->format : nullptr);
    stage = Stage::Rows;
}

void PictureLoad::decodeSlice() {
    const RowsStep step = rows->decodeRows(slicePixels, decoded);
    const size_t width = static_cast<size_t>(rows->rowWidth());
    // Only whole rows are passed on. The loop ends because readHeader has refused a row width of
    // zero.
    for (size_t at = 0; at + width <= decoded.size(); at += width) resampler->addRow(decoded.data() + at);
    if (step == RowsStep::Failed) return fail(PictureProblem::Damaged);
    if (step == RowsStep::Done) {
        // With rows missing, finish would return nullptr, which step reports as TooLarge; caught
        // here, the file is Damaged.
        if (resampler->rowsAdded() < rows->rowHeight()) return fail(PictureProblem::Damaged);
        decoded = {};
        stage = Stage::Picture;
    }
}

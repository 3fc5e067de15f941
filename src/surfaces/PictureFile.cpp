/*
 * Reads a PNG, JPEG or BMP file into an SDL surface, or names the problem that prevented it. The
 * file is taken into memory within a size cap, its first bytes choose the kind whatever the file
 * is called, and that kind's structure and size are checked before a decoder sees the data. The
 * first problem found passes up unchanged through readPictureBytes and readPicture to
 * loadFittedPicture, which scales a good picture and puts a problem into words.
 */
#include "PictureFile.h"

#include "BitmapCheck.h"
#include "PictureFit.h"
#include "storage/AtomicFile.h"
#include "platform/Platform.h"
#include "platform/PictureDecoder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

enum class Kind { Unknown, Png, Jpeg, Bitmap };

constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// First byte highest, as PNG and JPEG store numbers: bytes 1 and 2 give 258 here but 513 from
// little, which serves BMP.
uint32_t big(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

uint32_t little(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

Kind kindOf(const std::vector<uint8_t>& bytes) {
    const size_t size = bytes.size();
    if (size >= 8 && std::memcmp(bytes.data(), PngSignature, 8) == 0) return Kind::Png;
    if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return Kind::Jpeg;
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return Kind::Bitmap;
    return Kind::Unknown;
}

// The sides are tried before the product, so width * height is worked out only for sides within
// the cap, not for the huge ones a damaged header may claim.
PictureProblem sizeProblem(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return PictureProblem::Damaged;
    if (width > PictureSideCap || height > PictureSideCap || width * height > PicturePixelCap) {
        return PictureProblem::TooLarge;
    }
    return PictureProblem::None;
}

// The chunks from the header to the end chunk, each inside the file.
PictureProblem checkPng(const std::vector<uint8_t>& bytes) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    // Signature 8, a chunk's length, type and checksum 12, and the header's 13 bytes of data: 33
    // at least, with the sides at 16 and 20.
    if (size < 8 + 12 + 13 || big(data + 8, 4) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return PictureProblem::Damaged;
    }
    const PictureProblem sized = sizeProblem(big(data + 16, 4), big(data + 20, 4));
    if (sized != PictureProblem::None) return sized;
    size_t at = 8;
    while (size - at >= 12) {
        const uint32_t length = big(data + at, 4);
        // Subtracting keeps the comparison from wrapping for a huge length. It also keeps at
        // within size, on which the loop's own size - at depends.
        if (length > size - at - 12) return PictureProblem::Damaged;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return PictureProblem::None;
        at += 12 + length;
    }
    return PictureProblem::Damaged;
}

// The three values left out lie among the frame headers but carry other things, so no size can be
// read from them.
bool frameMarker(uint8_t marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// The segments up to the first scan, a frame header among them, and an end
// marker after the scan (the decoder would draw a cut file's missing rows
// grey rather than fail). In the scan's data a marker byte is always
// followed by a zero or a restart number, so an end marker there is the end.
PictureProblem checkJpeg(const std::vector<uint8_t>& bytes) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    size_t at = 2;
    bool framed = false;
    while (true) {
        while (at < size && data[at] == 0xff && at + 1 < size && data[at + 1] == 0xff) ++at;
        if (size - at < 4 || data[at] != 0xff) return PictureProblem::Damaged;
        const uint8_t marker = data[at + 1];
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (marker == 0xd8 || marker == 0xd9) return PictureProblem::Damaged;
        const uint32_t length = big(data + at + 2, 2);
        // The length counts its own two bytes but not the marker's two, so less than 2 is
        // impossible and at moves on by 2 + length.
        if (length < 2 || length > size - at - 2) return PictureProblem::Damaged;
        if (frameMarker(marker)) {
            if (length < 8) return PictureProblem::Damaged;
            // A frame header holds length 2, precision 1, height 2, width 2 and component count 1,
            // hence the minimum of 8; the height comes first.
            const PictureProblem sized = sizeProblem(big(data + at + 7, 2), big(data + at + 5, 2));
            if (sized != PictureProblem::None) return sized;
            framed = true;
        }
        at += 2 + length;
        // Leaving only after at has moved on puts it at the start of the scan's data.
        if (marker == 0xda) break;
    }
    if (!framed) return PictureProblem::Damaged;
    // Going back from the end allows for bytes after the end marker, and stopping at at + 2 keeps
    // one inside an earlier segment, such as an embedded thumbnail's, from counting.
    for (size_t end = size; end >= at + 2; --end) {
        if (data[end - 2] == 0xff && data[end - 1] == 0xd9) return PictureProblem::None;
    }
    return PictureProblem::Damaged;
}

PictureProblem checkBitmap(const std::vector<uint8_t>& bytes, const std::string& path) {
    if (bytes.size() < 26) return PictureProblem::Damaged;
    const uint8_t* data = bytes.data();
    const bool os2 = little(data + 14, 4) == 12;
    const int64_t width = os2 ? little(data + 18, 2) : static_cast<int32_t>(little(data + 18, 4));
    int64_t height = os2 ? little(data + 20, 2) : static_cast<int32_t>(little(data + 22, 4));
    if (height < 0) height = -height;
    // Told apart first, since readableBitmap only says no and an oversized picture would be called
    // damaged. Other bad sizes are left to it.
    if (sizeProblem(width, height) == PictureProblem::TooLarge) return PictureProblem::TooLarge;
    return readableBitmap(path) ? PictureProblem::None : PictureProblem::Damaged;
}

// The whole file, when it is a regular one of at most PictureByteCap bytes
// (one that grows while it is read is cut a byte past its size, for the
// checks to find it cut).
PictureProblem readBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = openStoredFile(path);
    if (!file) return errno == EINVAL ? PictureProblem::NotAPicture : PictureProblem::Missing;
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || status.st_size < 0) {
        fclose(file);
        return PictureProblem::Damaged;
    }
    if (static_cast<uint64_t>(status.st_size) > PictureByteCap) {
        fclose(file);
        return PictureProblem::TooLarge;
    }
    bytes.resize(static_cast<size_t>(status.st_size) + 1);
    const size_t got = fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = ferror(file) != 0;
    fclose(file);
    bytes.resize(got);
    if (failed) return PictureProblem::Damaged;
    if (got > PictureByteCap) return PictureProblem::TooLarge;
    return got == 0 ? PictureProblem::NotAPicture : PictureProblem::None;
}

}  // namespace

std::string pictureProblemLine(const std::string& path, PictureProblem problem) {
    switch (problem) {
    case PictureProblem::None: return "";
    case PictureProblem::Missing: return "file " + path + " not found";
    case PictureProblem::Damaged: return "file " + path + " is damaged";
    case PictureProblem::TooLarge: return "file " + path + " is too large";
    case PictureProblem::NotAPicture: return "file " + path + " is not a picture";
    }
    return "";
}

PictureProblem readPictureBytes(const std::string& path, std::vector<uint8_t>& bytes, PictureKind& kind) {
    PictureProblem problem = readBytes(path, bytes);
    if (problem != PictureProblem::None) return problem;
    // kind is set before the check runs, so it is known even for a damaged file; for an unknown
    // one it keeps the caller's value.
    switch (kindOf(bytes)) {
    case Kind::Png: kind = PictureKind::Png; return checkPng(bytes);
    case Kind::Jpeg: kind = PictureKind::Jpeg; return checkJpeg(bytes);
    case Kind::Bitmap: kind = PictureKind::Bitmap; return checkBitmap(bytes, path);
    case Kind::Unknown: break;
    }
    return PictureProblem::NotAPicture;
}

PictureProblem readPicture(const std::string& path, SDL_Surface*& picture) {
    picture = nullptr;
    std::vector<uint8_t> bytes;
    PictureKind kind = PictureKind::Png;
    const PictureProblem problem = readPictureBytes(path, bytes, kind);
    if (problem != PictureProblem::None) return problem;
    if (kind == PictureKind::Bitmap) {
        // The stream reads straight from bytes, which therefore has to outlive the load; SDL
        // closes the stream itself.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        picture = stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
    } else {
        picture = decodePicture(bytes.data(), bytes.size(), kind == PictureKind::Png ? PictureFormat::Png : PictureFormat::Jpeg);
    }
    return picture ? PictureProblem::None : PictureProblem::Damaged;
}

PictureProblem loadFittedPicture(const std::string& path, int boxWidth, int boxHeight, KivSurface& picture,
                                 std::string* line) {
    picture.free();
    SDL_Surface* decoded = nullptr;
    PictureProblem problem = readPicture(path, decoded);
    if (problem == PictureProblem::None) {
        const PictureSize size = fitPicture(decoded->w, decoded->h, boxWidth, boxHeight);
        // Assigned directly, which leaks nothing because free() above left surface null; picture
        // owns the result from here.
        picture.surface = resamplePicture(decoded, size, Screen ? Screen->format : nullptr);
        SDL_FreeSurface(decoded);
        // Only a lack of memory for the scaled picture leaves none.
        if (!picture.surface) problem = PictureProblem::TooLarge;
    }
    // Written on success too, as an empty string, so an old message does not linger.
    if (line) *line = pictureProblemLine(path, problem);
    return problem;
}

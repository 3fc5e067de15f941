// A PNG, JPEG or BMP picture read from a file, scaled to fit a box and
// converted to the screen's format: a song's banner, say.
#pragma once

#include "KivSurface.h"

#include <SDL/SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A picture file larger than this is not read: a banner is tens of
// kilobytes, and the console has 64 MB in all.
constexpr size_t PictureByteCap = 4 * 1024 * 1024;
// Nor one whose header promises more than this many pixels, or a side
// longer than PictureSideCap: decoded, it would take more memory than the
// console can spare.
constexpr int64_t PicturePixelCap = 2 * 1024 * 1024;
constexpr int PictureSideCap = 4096;

// Why a picture was not loaded.
enum class PictureProblem {
    None,
    Missing,      // no such file, or it may not be read
    Damaged,      // a PNG, JPEG or BMP that is cut short or does not decode
    TooLarge,     // more than PictureByteCap bytes, or too many pixels
    NotAPicture,  // empty, not a regular file, or none of the three formats
};

// The console line for a picture that was not loaded: "file PATH is damaged".
std::string pictureProblemLine(const std::string& path, PictureProblem problem);

enum class PictureKind { Png, Jpeg, Bitmap };

// The bytes of the picture at path, read and checked as readPicture does
// before it decodes them, and its kind; bytes hold the whole file on None.
PictureProblem readPictureBytes(const std::string& path, std::vector<uint8_t>& bytes, PictureKind& kind);

// Reads the picture at path as the decoder gives it (see decodePicture),
// never waiting on a fifo or device and never reading more than
// PictureByteCap bytes; the file's kind is told by its first bytes, not its
// name. A PNG or JPEG is first walked from its signature to its end
// marker, so that one cut short or claiming too many pixels is refused
// before a decoder sees it. picture is the caller's on None, else nullptr.
PictureProblem readPicture(const std::string& path, SDL_Surface*& picture);

// Loads the picture at path into picture, scaled to the largest size of
// its own aspect that fits boxWidth x boxHeight (fitPicture), in the
// screen's format. On a problem the picture is left empty and line (when
// given) is the console line to show.
PictureProblem loadFittedPicture(const std::string& path, int boxWidth, int boxHeight, KivSurface& picture,
                                 std::string* line = nullptr);

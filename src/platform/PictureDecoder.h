// A PNG or JPEG picture held in memory, decoded by SDL_image.
#pragma once

#include <SDL/SDL.h>
#include <cstddef>
#include <cstdint>

enum class PictureFormat { Png, Jpeg };

// The picture as a new surface in whatever layout the decoder gives (8-bit
// palette, 24-bit RGB, 32-bit RGBA), owned by the caller; nullptr when the
// bytes cannot be decoded. The bytes are read, never kept.
SDL_Surface* decodePicture(const uint8_t* bytes, size_t size, PictureFormat format);

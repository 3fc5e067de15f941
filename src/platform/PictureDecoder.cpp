/*
 * Wraps the bytes in a read-only stream that SDL_image decodes as the stated format, without
 * checking the other.
 */
#include "PictureDecoder.h"

#include <SDL/SDL_image.h>

SDL_Surface* decodePicture(const uint8_t* bytes, size_t size, PictureFormat format) {
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!stream) return nullptr;
    SDL_Surface* picture = format == PictureFormat::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
    // SDL_image's loaders leave the stream open, even on failure.
    SDL_RWclose(stream);
    return picture;
}

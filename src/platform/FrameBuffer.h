// The console's frame buffer, into which the handheld shows its 320x240
// screen: the device (or a regular file standing in for it) mapped once,
// and every frame copied into its visible area.
#pragma once

#include <SDL/SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>

class FrameBuffer {
public:
    enum class Opened { Yes, Missing, Unfit };

    FrameBuffer() = default;
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
    ~FrameBuffer();

    // Opens and maps path as 320x240 at 16 bits (red 5, green 6, blue 5
    // bits, from the top). A device in another mode is asked for that one;
    // a regular file of at least a frame's bytes stands in for the device,
    // its rows one after the other. Missing when path cannot be opened,
    // Unfit when it cannot show the screen; problem then says why.
    Opened open(const char* path, std::string& problem);
    void close();
    bool isOpen() const { return mapped != nullptr; }

    // Copies the surface's 320x240 pixels into the visible area; nothing
    // when closed or the surface is another size or format.
    void show(SDL_Surface* surface);

private:
    int device = -1;             // owned file descriptor
    uint8_t* mapped = nullptr;   // owned mapping of mappedBytes
    size_t mappedBytes = 0;
    size_t visibleStart = 0;     // byte offset of the visible area's first pixel
    size_t rowBytes = 0;         // the device's line length
};

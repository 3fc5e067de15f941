/*
 * Maps a 16-bit screen into memory once, then copies whole frames into it row by row. Opening
 * settles the row length, the offset of the first visible pixel and the mapped size, from the
 * driver's answers or, for a plain file, from the frame's own size; the copy relies on all three.
 * A failure after the descriptor is opened goes through close, so nothing stays held.
 */
#include "FrameBuffer.h"

#include "Platform.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t PixelBytes = 2;
constexpr size_t ScreenRowBytes = DisplayWidth * PixelBytes;
constexpr size_t ScreenBytes = ScreenRowBytes * DisplayHeight;

// The layout must match bit for bit because show copies pixels unconverted: red's 5 bits at 11 are
// the mask 0xf800 it asks of the surface.
bool showsTheScreen(const fb_var_screeninfo& mode) {
    return mode.xres == DisplayWidth && mode.yres == DisplayHeight && mode.bits_per_pixel == DisplayDepth &&
           mode.red.offset == 11 && mode.red.length == 5 && mode.green.offset == 5 && mode.green.length == 6 &&
           mode.blue.offset == 0 && mode.blue.length == 5;
}

std::string modeText(const fb_var_screeninfo& mode) {
    return std::to_string(mode.xres) + "x" + std::to_string(mode.yres) + " at " +
           std::to_string(mode.bits_per_pixel) + " bits (red " + std::to_string(mode.red.length) + " at " +
           std::to_string(mode.red.offset) + ")";
}

}  // namespace

FrameBuffer::~FrameBuffer() { close(); }

FrameBuffer::Opened FrameBuffer::open(const char* path, std::string& problem) {
    close();
    device = ::open(path, O_RDWR);
    if (device < 0) {
        problem = std::strerror(errno);
        return Opened::Missing;
    }
    fb_var_screeninfo mode{};
    fb_fix_screeninfo fixed{};
    if (ioctl(device, FBIOGET_VSCREENINFO, &mode) == 0 && ioctl(device, FBIOGET_FSCREENINFO, &fixed) == 0) {
        if (!showsTheScreen(mode)) {
            // The console's menu leaves it at 320x240 and 16 bits; asked
            // for, a driver picks the colour layout itself.
            fb_var_screeninfo wanted = mode;
            wanted.xres = wanted.xres_virtual = DisplayWidth;
            wanted.yres = wanted.yres_virtual = DisplayHeight;
            wanted.xoffset = wanted.yoffset = 0;
            wanted.bits_per_pixel = DisplayDepth;
            // A driver may accept the request yet set something else, so the mode and the line
            // length are read back before they are used.
            if (ioctl(device, FBIOPUT_VSCREENINFO, &wanted) != 0 || ioctl(device, FBIOGET_VSCREENINFO, &mode) != 0 ||
                ioctl(device, FBIOGET_FSCREENINFO, &fixed) != 0 || !showsTheScreen(mode)) {
                problem = "it is " + modeText(mode) + ", not 320x240 at 16 bits (red 5 at 11)";
                close();
                return Opened::Unfit;
            }
        }
        rowBytes = fixed.line_length;
        // With rows of 640 bytes, a yoffset of 240 puts the first visible pixel at byte 153600.
        visibleStart = mode.yoffset * rowBytes + mode.xoffset * PixelBytes;
        mappedBytes = fixed.smem_len;
        // The last row needs just its visible bytes, not its padding: 239 rows of 640 plus 640 is
        // 153600.
        if (rowBytes < ScreenRowBytes || visibleStart + (DisplayHeight - 1) * rowBytes + ScreenRowBytes > mappedBytes) {
            problem = "its memory (" + std::to_string(mappedBytes) + " bytes, rows of " + std::to_string(rowBytes) +
                      ") does not hold the screen";
            close();
            return Opened::Unfit;
        }
    } else {
        struct stat file{};
        // The size is checked first because touching a mapping's pages beyond the end of its file
        // raises SIGBUS.
        if (fstat(device, &file) != 0 || !S_ISREG(file.st_mode) || static_cast<size_t>(file.st_size) < ScreenBytes) {
            problem = "neither a frame buffer nor a file of a frame's " + std::to_string(ScreenBytes) + " bytes";
            close();
            return Opened::Unfit;
        }
        rowBytes = ScreenRowBytes;
        visibleStart = 0;
        mappedBytes = ScreenBytes;
    }
    void* memory = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, device, 0);
    if (memory == MAP_FAILED) {
        problem = std::string("it cannot be mapped: ") + std::strerror(errno);
        close();
        return Opened::Unfit;
    }
    mapped = static_cast<uint8_t*>(memory);
    return Opened::Yes;
}

void FrameBuffer::close() {
    // munmap needs the size the mapping was made with, so open calls close before it overwrites
    // mappedBytes.
    if (mapped) munmap(mapped, mappedBytes);
    mapped = nullptr;
    if (device >= 0) ::close(device);
    device = -1;
}

void FrameBuffer::show(SDL_Surface* surface) {
    // The lock comes last in the chain, so a surface refused by an earlier test is never left
    // locked.
    if (!mapped || !surface || surface->w != DisplayWidth || surface->h != DisplayHeight ||
        surface->format->BytesPerPixel != PixelBytes || surface->format->Rmask != 0xf800 ||
        surface->format->Gmask != 0x07e0 || surface->format->Bmask != 0x001f || SDL_LockSurface(surface) < 0) {
        return;
    }
    const auto* from = static_cast<const uint8_t*>(surface->pixels);
    uint8_t* to = mapped + visibleStart;
    // Surface and device advance by their own row lengths, as either may pad its rows.
    for (int y = 0; y < DisplayHeight; ++y, from += surface->pitch, to += rowBytes) {
        std::memcpy(to, from, ScreenRowBytes);
    }
    SDL_UnlockSurface(surface);
}

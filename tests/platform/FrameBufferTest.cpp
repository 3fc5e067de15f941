// The frame buffer the handheld shows its screen in, with a regular file
// standing in for the device.
#include "platform/FrameBuffer.h"
#include "support/TestFiles.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr size_t FrameBytes = 320 * 240 * 2;

// The masks are RGB565. Each pixel is x * 7 + y * 331 cut to 16 bits, so (0, 1) holds 331 and no
// pixel of row 0 does, 331 not being a multiple of 7: a row shown in the wrong place differs. The
// caller frees the surface.
SDL_Surface* patternedScreen(int width = 320, int height = 240) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xf800, 0x07e0, 0x001f, 0);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, in bytes, since SDL may pad them beyond width * 2.
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = static_cast<uint16_t>(x * 7 + y * 331);
    }
    return surface;
}

TEST(FrameBuffer, AFileStandingInGetsEveryRowOfTheScreen) {
    ScratchFolder folder;
    // The 16 extra bytes must still be 0x55 afterwards, which catches a write past the last row.
    writeFile("fb", std::string(FrameBytes + 16, '\x55'));
    FrameBuffer frameBuffer;
    std::string problem;
    ASSERT_EQ(frameBuffer.open("fb", problem), FrameBuffer::Opened::Yes) << problem;
    SDL_Surface* screen = patternedScreen();
    frameBuffer.show(screen);
    std::string expected;
    for (int y = 0; y < 240; ++y) {
        // 640 is 320 pixels of 2 bytes: any padding up to the pitch stays out of the expected
        // bytes.
        expected.append(static_cast<const char*>(screen->pixels) + y * screen->pitch, 640);
    }
    expected += std::string(16, '\x55');
    // Read while the frame buffer is still open, so the rows must reach the file without a close.
    EXPECT_TRUE(readFile("fb") == expected);
    SDL_FreeSurface(screen);
}

TEST(FrameBuffer, AScreenOfAnotherSizeOrFormatIsNotShown) {
    ScratchFolder folder;
    writeFile("fb", std::string(FrameBytes, '\0'));
    FrameBuffer frameBuffer;
    std::string problem;
    ASSERT_EQ(frameBuffer.open("fb", problem), FrameBuffer::Opened::Yes) << problem;
    SDL_Surface* small = patternedScreen(160, 120);
    // Right size and depth, but red and blue masks swapped, so only the format can rule it out.
    SDL_Surface* bgr = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0x001f, 0x07e0, 0xf800, 0);
    SDL_FillRect(bgr, nullptr, 0x1234);
    frameBuffer.show(small);
    frameBuffer.show(bgr);
    frameBuffer.show(nullptr);
    EXPECT_TRUE(readFile("fb") == std::string(FrameBytes, '\0'));
    SDL_FreeSurface(small);
    SDL_FreeSurface(bgr);
    frameBuffer.close();
    frameBuffer.show(bgr);  // closed: nothing
}

TEST(FrameBuffer, AMissingDeviceAndAFileTooSmallAreTold) {
    ScratchFolder folder;
    FrameBuffer frameBuffer;
    std::string problem;
    EXPECT_EQ(frameBuffer.open("no-such-fb", problem), FrameBuffer::Opened::Missing);
    EXPECT_FALSE(problem.empty());
    // One byte short of a frame, the largest size that must be refused.
    writeFile("small", std::string(FrameBytes - 1, '\0'));
    // Emptied so that the text searched below can only come from the second open.
    problem.clear();
    EXPECT_EQ(frameBuffer.open("small", problem), FrameBuffer::Opened::Unfit);
    // 153600 is FrameBytes written out, and has to change with it.
    EXPECT_NE(problem.find("153600"), std::string::npos) << problem;
    EXPECT_FALSE(frameBuffer.isOpen());
    SDL_Surface* screen = patternedScreen();
    frameBuffer.show(screen);
    SDL_FreeSurface(screen);
    EXPECT_TRUE(readFile("small") == std::string(FrameBytes - 1, '\0'));
}

}  // namespace

/*
 * Checks the platform layer: the display, the byte swapping for files of either byte order, and
 * the starting and stopping of music. The music tests put SimulatedDevices in place before any
 * call, then compare its record of loads, loops and halts with CurrentMusic.
 */
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(Platform, BringsUpThe320By240Display) {
    // Ends the test on a null Screen, which the next lines dereference.
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->w, 320);
    EXPECT_EQ(Screen->h, 240);
    EXPECT_EQ(Screen->format->BitsPerPixel, 16);
    EXPECT_EQ(ScreenWidth, 320);
    EXPECT_EQ(ScreenHeight, 240);
}

TEST(Platform, SwapBytesReversesUnlessTheMarkerIs255) {
    uint32_t value = 0x11223344;
    swapBytes(255, &value, 4);
    EXPECT_EQ(value, 0x11223344u);
    // 65280 is 0xFF00, the marker 255 with its two bytes exchanged. 1 and 0 are tried as well
    // because any marker other than 255 must swap.
    for (uint16_t marker : {uint16_t(65280), uint16_t(1), uint16_t(0)}) {
        uint32_t swapped = 0x11223344;
        swapBytes(marker, &swapped, 4);
        EXPECT_EQ(swapped, 0x44332211u);
    }
    uint16_t half = 0x1234;
    swapBytes(65280, &half, 2);
    EXPECT_EQ(half, 0x3412);
    uint8_t byte = 7;
    swapBytes(65280, &byte, 1);
    EXPECT_EQ(byte, 7);
}

// A song still held when the program ends is freed after the mixer has
// closed: its channels are gone by then, and nothing may look at them.
TEST(Platform, HaltingAChunkOnceTheMixerHasClosedTouchesNoChannel) {
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    // Mix_QuerySpec returns how often the mixer was opened, so nonzero here and 0 at the end show
    // that the close really happened in between.
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    Mix_Chunk chunk{};
    Mix_CloseAudio();
    devices().haltChunk(&chunk);
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0);
}

TEST(Platform, MusicCountZeroLoopsForeverAndOnePlaysOnce) {
    SimulatedDevices machine;
    ScratchFolder folder;
    ASSERT_TRUE(makeTone("tone.ogg", 22050, 1, 1));
    EXPECT_TRUE(playMusicFile("tone.ogg", 0));
    Mix_Music* first = CurrentMusic;
    EXPECT_NE(first, nullptr);
    EXPECT_TRUE(playMusicFile("tone.ogg", 1));
    // The mixer counts repeats, not plays: a count of 1 becomes 0 repeats, and a count of 0
    // becomes -1, which repeats without end.
    EXPECT_EQ(machine.musicLoops, (std::vector<int>{-1, 0}));
    // Read before stopMusic below, which would add a halt of its own.
    EXPECT_EQ(machine.musicHalts, 1);  // the first music was stopped before the second
    EXPECT_TRUE(stopMusic());
    EXPECT_EQ(CurrentMusic, nullptr);
}

TEST(Platform, MusicOnAMissingFileStopsTheOldMusicAndLeavesNone) {
    SimulatedDevices machine;
    EXPECT_TRUE(stopMusic());  // harmless without music
    ScratchFolder folder;
    ASSERT_TRUE(makeTone("tone.ogg", 22050, 1, 1));
    EXPECT_TRUE(playMusicFile("tone.ogg", 0));
    EXPECT_FALSE(playMusicFile("no/such/file.ogg", 0));
    // The one halt is the tone's: the early stopMusic had nothing to halt, and the missing file
    // never started.
    EXPECT_EQ(machine.musicHalts, 1);
    EXPECT_EQ(CurrentMusic, nullptr);
    EXPECT_EQ(machine.musicLoaded.back(), "no/such/file.ogg");
}

}  // namespace

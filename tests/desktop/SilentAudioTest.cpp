#include "platform/Platform.h"
#include "support/SceneHelpers.h"

#include <SDL/SDL_mixer.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Brings the platform up with SDL_AUDIODRIVER set to driver, and back on the
// tests' own dummy driver afterwards.
std::string bringUpWithAudioDriver(const char* driver) {
    return capturedOutput([driver] {
        shutdownPlatform();
        setenv("SDL_AUDIODRIVER", driver, 1);
        ASSERT_TRUE(initPlatform());
    });
}

TEST(SilentAudio, NoSoundDeviceFallsBackToTheDummyDriverAndSaysWhy) {
    const std::string output = bringUpWithAudioDriver("no-such-driver");
    EXPECT_NE(output.find("No sound device ("), std::string::npos) << output;
    EXPECT_NE(output.find("): the songs play silently\n"), std::string::npos) << output;
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(format, AUDIO_S16LSB);
    char name[32] = "";
    ASSERT_NE(SDL_AudioDriverName(name, sizeof name), nullptr);
    EXPECT_STREQ(name, "dummy");
    // The user's setting is left as it was, for the programs started after.
    EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "no-such-driver");
    // A chunk plays on the silent device.
    Mix_Chunk chunk{};
    Uint8 silence[4096] = {};
    chunk.abuf = silence;
    chunk.alen = sizeof silence;
    chunk.volume = MIX_MAX_VOLUME;
    EXPECT_GE(Mix_PlayChannelTimed(-1, &chunk, 0, -1), 0);
    Mix_HaltChannel(-1);

    const std::string again = bringUpWithAudioDriver("dummy");
    EXPECT_EQ(again.find("No sound device"), std::string::npos);
}

}  // namespace

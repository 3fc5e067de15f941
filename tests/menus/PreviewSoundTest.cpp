// A preview that starts an MP3 from a few frames before its sample start
// (found by the frames' headers) sounds exactly as SDL_mixer's own seek
// from the file's start made it sound: the mixer's output is compared, for
// MPEG-1 (two granules a frame) and MPEG-2 (one) files.
#include "mp3/Mp3Seek.h"
#include "platform/Platform.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

// The mixer's output from the moment the music starts, through its post-mix hook.
struct Capture {
    std::mutex lock;
    std::vector<int16_t> samples;
    size_t wanted = 0;
};

void capture(void* data, Uint8* stream, int length) {
    auto* c = static_cast<Capture*>(data);
    std::lock_guard<std::mutex> hold(c->lock);
    const auto* from = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < length / 2 && c->samples.size() < c->wanted; ++i) c->samples.push_back(from[i]);
}

// Plays music (freed afterwards) from seconds in and returns the first samples heard.
std::vector<int16_t> heard(Mix_Music* music, double seconds, size_t count) {
    Capture c;
    c.wanted = count;
    // Nothing reaches the output until the music stands where it should.
    SDL_LockAudio();
    Mix_PlayMusic(music, 0);
    if (seconds > 0) Mix_SetMusicPosition(seconds);
    Mix_SetPostMix(capture, &c);
    SDL_UnlockAudio();
    for (int waited = 0; waited < 20000; ++waited) {
        {
            std::lock_guard<std::mutex> hold(c.lock);
            if (c.samples.size() >= count) break;
        }
        SDL_Delay(1);
    }
    SDL_LockAudio();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    SDL_UnlockAudio();
    freeMusicAndWindow(music);
    return c.samples;
}

TEST(PreviewSound, AnMp3FromItsPlaceSoundsAsTheSeekFromItsStart) {
    ScratchFolder folder;
    int rate = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&rate, nullptr, &channels)) GTEST_SKIP() << "no mixer";
    const size_t count = static_cast<size_t>(rate * channels) / 8;  // an eighth of a second: some frames
    for (const auto& [toneRate, toneChannels] : {std::pair{44100, 2}, std::pair{22050, 1}})
    for (double seconds : {0.0, 0.05, 3.3, 7.4}) {
        SCOPED_TRACE(std::to_string(toneRate) + " Hz, at " + std::to_string(seconds));
        ASSERT_TRUE(makeTone("tone.mp3", toneRate, toneChannels, 8));
        Mp3Place place;
        ASSERT_TRUE(findMp3Place("tone.mp3", seconds, 8, place));
        const std::vector<int16_t> seeked = heard(Mix_LoadMUS("tone.mp3"), seconds, count);
        Mix_Music* window = loadMusicWindow("tone.mp3", static_cast<long>(place.offset));
        ASSERT_NE(window, nullptr);
        const std::vector<int16_t> placed = heard(window, place.leadSeconds, count);
        ASSERT_EQ(seeked.size(), count);
        EXPECT_EQ(placed, seeked);
        EXPECT_NE(std::count(seeked.begin(), seeked.end(), 0), static_cast<long>(count));  // not silence
    }
    Mp3Place place;
    EXPECT_FALSE(findMp3Place("tone.mp3", 9, 8, place));  // past the end
    EXPECT_FALSE(findMp3Place("missing.mp3", 1, 8, place));
}

}  // namespace

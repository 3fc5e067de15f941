// The mixer's thread and the game's thread over a whole song, as on the
// console: the game's thread decodes into a SampleBuffer, which publishes
// into the feed and moves its block under SDL's audio lock (growing, then
// handed over at the end), while SDL's own audio thread (the disk driver,
// with no pause between buffers) plays the feed through the mixer's hook
// into a file. Every sample of the song is in the file once and in order,
// and the audio thread is gone once the mixer is closed.
#include "music/SampleBuffer.h"
#include "platform/Platform.h"
#include "platform/PlatformDevices.h"
#include "platform/SampleFeed.h"
#include "support/TestFiles.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The program's threads as the kernel lists them.
std::set<int> threadIds() {
    std::set<int> ids;
    if (DIR* folder = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.') ids.insert(std::atoi(entry->d_name));
        closedir(folder);
    }
    return ids;
}

// A thread's state letter in /proc (Z: a zombie), 0 when it is gone.
char stateOf(int id) {
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string pid, name;
    char state = 0;
    return stat >> pid >> name >> state ? state : 0;
}

// Never 0, which is the mixer's silence: a lost or repeated sample shows
// as a break in the sequence.
int16_t sampleAt(uint32_t frame) { return static_cast<int16_t>(frame % 30000 + 1); }

void closeAudio() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Opens the mixer on the given driver, as the platform opens it.
void openAudioOn(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(AudioFrequency, AUDIO_S16LSB, AudioChannels, AudioBufferFrames), 0) << Mix_GetError();
}

}  // namespace

TEST(FeedThreads, TheMixerPlaysEverySampleOfASongOnceWhileTheGameDecodesIt) {
    ScratchFolder scratch;
    const std::string output = scratch.path() + "/mixed.raw";
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    closeAudio();
    const std::set<int> before = threadIds();
    openAudioOn("disk");
    std::set<int> mixing = threadIds();
    for (int id : before) mixing.erase(id);
    EXPECT_EQ(mixing.size(), 1u) << "the audio thread";

    constexpr uint32_t Frames = 20 * AudioFrequency;  // a 20-second song
    constexpr uint32_t Block = 1000;                  // frames decoded at once
    SampleFeed feed;
    int16_t* handedOver = nullptr;
    {
        SampleBuffer buffer(AudioChannels, Frames);
        buffer.share(&feed);
        ASSERT_EQ(devices().playFeed(&feed), 0);
        for (uint32_t decoded = 0; decoded < Frames;) {
            uint64_t count = 0;
            int16_t* room = buffer.room(Block, count);
            ASSERT_NE(room, nullptr);
            for (uint64_t i = 0; i < count; ++i) room[i] = sampleAt(decoded + static_cast<uint32_t>(i));
            buffer.commit(count);
            decoded += static_cast<uint32_t>(count);
            // Kept a few blocks ahead of the mixer, as the game decodes.
            while (feed.played.load() + 8 * Block < decoded) std::this_thread::yield();
        }
        uint64_t bytes = 0;
        handedOver = buffer.release(bytes);
        EXPECT_EQ(bytes, uint64_t{Frames} * AudioChannels * sizeof(int16_t));
    }
    feed.complete.store(true, std::memory_order_release);
    while (devices().feedPlaying()) std::this_thread::yield();
    devices().stopFeed();
    std::free(handedOver);
    closeAudio();
    // Once closed the mixer's thread has told its end, but its own last
    // instructions (its exit call) may still run on another core of the
    // host: it is given a bounded moment to go. A zombie or a thread still
    // mixing stays, and fails.
    for (int turn = 0; turn < 2000 && threadIds() != before; ++turn) {
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    }
    EXPECT_EQ(threadIds(), before);
    for (int id : mixing) EXPECT_EQ(stateOf(id), 0) << "thread " << id << " left behind";
    openAudioOn("dummy");

    std::ifstream file(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    uint32_t next = 0, breaks = 0;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
        if (sample == 0) continue;
        if (next >= Frames || sample != sampleAt(next)) {
            if (++breaks <= 3) ADD_FAILURE() << "sample " << next << " of the song is not where it should be";
            continue;
        }
        ++next;
    }
    EXPECT_EQ(next, Frames);
    EXPECT_EQ(breaks, 0u);
}

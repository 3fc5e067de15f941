// The song's music plays while the rest of it is decoded into a ring a few
// seconds long: what the player hears is what a whole decode gives, a cut
// file ends the song at the cut, and a decode that falls behind holds the
// song instead of the mixer running dry.
#include "GameHarness.h"
#include "library/Settings.h"
#include "support/Fixtures.h"

#include <cstring>

namespace {

// Eighth-note taps at 120 BPM on the left and right panels, for 12 s.
std::string tapChart() {
    std::string notes;
    for (int i = 0; i < 48; ++i) notes += i % 2 ? "6" : "4";
    return "#TITLE:Taps;\n#BPM:120;\n#GAP:250;\n#SINGLE:BASIC:1:" + notes + ";\n";
}

// The chunk a whole decode of path gives.
std::vector<uint8_t> wholeDecode(const std::string& path) {
    Mix_Chunk chunk{};
    std::vector<uint8_t> bytes;
    capturedOutput([&] {
        if (decodeMusicFile(path, chunk)) bytes.assign(chunk.abuf, chunk.abuf + chunk.alen);
    });
    freeMusicChunk(chunk);
    return bytes;
}

class StreamedMusicTest : public GameTest {
protected:
    // The tap chart as the song, its music a 44.1 kHz stereo tone of the
    // given length cut to keep the given share of its bytes.
    void loadToneSong(double seconds, double keptShare) {
        loadTestSong(session, tapChart(), -1);
        ASSERT_TRUE(makeTone(session.songToPlay.musicPath, 44100, 2, seconds));
        std::string bytes = readFile(session.songToPlay.musicPath);
        writeFile(session.songToPlay.musicPath, bytes.substr(0, static_cast<size_t>(bytes.size() * keptShare)));
    }
    // Plays the steps (chosen before the game took them) on time; game is started.
    GameOutcome playPerfectly(const std::vector<PlannedStep>& steps, PerfectPlay& plan) {
        plan = planPerfectPlay(steps, session.songToPlay.bpm, [&](int d, double t, bool down) { presses(d, t, down); });
        return play();
    }
};

TEST_F(StreamedMusicTest, ACutFileEndsTheSongCleanlyAtTheCut) {
    loadToneSong(12, 0.5);
    const std::vector<uint8_t> whole = wholeDecode(session.songToPlay.musicPath);
    ASSERT_FALSE(whole.empty());
    const uint32_t cutMs = static_cast<uint32_t>(whole.size() / 2 * 1000 / 22050);
    ASSERT_GT(cutMs, 4000u);
    ASSERT_LT(cutMs, 8000u);
    const std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, Basic);
    capturedOutput([&] { start(); });
    ASSERT_NE(game->songPlayback()->stream(), nullptr);  // begun, not decoded whole
    const uint32_t songStart = game->songStartTicks();
    PerfectPlay plan;
    const GameOutcome outcome = playPerfectly(steps, plan);
    ASSERT_TRUE(outcome.results);
    EXPECT_EQ(outcome.result.won, 1);  // the music stopped: the song is over
    // Every tap before the cut was met on time; none after it was shown.
    EXPECT_GT(outcome.counts().marvelous, 5);
    EXPECT_LT(outcome.counts().marvelous, plan.judgedGroups);
    EXPECT_EQ(outcome.counts().missed + outcome.counts().boo, 0);
    const int32_t endedAt = static_cast<int32_t>(machine.now - songStart);
    EXPECT_NEAR(endedAt, static_cast<int32_t>(cutMs) - session.options.audioOffsetMs, 40);
    EXPECT_EQ(outcome.lines("damaged music file, the song ends with its music at " + std::to_string(cutMs)), 1);
    EXPECT_EQ(machine.feedUnderruns, 0);
    EXPECT_FALSE(hasMusic(session.songToPlay));  // the ring is not kept: a next round decodes anew
}

TEST_F(StreamedMusicTest, ADecodeThatFallsBehindHoldsTheSongAndLosesNoStep) {
    loadToneSong(12, 1);
    const std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, Basic);
    capturedOutput([&] { startWithoutDecodeAhead(); });  // only the hold decodes
    ASSERT_NE(game->songPlayback()->stream(), nullptr);
    PerfectPlay plan;
    const GameOutcome outcome = playPerfectly(steps, plan);
    ASSERT_TRUE(outcome.results);
    EXPECT_EQ(outcome.result.won, 1);
    EXPECT_EQ(outcome.counts().marvelous, plan.judgedGroups);
    EXPECT_EQ(outcome.counts().missed, 0);
    EXPECT_GE(outcome.lines("the song waited"), 4);  // 12 s brought 2 s ahead at a time
    EXPECT_EQ(outcome.lines("damaged music file"), 0);
    EXPECT_EQ(machine.feedUnderruns, 0);
}

TEST_F(StreamedMusicTest, LeavingMidSongDropsTheUnfinishedDecode) {
    loadToneSong(12, 1);
    capturedOutput([&] { start(); });
    ASSERT_NE(game->songPlayback()->stream(), nullptr);
    machine.keyAt(game->songStartTicks() + 500, true, SDLK_ESCAPE);
    const GameOutcome outcome = play();
    EXPECT_TRUE(outcome.backToSongs);
    EXPECT_EQ(machine.feed, nullptr);      // the mixer was let go of the samples
    EXPECT_EQ(machine.feedUnderruns, 0);
}

}  // namespace

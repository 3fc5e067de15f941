#include "MenuHarness.h"
#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepLoading.h"

namespace {

template <typename T>
T* current() {
    return dynamic_cast<T*>(CurrentScene);
}

TEST_F(MenuTest, ListIgnoresCommandsForItsFirst300MsThenOnePer150Ms) {
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) makeFolder(std::string("songs/") + name);
    auto* mixes = new StepMenuMix;
    const uint32_t born = machine.now;
    machine.keyAt(born + 100, true, SDLK_DOWN);
    frames(mixes, 280);  // frames up to 288 ms after the list was made
    EXPECT_EQ(mixes->menuList->current->index, 0u);  // held, but not yet accepted
    frames(mixes, 16);   // 304 ms
    EXPECT_EQ(mixes->menuList->current->index, 1u);
    frames(mixes, 320);  // frames at 464 and 624 ms pass the 150 ms gate
    EXPECT_EQ(mixes->menuList->current->index, 3u);
    machine.keyAt(machine.now, false, SDLK_DOWN);
    frames(mixes, 1000);
    EXPECT_EQ(mixes->menuList->current->index, 3u);
}

TEST_F(MenuTest, MixSelectStopsAtItsEndsAndReachesMixesBelowTheScreen) {
    for (int i = 0; i < 25; ++i) makeFolder("songs/mix" + std::to_string(100 + i));
    auto* mixes = new StepMenuMix;
    frames(mixes, 400);
    machine.keyAt(machine.now, true, SDLK_UP);
    frames(mixes, 300);
    machine.keyAt(machine.now, false, SDLK_UP);
    EXPECT_EQ(mixes->menuList->current->index, 0u);
    EXPECT_EQ(mixes->menuList->entries[24].glyphs[0]->y, 12 + 12 * 24);  // below the screen
    machine.keyAt(machine.now, true, SDLK_DOWN);
    frames(mixes, 150 * 30);
    machine.keyAt(machine.now, false, SDLK_DOWN);
    EXPECT_EQ(mixes->menuList->current->index, 24u);
    SavedSongIndex = 3;  // a song played before: the chosen mix still opens on its first
    tap(machine, machine.now + 200, SDLK_RETURN, 0);  // shorter than a frame
    frames(mixes, 400);
    ASSERT_NE(current<StepMenuSong>(), nullptr);
    EXPECT_EQ(ChosenMix, "mix124");
    EXPECT_EQ(SavedMixIndex, 24);
    EXPECT_EQ(SavedSongIndex, 0);
    mixes->end();
    EXPECT_FALSE(readFile("res/options").size() > 0);  // leaving by choice writes nothing
}

TEST_F(MenuTest, QuittingFromTheMixSelectWritesTheOptions) {
    makeFolder("songs/a");
    auto* mixes = new StepMenuMix;
    machine.keyAt(machine.now + 50, true, SDLK_ESCAPE);
    frames(mixes, 100);
    mixes->run();
    EXPECT_EQ(CurrentScene, nullptr);
    EXPECT_EQ(readFile("res/options").size(), 5u);

    // A run without a sound device leaves the stored volume as it was.
    const std::string stored("\xff\x00\x01\x00\x4d", 5);
    writeFile("res/options", stored);
    machine.audioOpen = false;
    mixes = new StepMenuMix;
    machine.keyAt(machine.now + 50, true, SDLK_ESCAPE);
    frames(mixes, 100);
    mixes->run();
    EXPECT_EQ(readFile("res/options"), stored);
}

TEST_F(MenuTest, SavedIndexPastTheListHighlightsTheFirstEntry) {
    makeFolder("songs/only");
    SavedMixIndex = 7;
    auto* mixes = new StepMenuMix;
    frames(mixes, 16);
    EXPECT_EQ(mixes->menuList->current, &mixes->menuList->entries[0]);
    mixes->quit();
    mixes->end();
    writeSong("songs/only/s1", "One");
    SavedSongIndex = 5;
    auto* songs = new StepMenuSong("only");
    frames(songs, 16);
    EXPECT_EQ(songs->menuList->current->index, 0u);
}

TEST_F(MenuTest, RingOfTwentySongsAroundTheTenth) {
    for (int i = 1; i <= 20; ++i) writeSong("songs/M/" + std::to_string(100 + i), "T" + std::to_string(i));
    SavedSongIndex = 9;
    auto* songs = new StepMenuSong("M");
    frames(songs, 16);
    auto rowOf = [&](int title) { return songs->menuList->entries[title - 1].glyphs[0]->y; };
    EXPECT_EQ(rowOf(10), 120);
    for (int t = 2; t <= 9; ++t) EXPECT_EQ(rowOf(t), 120 - 12 * (10 - t)) << t;
    for (int t = 11; t <= 17; ++t) EXPECT_EQ(rowOf(t), 120 + 12 * (t - 10)) << t;
    for (int t : {1, 18, 19, 20}) EXPECT_EQ(rowOf(t), -20) << t;
}

TEST_F(MenuTest, RingWrapsAndASingleSongIsItsOwnNeighbour) {
    writeSong("songs/M/a", "A");
    writeSong("songs/M/b", "B");
    auto* songs = new StepMenuSong("M");
    frames(songs, 400);
    tap(machine, machine.now, SDLK_UP);
    frames(songs, 200);
    EXPECT_EQ(songs->menuList->current->index, 1u);  // up on the first: the last
    tap(machine, machine.now, SDLK_DOWN);
    frames(songs, 200);
    EXPECT_EQ(songs->menuList->current->index, 0u);
    songs->quit();
    songs->end();
    CurrentScene->end();  // the mix select it made

    writeSong("songs/One/a", "A");
    auto* one = new StepMenuSong("One");
    frames(one, 400);
    const size_t loads = machine.musicLoaded.size();
    tap(machine, machine.now, SDLK_DOWN);
    frames(one, 200);
    EXPECT_EQ(one->menuList->current->index, 0u);
    EXPECT_EQ(machine.musicLoaded.size(), loads + 1);  // the preview restarted
    EXPECT_EQ(one->menuList->entries[0].glyphs[0]->y, 120);
}

// The preview starts again at its own sample start: when the music ends,
// after the step file's sample length, and from 0:00 only when the sample
// start lies past the end of the music.
TEST_F(MenuTest, PreviewLoopsItsOwnStretch) {
    struct Case {
        const char* name;
        double sampleStart;
        const char* sampleLength;  // the key's value, or none
        double restartEveryMs;
        double restartAt;
    };
    machine.musicLengthMs = 4000;
    for (Case c : {Case{"to the end", 1.5, nullptr, 2500, 1.5}, Case{"own length", 1.5, "1.25", 1250, 1.5},
                   Case{"start past the end", 10, nullptr, 4000, 0}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = std::string("songs/") + c.name + "/a";
        writeSong(folder, "A", 3, c.sampleStart, true);
        if (c.sampleLength) {
            writeFile(folder + "/steps.dwi", readFile(folder + "/steps.dwi") + "#SAMPLELENGTH:" + c.sampleLength + ";\n");
        }
        auto* songs = new StepMenuSong(c.name);
        frames(songs, 16);
        ASSERT_EQ(machine.musicLoaded.size(), 1u);
        // Past the end the music stops at once, and the first frame starts it from 0:00.
        EXPECT_EQ(machine.musicLoops.size(), c.restartAt > 0 ? 1u : 2u);
        machine.musicLoops.clear();
        machine.musicPositions.clear();
        std::vector<uint32_t> restarts{machine.musicPositionAt};
        for (int frame = 0; frame < 800; ++frame) {
            const size_t before = machine.musicLoops.size();
            frames(songs, 16);
            if (machine.musicLoops.size() > before) restarts.push_back(machine.now);
        }
        ASSERT_GE(restarts.size(), 3u);
        for (size_t i = 1; i < restarts.size(); ++i) {
            EXPECT_GE(restarts[i] - restarts[i - 1], c.restartEveryMs) << i;
            EXPECT_LT(restarts[i] - restarts[i - 1], c.restartEveryMs + 16) << i;
        }
        EXPECT_EQ(machine.musicLoops, std::vector<int>(restarts.size() - 1, 0));  // played once each time
        EXPECT_EQ(machine.musicLoaded.size(), 1u);                               // never opened again
        EXPECT_EQ(machine.musicPositions,
                  std::vector<double>(c.restartAt > 0 ? restarts.size() - 1 : 0, c.restartAt));
        songs->quit();
        songs->end();
        CurrentScene->end();
        machine.musicLoaded.clear();
        machine.musicLoops.clear();
    }
}

TEST_F(MenuTest, DifficultyBoundsAndFeet) {
    writeSong("songs/M/a", "A", 4);
    auto* songs = new StepMenuSong("M");
    frames(songs, 400);
    auto feetFrames = [&] {
        std::vector<int> result;
        for (StepItem* foot : songs->feet) result.push_back(foot->frameIndex);
        return result;
    };
    EXPECT_EQ(feetFrames(), (std::vector<int>{2, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
    tap(machine, machine.now, SDLK_LEFT);  // at BASIC: nothing
    frames(songs, 200);
    EXPECT_EQ(songs->difficulty, 1);
    for (int i = 0; i < 4; ++i) {
        tap(machine, machine.now, SDLK_RIGHT);
        frames(songs, 200);
    }
    EXPECT_EQ(songs->difficulty, 4);  // stops at SMANIAC
    EXPECT_EQ(songs->difficultyItem->frameIndex, 4);
    EXPECT_EQ(feetFrames(), std::vector<int>(10, 9));  // no SMANIAC chart: rating 0
    tap(machine, machine.now, SDLK_LEFT);
    frames(songs, 200);
    EXPECT_EQ(songs->difficulty, 3);
    EXPECT_EQ(feetFrames(), (std::vector<int>{6, 6, 6, 6, 6, 6, 6, 6, 7, 7}));  // MANIAC rated 8
}

TEST_F(MenuTest, QuitFromTheSongSelectStopsThePreviewAndForgetsTheDifficulty) {
    writeSong("songs/M/a", "A", 3, 0, true);
    ChosenDifficulty = 1;
    auto* songs = new StepMenuSong("M");
    frames(songs, 400);
    ASSERT_NE(CurrentMusic, nullptr);  // the preview plays
    tap(machine, machine.now, SDLK_RIGHT);
    frames(songs, 200);
    EXPECT_EQ(songs->difficulty, 2);
    const int halts = machine.musicHalts;
    tap(machine, machine.now, SDLK_ESCAPE);
    frames(songs, 50);
    EXPECT_NE(current<StepMenuMix>(), nullptr);
    EXPECT_EQ(CurrentMusic, nullptr);
    EXPECT_GT(machine.musicHalts, halts);
    EXPECT_EQ(ChosenDifficulty, 1);
    songs->end();
}

TEST_F(MenuTest, FailedFullLoadKeepsTheSongSelect) {
    writeSong("songs/M/a", "A");
    auto* songs = new StepMenuSong("M");
    frames(songs, 400);
    remove("songs/M/a/steps.dwi");
    const int halts = machine.musicHalts;
    tap(machine, machine.now, SDLK_RETURN);
    frames(songs, 200);
    EXPECT_EQ(CurrentScene, songs);
    EXPECT_TRUE(songs->running);
    EXPECT_EQ(machine.musicHalts, halts);
}

TEST_F(MenuTest, EmptyMixIgnoresCommandsAndTheQuitButtonLeaves) {
    makeFolder("songs/Empty");
    writeFile("songs/Empty/not a song", "");
    auto* songs = new StepMenuSong("Empty");
    frames(songs, 400);
    EXPECT_EQ(songs->menuList->current, nullptr);
    EXPECT_EQ(songs->feet[0]->frameIndex, 0);
    for (int key : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN}) {
        tap(machine, machine.now, key);
        frames(songs, 200);
    }
    EXPECT_EQ(CurrentScene, songs);
    tap(machine, machine.now, SDLK_ESCAPE);
    frames(songs, 50);
    EXPECT_NE(current<StepMenuMix>(), nullptr);
    songs->end();
}

TEST_F(MenuTest, MixThatIsAPlainFileGivesAnEmptySongSelect) {
    writeFile("songs/not a folder", "");
    auto* songs = new StepMenuSong("not a folder");
    frames(songs, 400);
    EXPECT_TRUE(songs->songs.empty());
    EXPECT_EQ(songs->menuList->current, nullptr);
    tap(machine, machine.now, SDLK_RETURN);
    frames(songs, 200);
    EXPECT_EQ(CurrentScene, songs);
    EXPECT_NE(output.find("Scanning songs/not a folder/(-1)\n"), std::string::npos);
    songs->end();
}

TEST_F(MenuTest, TitleLongerThanTheObjectListFillsItAndGoesOn) {
    writeSong("songs/M/a", std::string(70000, 'x'));
    auto* songs = new StepMenuSong("M");
    frames(songs, 400);
    EXPECT_EQ(songs->objectCount(), UINT16_MAX);
    EXPECT_LT(songs->menuList->entries[0].glyphs.size(), 70000u);
    tap(machine, machine.now, SDLK_DOWN);
    frames(songs, 200);
    EXPECT_TRUE(songs->running);
    songs->end();
}

TEST_F(MenuTest, QuitAndSelectInOneFrameHandOverOnce) {
    writeSong("songs/M/a", "A");
    auto* songs = new StepMenuSong("M");
    frames(songs, 400);
    machine.keyAt(machine.now + 1, true, SDLK_ESCAPE);
    machine.keyAt(machine.now + 1, true, SDLK_RETURN);
    frames(songs, 16);
    EXPECT_NE(current<StepMenuMix>(), nullptr);  // the quit came first; select was dropped
    songs->end();
}

TEST_F(MenuTest, LoadingBuildsTheGameOnItsSecondFrameAndTakesNoInput) {
    writeSong("songs/M/a", "A");
    capturedOutput([] { loadSong(SongToPlay, "songs/M/a", false); });
    auto* loading = new StepLoading;
    machine.keyAt(machine.now, true, SDLK_ESCAPE);
    capturedOutput([&] {
        loading->init();
        loading->update();
        loading->render();
    });
    EXPECT_EQ(CurrentScene, loading);
    EXPECT_EQ(screenPixel(100, 100), screenColour(90, 0, 0));  // the picture is up
    capturedOutput([&] { loading->update(); });
    EXPECT_NE(current<StepGame>(), nullptr);
    EXPECT_FALSE(loading->running);
    loading->end();
    EXPECT_NE(current<StepGame>(), nullptr);
}

TEST_F(MenuTest, ResultsShowWhatTheyWereGivenAndBackLeadsToTheSongSelect) {
    ChosenMix = "M";
    for (bool useBack : {true, false}) {
        auto* results = new StepEndGame;
        results->setResults(0, 65535, 2, 3, 4, 5, 6, 7, 0);
        frames(results, 16);
        EXPECT_EQ(textAt(results, 30), "You lose!");
        EXPECT_EQ(textAt(results, 72), "Marvelous: 65535");
        EXPECT_EQ(textAt(results, 84), "Perfect: 2");
        EXPECT_EQ(textAt(results, 96), "Great: 3");
        EXPECT_EQ(textAt(results, 108), "Good: 4");
        EXPECT_EQ(textAt(results, 120), "Boo: 5");
        EXPECT_EQ(textAt(results, 132), "Missed: 6");
        EXPECT_EQ(textAt(results, 156), "Max Combo: 7");
        EXPECT_EQ(textAt(results, 180), "Score: 0");
        tap(machine, machine.now, SDLK_RETURN);  // within 300 ms: nothing
        tap(machine, machine.now + 100, SDLK_DOWN);
        frames(results, 250);
        EXPECT_EQ(CurrentScene, results);
        tap(machine, machine.now, useBack ? SDLK_RETURN : SDLK_ESCAPE);
        frames(results, 50);
        auto* songs = current<StepMenuSong>();
        ASSERT_NE(songs, nullptr);
        EXPECT_EQ(songs->mixPath, "songs/M/");
        results->end();
        songs->end();
    }
}

TEST_F(MenuTest, ResultsLeftByEveryWayAtOnceHandOverOnce) {
    // The quit key, the quit button and select in one frame: a second
    // successor would never run nor be deleted.
    ChosenMix = "M";
    auto* results = new StepEndGame;
    results->setResults(1, 0, 0, 0, 0, 0, 0, 0, 0);
    frames(results, 400);
    machine.keyAt(machine.now + 1, true, SDLK_ESCAPE);
    machine.buttonAt(machine.now + 1, true, QuitButton);
    machine.keyAt(machine.now + 1, true, SDLK_RETURN);
    frames(results, 16);
    KivMain* successor = CurrentScene;
    ASSERT_NE(current<StepMenuSong>(), nullptr);
    results->end();
    EXPECT_EQ(CurrentScene, successor);
    successor->end();
}

TEST_F(MenuTest, ResultsTimingRowSaysLateEarlyOrOnTime) {
    ChosenMix = "M";
    const struct {
        int32_t mean;
        uint32_t steps;
        const char* row;
    } cases[] = {{23, 180, "Timing: 23 ms late"}, {-12, 9, "Timing: 12 ms early"},
                 {5, 40, "Timing: on time"},      {-5, 40, "Timing: on time"},
                 {6, 40, "Timing: 6 ms late"},    {0, 0, "Timing: no steps"}};
    for (const auto& c : cases) {
        auto* results = new StepEndGame;
        results->setResults(1, 1, 0, 0, 0, 0, 0, 1, 0);
        results->setTiming(c.mean, c.steps);
        frames(results, 16);
        EXPECT_EQ(textAt(results, 192), c.row);
        EXPECT_EQ(textAt(results, 180), "Score: 0");  // the row comes under the score
        results->end();
    }
}

}  // namespace

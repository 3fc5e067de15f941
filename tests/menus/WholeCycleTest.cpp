// The whole cycle driven from the program's entry: mix select, song select,
// loading, game, results, back, and out to the launcher.
#include "MenuHarness.h"
#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepLoading.h"
#include "app/ProgramEntry.h"

#include <memory>
#include <typeinfo>

namespace {

template <typename T>
T* current() {
    return dynamic_cast<T*>(CurrentScene);
}

// Appends to kinds the type name of every scene that runs, in order.
void noteSceneKinds(SimulatedDevices& machine, std::vector<std::string>& kinds) {
    auto seen = std::make_shared<Scene*>(nullptr);
    machine.watchers.push_back([&kinds, seen] {
        if (CurrentScene && CurrentScene != *seen && CurrentScene->running) {
            *seen = CurrentScene;
            kinds.push_back(typeid(*CurrentScene).name());
        }
        return false;
    });
}

TEST_F(MenuTest, WholeCycleFromStartUpToTheLauncher) {
    writeSong("songs/A Mix/only", "Other");
    writeSong("songs/Demo/1 first", "First", 2, 3.5, true);
    writeSong("songs/Demo/2 second", "Second", 7, 12.25, true);
    writeFile("res/options", std::string("\xff\x00\x01\x00\x64", 5));

    std::vector<std::string> scenes;  // the scene kinds in the order they ran
    noteSceneKinds(machine, scenes);
    int stage = 0;
    bool silentLoading = true;  // no preview plays on the loading screen
    machine.watchers.push_back([&] {
        if (current<StepLoading>() && CurrentMusic) silentLoading = false;
        return false;
    });
    std::vector<std::string> resultsText;  // of the rows looked for, those the results showed
    machine.watchers.push_back([&] {
        const uint32_t now = machine.now;
        switch (stage) {
        case 0:  // mix select: the first mix is highlighted; choose the second
            if (auto* mixes = current<StepMenuMix>(); mixes && mixes->running) {
                EXPECT_EQ(mixes->menuList->current->index, 0u);
                tap(machine, now + 400, SDLK_DOWN);
                tap(machine, now + 700, SDLK_RETURN);
                ++stage;
            }
            break;
        case 1:  // song select, once its preview plays (from its second frame):
                 // from the sample start, feet of the rating
            if (auto* songs = current<StepMenuSong>(); songs && songs->running && CurrentMusic) {
                EXPECT_EQ(songs->mixPath, "songs/Demo/");
                EXPECT_EQ(songs->menuList->current->index, 0u);
                EXPECT_EQ(machine.musicPositions.back(), 3.5);
                EXPECT_EQ(machine.musicLoops.back(), 0);  // once: the song select loops it
                EXPECT_EQ(songs->feet[1]->frameIndex, 2);
                EXPECT_EQ(songs->feet[2]->frameIndex, 3);
                tap(machine, now + 400, SDLK_DOWN);
                tap(machine, now + 700, SDLK_RIGHT);
                tap(machine, now + 1000, SDLK_RIGHT);
                tap(machine, now + 1300, SDLK_RETURN);
                ++stage;
            }
            break;
        case 2:  // results
            if (auto* results = current<StepEndGame>(); results && results->running) {
                for (const char* row : {"You win!", "Missed: 2", "Back"}) {
                    if (showsLine(results, row)) resultsText.push_back(row);
                }
                tap(machine, now + 400, SDLK_RETURN);
                ++stage;
            }
            break;
        case 3:  // the same mix, the played song and difficulty
            if (auto* songs = current<StepMenuSong>(); songs && songs->running) {
                EXPECT_EQ(songs->menuList->current->index, 1u);
                EXPECT_EQ(songs->difficulty, 3);
                EXPECT_EQ(songs->difficultyItem->frameIndex, 3);
                EXPECT_EQ(songs->feet[0]->frameIndex, 6);   // MANIAC rated 11: ten lit feet
                EXPECT_EQ(songs->feet[9]->frameIndex, 6);
                tap(machine, now + 400, SDLK_ESCAPE);
                ++stage;
            }
            break;
        case 4:  // back on the mix select with the mix highlighted
            if (auto* mixes = current<StepMenuMix>(); mixes && mixes->running) {
                EXPECT_EQ(mixes->menuList->current->index, 1u);
                tap(machine, now + 400, SDLK_ESCAPE);
                ++stage;
            }
            break;
        }
        return false;
    });

    std::string said = capturedOutput([&] { EXPECT_EQ(runProgram(session, [](Session& run) { new StepMenuMix(run); }), 0); });
    ASSERT_TRUE(initPlatform());

    EXPECT_EQ(stage, 5);
    EXPECT_TRUE(silentLoading);
    EXPECT_EQ(CurrentScene, nullptr);
    EXPECT_EQ(machine.launcherExecs, 1);
    const std::vector<std::string> expectedScenes = {
        typeid(StepMenuMix).name(), typeid(StepMenuSong).name(), typeid(StepLoading).name(),
        typeid(StepGame).name(),    typeid(StepEndGame).name(),  typeid(StepMenuSong).name(),
        typeid(StepMenuMix).name()};
    EXPECT_EQ(scenes, expectedScenes);
    EXPECT_EQ(resultsText, (std::vector<std::string>{"You win!", "Missed: 2", "Back"}));
    EXPECT_EQ(readFile("res/options"), std::string("\xff\x00\x01\x00\x64", 5));
    // The console lines, in order.
    size_t at = 0;
    for (const char* line : {"SDL initiated\n", "vol=100\n", "Starting\n", "Scanning ./songs(4)\n",
                             "SampleStart: 3.500000\n", "SampleStart: 12.250000\n", "Missed\n", "Missed\n",
                             "SampleStart: 12.250000\n", "vol=100\n"}) {
        const size_t found = said.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << line;
        at = found + 1;
    }
}

TEST_F(MenuTest, MusicThatCannotBePlayedSaysWhyAndTheSongSelectStaysUsable) {
    writeSong("songs/Demo/1 silent", "Silent");  // an empty music file
    writeSong("songs/Demo/2 other", "Tone", 3, 15, true);  // listed after "Silent"

    std::vector<std::string> scenes;  // the scene kinds that ran a frame
    noteSceneKinds(machine, scenes);
    int stage = 0;
    machine.watchers.push_back([&] {
        const uint32_t now = machine.now;
        switch (stage) {
        case 0:  // mix select: the only mix
            if (auto* mixes = current<StepMenuMix>(); mixes && mixes->running) {
                tap(machine, now + 400, SDLK_RETURN);
                ++stage;
            }
            break;
        case 1:  // song select: play the silent song
            if (auto* songs = current<StepMenuSong>(); songs && songs->running) {
                tap(machine, now + 400, SDLK_RETURN);
                ++stage;
            }
            break;
        case 2:  // the same song select says why, the silent song highlighted:
                 // it still moves and plays
            if (auto* songs = current<StepMenuSong>();
                songs && songs->running && textAt(songs, 199) == "not played: the music cannot be decoded") {
                EXPECT_EQ(textAt(songs, 188), "BPM 125  music cannot be decoded");
                EXPECT_EQ(songs->menuList->current->index, 0u);
                tap(machine, now + 400, SDLK_DOWN);
                tap(machine, now + 700, SDLK_RETURN);
                ++stage;
            }
            break;
        case 3:  // the other song is played to its results
            if (auto* results = current<StepEndGame>(); results && results->running) {
                tap(machine, now + 400, SDLK_RETURN);
                ++stage;
            }
            break;
        case 4:  // out through the song select
            if (auto* songs = current<StepMenuSong>(); songs && songs->running) {
                tap(machine, now + 400, SDLK_ESCAPE);
                ++stage;
            }
            break;
        case 5:  // and the mix select
            if (auto* mixes = current<StepMenuMix>(); mixes && mixes->running) {
                tap(machine, now + 400, SDLK_ESCAPE);
                ++stage;
            }
            break;
        }
        return false;
    });

    const std::string said = capturedOutput([&] { EXPECT_EQ(runProgram(session, [](Session& run) { new StepMenuMix(run); }), 0); });
    ASSERT_TRUE(initPlatform());

    EXPECT_EQ(stage, 6) << said;
    EXPECT_EQ(machine.launcherExecs, 1);
    // The silent song is never entered: it would start and end at once.
    const std::vector<std::string> expectedScenes = {
        typeid(StepMenuMix).name(), typeid(StepMenuSong).name(), typeid(StepLoading).name(),
        typeid(StepGame).name(),    typeid(StepEndGame).name(),  typeid(StepMenuSong).name(),
        typeid(StepMenuMix).name()};
    EXPECT_EQ(scenes, expectedScenes);
    EXPECT_NE(said.find("not played: the music file songs/Demo/1 silent/music.ogg cannot be decoded\n"),
              std::string::npos)
        << said;
}

}  // namespace

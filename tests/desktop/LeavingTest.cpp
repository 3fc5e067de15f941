// The window's close button, Ctrl+C, SIGTERM, SIGHUP (the terminal closed)
// and SIGQUIT all reach the program as SDL's quit event: from any scene it
// leaves as the mix select's Escape does, the options written once.
#include "game/StepGame.h"
#include "menus/StepEndGame.h"
#include "menus/StepLoading.h"
#include "menus/StepMenuMix.h"
#include "menus/StepMenuSong.h"
#include "platform/Platform.h"
#include "app/ProgramEntry.h"
#include "music/MusicDecoder.h"
#include "library/SongLibrary.h"
#include "session/Session.h"
#include "support/GameWorld.h"
#include "support/SceneHelpers.h"

#include <gtest/gtest.h>
#include <csignal>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct LeaveCase {
    const char* name;
    FirstSceneFactory first;
    std::vector<std::string> scenesRun;  // every scene that ran, in order
    bool selectAsWell = false;           // Return pressed in the frame of the quit event
    int signal = 0;                      // sent to the program instead of the quit event
};

void PrintTo(const LeaveCase& leave, std::ostream* out) { *out << leave.name; }

std::string sceneName(const Scene* scene) {
    if (dynamic_cast<const StepMenuMix*>(scene)) return "mix select";
    if (dynamic_cast<const StepMenuSong*>(scene)) return "song select";
    if (dynamic_cast<const StepLoading*>(scene)) return "loading";
    if (dynamic_cast<const StepGame*>(scene)) return "game";
    if (dynamic_cast<const StepEndGame*>(scene)) return "results";
    return "other";
}

SDL_Event quitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    event.quit.type = SDL_QUIT;
    return event;
}

class LeavingTest : public testing::TestWithParam<LeaveCase> {
protected:
    LeavingTest() {
        writeMenuArt();
        writeGameArt();
        copyStandardCommands();
        // A minute of music, so that the game cannot end by itself.
        loadTestSong(session, "#TITLE:Long;\n#BPM:120;\n#SINGLE:BASIC:1:\n" + std::string(200, '2') + ";\n", 60000);
    }
    ScratchFolder folder;
    SimulatedDevices machine;
    Session session;  // the run's, with the song loaded
};

TEST_P(LeavingTest, QuitEventEndsTheProgramWithTheOptionsWritten) {
    const LeaveCase& leave = GetParam();
    std::vector<std::string> ran;
    machine.watchers.push_back([&] {
        if (CurrentScene && CurrentScene->running && (ran.empty() || ran.back() != sceneName(CurrentScene))) {
            ran.push_back(sceneName(CurrentScene));
        }
        return false;
    });
    const uint32_t quitAt = machine.now + 300;
    if (leave.selectAsWell) machine.keyAt(quitAt, true, SDLK_RETURN);
    if (leave.signal) {
        machine.watchers.push_back([&] {
            if (machine.now < quitAt) return false;
            raise(leave.signal);
            return true;
        });
    } else {
        machine.at(quitAt, quitEvent());
    }
    writeFile("res/scores.tmp-Crash1", "left by a crash");
    channelVolume(77);
    int status = -1;
    const std::string output = capturedOutput([&] { status = runProgram(session, leave.first); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(machine.launcherExecs, 1);
    EXPECT_EQ(CurrentScene, nullptr);
    EXPECT_EQ(ran, leave.scenesRun);
    EXPECT_LT(machine.now, quitAt + 100) << "left at once";
    const std::string options = readFile("res/options");
    ASSERT_EQ(options.size(), 5u);
    EXPECT_EQ(static_cast<uint8_t>(options[4]), 77);
    // Written once, whichever scene ran.
    size_t writes = 0;
    for (size_t at = output.find("vol=77\n"); at != std::string::npos; at = output.find("vol=77\n", at + 1)) ++writes;
    EXPECT_EQ(writes, 1u) << output;
    EXPECT_NE(output.find("removed 1 temporary file that a crash left beside the stored files in ./res\n"),
              std::string::npos);
    EXPECT_FALSE(std::ifstream("res/scores.tmp-Crash1").good());
    // The program shut the platform down; bring it back for the other tests.
    capturedOutput([] { ASSERT_TRUE(initPlatform()); });
    channelVolume(128);
}

INSTANTIATE_TEST_SUITE_P(
    FromEveryScene, LeavingTest,
    testing::Values(LeaveCase{"MixSelect", [](Session& session) { new StepMenuMix(session); }, {"mix select"}},
                    LeaveCase{"SongSelect", [](Session& session) { new StepMenuSong(session, "Test"); }, {"song select"}},
                    LeaveCase{"LoadingThenGame", [](Session& session) { new StepLoading(session); }, {"loading", "game"}},
                    LeaveCase{"Game", [](Session& session) { new StepGame(session); }, {"game"}},
                    LeaveCase{"Results", [](Session& session) { new StepEndGame(session); }, {"results"}},
                    // The mix select hands over to the song select in the
                    // frame of the quit event: the song select never runs.
                    LeaveCase{"MixSelectWhileSelecting", [](Session& session) { new StepMenuMix(session); }, {"mix select"}, true},
                    LeaveCase{"HangUpInTheGame", [](Session& session) { new StepGame(session); }, {"game"}, false, SIGHUP},
                    LeaveCase{"HangUpOnTheMixSelect", [](Session& session) { new StepMenuMix(session); }, {"mix select"}, false, SIGHUP},
                    LeaveCase{"QuitSignalOnTheSongSelect", [](Session& session) { new StepMenuSong(session, "Test"); }, {"song select"}, false,
                              SIGQUIT},
                    LeaveCase{"TerminateOnTheResults", [](Session& session) { new StepEndGame(session); }, {"results"}, false, SIGTERM}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace

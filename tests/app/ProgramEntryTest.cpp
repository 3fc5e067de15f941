/*
 * Checks how scenes follow one another and how the program starts, ends and hands over to the
 * launcher. A test scene writes its init, run and deletion to a shared journal and a live count,
 * and the tests compare these with the expected order after the loop returns. Both are globals, so
 * tests that read the journal clear it first. Tests of the whole program capture standard output
 * and bring the platform up again afterwards, because the tests that follow need it.
 */
#include "framework/Scene.h"
#include "platform/Platform.h"
#include "app/ProgramEntry.h"
#include "simulation/SimulatedDevices.h"
#include "library/Settings.h"
#include "session/Session.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <stdio_ext.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> journal;
// Raised by the constructor and lowered by the destructor, so zero after a run means that no scene
// leaked.
int liveScenes = 0;

// A scene that records its life and, on its first frame, hands over to a
// successor while successors remain.
class ChainScene : public Scene {
public:
    // Construction leaves no journal entry: a successor is made while the old scene still lives,
    // and its first entry is its init.
    ChainScene(std::string name, int remaining) : name(std::move(name)), remaining(remaining) {
        ++liveScenes;
    }
    ~ChainScene() override {
        journal.push_back("deleted " + name);
        --liveScenes;
    }
    bool init() override {
        // Written before the base call, so the entry stands ahead of anything the base class
        // causes.
        journal.push_back("init " + name);
        return Scene::init();
    }
    void run() override {
        journal.push_back("run " + name);
        Scene::run();
    }
    bool update() override {
        Scene::update();
        // The successor is made before quit(), while this scene is still in its update. Each one
        // gets one "+" more and one successor fewer: "a" with 2 leads to "a+" with 1 and "a++"
        // with 0, which makes none.
        if (remaining > 0) new ChainScene(name + "+", remaining - 1);
        quit();
        return true;
    }
    std::string name;
    int remaining;
};

TEST(SceneLoop, RunsEachSuccessorOnceAndDeletesTheOldScene) {
    SimulatedDevices machine;
    journal.clear();
    new ChainScene("a", 2);
    runScenes();
    EXPECT_EQ(CurrentScene, nullptr);
    EXPECT_EQ(liveScenes, 0);
    // The order shows that a scene is deleted before its successor is initialised, although the
    // successor already exists by then.
    const std::vector<std::string> expected = {"init a",  "run a",    "deleted a",  "init a+",
                                               "run a+",  "deleted a+", "init a++", "run a++",
                                               "deleted a++"};
    EXPECT_EQ(journal, expected);
}

TEST(SceneLoop, SceneNotRunningAtItsFirstTestGoesStraightToEnd) {
    SimulatedDevices machine;
    journal.clear();
    auto* scene = new ChainScene("idle", 0);
    // The scene is deleted within this call, as the journal confirms, so the pointer must not be
    // used afterwards.
    scene->run();  // never initialised: running is false
    EXPECT_EQ(CurrentScene, nullptr);
    EXPECT_EQ(liveScenes, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"run idle", "deleted idle"}));
}

TEST(ProgramEntry, FirstSceneQuittingEndsTheProgramAndExecsTheLauncher) {
    SimulatedDevices machine;
    journal.clear();
    testing::internal::CaptureStdout();
    const int status = runProgram([](Session&) { new ChainScene("first", 0); });
    fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(machine.launcherExecs, 1);
    EXPECT_EQ(CurrentScene, nullptr);
    // These two checks give the order check its meaning: a missing "Starting" would be npos, the
    // largest value, and the comparison would still hold.
    EXPECT_NE(output.find("SDL initiated"), std::string::npos);
    EXPECT_NE(output.find("Starting\n"), std::string::npos);
    EXPECT_LT(output.find("SDL initiated"), output.find("Starting\n"));
    // The program shut the platform down; bring it back for the other tests.
    ASSERT_TRUE(initPlatform());
}

TEST(ProgramEntry, ReadsTheAudioOffsetAtStartUp) {
    SimulatedDevices machine;
    ScratchFolder folder;
    // Written before runProgram, which reads the offset at start-up. The session is passed in so
    // that its options can be examined after the program has ended.
    writeFile("res/settings", "offset=42\n");
    Session session;
    testing::internal::CaptureStdout();
    runProgram(session, [](Session&) { new ChainScene("first", 0); });
    fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(session.options.audioOffsetMs, 42);
    EXPECT_NE(output.find("offset=42\n"), std::string::npos);
    ASSERT_TRUE(initPlatform());
}

TEST(ProgramEntry, StartUpFailureHandsTheConsoleBackWithItsMessage) {
    SimulatedDevices machine;
    // The platform has to be down first, so that runProgram initialises SDL anew and meets the
    // unknown video driver.
    shutdownPlatform();
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // Static, so that the lambda can set it without a capture.
    static bool sceneMade = false;
    testing::internal::CaptureStdout();
    const int status = runProgram([](Session&) { sceneMade = true; });
    fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    // The working driver is restored before the checks, so the later tests have a platform even
    // when an expectation here fails.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(initPlatform());
    EXPECT_EQ(status, 0);
    // rfind from position 0 can match only at the start, so the message must be the first thing
    // printed.
    EXPECT_EQ(output.rfind("Cant initiate SDL: ", 0), 0u) << output;
    EXPECT_FALSE(sceneMade);
    EXPECT_EQ(machine.launcherExecs, 1);
}

TEST(ProgramEntry, MissingLauncherReturnsToTheCaller) {
    // On the console itself this would replace the test process.
    if (access("/usr/gp2x/gp2xmenu", X_OK) == 0) GTEST_SKIP() << "the console's launcher is here";
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    // The real devices, not the simulated ones, since the exec itself is under test.
    SdlDevices real;
    // Whatever standard output holds goes out before the exec, which would drop it.
    testing::internal::CaptureStdout();
    log("last words");
    const size_t pending = __fpending(stdout);
    real.execLauncher();  // returns: the exec failed, so the program can exit with status 0
    // Taken right after the call and before the capture is collected, so that an empty buffer is
    // the work of execLauncher.
    const size_t left = __fpending(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "last words");
    if (pending > 0) {  // standard output is buffered here
        EXPECT_EQ(left, 0u);
    }
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    // Where the console's folder exists the working directory may change, so it is compared only
    // where the folder is absent.
    if (access("/usr/gp2x", F_OK) != 0) {
        EXPECT_STREQ(before, after);  // no console folder to change into
    }
}

}  // namespace

// --offset MS on the desktop: read like the settings file's offset, and
// winning over it for the run.
#include "framework/Scene.h"
#include "platform/Platform.h"
#include "app/ProgramEntry.h"
#include "simulation/SimulatedDevices.h"
#include "library/Settings.h"
#include "session/Session.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A first scene that leaves in its first frame.
class LeavingAtOnce : public Scene {
public:
    bool update() override {
        quit();
        return true;
    }
};

class OffsetArgumentTest : public testing::Test {
protected:
    // Runs the program with these arguments over the test's one session, so
    // that an argument of one run must not reach the next; its exit status.
    int run(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "steplane");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = runProgram(static_cast<int>(arguments.size()), arguments.data(), session,
                                      [](Session&) { new LeavingAtOnce; });
        fflush(stdout);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        if (status == 0) initPlatform();  // the program ran and shut the platform down
        return status;
    }
    SimulatedDevices machine;
    ScratchFolder folder;
    Session session;
    std::string out, err;
};

TEST_F(OffsetArgumentTest, TheArgumentWinsOverTheSettingsFile) {
    writeFile("res/settings", "offset=20\n");
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(session.options.audioOffsetMs, 20);
    EXPECT_EQ(run({"--offset", "-35"}), 0);
    EXPECT_EQ(session.options.audioOffsetMs, -35);
    EXPECT_NE(out.find("offset=-35 (--offset)\n"), std::string::npos);
    EXPECT_EQ(run({"--offset=120", "--scale", "1"}), 0);
    EXPECT_EQ(session.options.audioOffsetMs, 120);
    EXPECT_EQ(run({}), 0);  // for that run only
    EXPECT_EQ(session.options.audioOffsetMs, 20);
}

TEST_F(OffsetArgumentTest, ABadOffsetStopsWithOneLineAndTheHelp) {
    for (const char* value : {"1001", "-2000", "12ms", "", "1.5"}) {
        EXPECT_EQ(run({"--offset", value}), 2) << value;
        EXPECT_NE(err.find("steplane: --offset takes a whole number of ms from -1000 to 1000, not '" +
                           std::string(value) + "'"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("--offset MS"), std::string::npos);
    }
}

}  // namespace

/*
 * Runs the program's command line reading in-process and checks what it prints, the exit status it
 * asks for and the window settings it leaves. Each read captures both output streams around one
 * readArguments call and returns the outcome as a Reading. The settings live in the shared
 * desktopWindow(), so the fixture puts the defaults back after each test. The last test drives
 * CommandLine directly with an option of its own.
 */
#include "app/CommandLine.h"
#include "desktop/DesktopWindow.h"
#include "app/ProgramEntry.h"
#include "session/Session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Reading {
    bool runs;
    int status;
    std::string out, err;
};

// readArguments on the given arguments, with the window settings restored after.
Reading read(std::vector<const char*> arguments) {
    // Stands in for argv[0], the program's name, which is not read as an option.
    arguments.insert(arguments.begin(), "steplane");
    Reading run{};
    // No expected status is -1, so a 0 or 2 seen later was really written by readArguments.
    run.status = -1;
    // GoogleTest allows one capture per stream at a time, so both must be collected before read is
    // called again.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Session session;
    run.runs = readArguments(static_cast<int>(arguments.size()), arguments.data(), session, &run.status);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

class ArgumentsTest : public testing::Test {
protected:
    // Runs after each test, not between two reads of the same test: there, settings carry over
    // from one read to the next.
    ~ArgumentsTest() override { desktopWindow().settings = WindowSettings{}; }
    // A reference to the live settings, not a copy, so checks see what the latest read changed.
    const WindowSettings& settings = desktopWindow().settings;
};

TEST_F(ArgumentsTest, OptionsSetTheWindow) {
    const Reading none = read({});
    EXPECT_TRUE(none.runs);
    EXPECT_EQ(settings.scale, 2);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(settings.turnGameView);
    const Reading all = read({"--scale", "3", "--fullscreen", "--handheld-view"});
    EXPECT_TRUE(all.runs);
    EXPECT_EQ(all.out + all.err, "");
    EXPECT_EQ(settings.scale, 3);
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_FALSE(settings.turnGameView);
    // The value may also be joined on with an equals sign; 6 is the largest scale taken.
    EXPECT_TRUE(read({"--scale=6"}).runs);
    EXPECT_EQ(settings.scale, 6);
}

TEST_F(ArgumentsTest, HelpListsEveryOptionAndExitsWithZero) {
    // Asking for help wins over the unknown option after it: nothing goes to the error stream and
    // the status is 0.
    const Reading help = read({"--scale", "4", "--help", "--bogus"});
    EXPECT_FALSE(help.runs);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option : {"usage: steplane", "--scale N", "--fullscreen", "--handheld-view", "--help"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

TEST_F(ArgumentsTest, BadArgumentsGiveOneLineAndTheHelpAndExitWithTwo) {
    const std::string help = read({"--help"}).out;
    // A bare --scale lacks its value, while "--scale=" has one that is refused as no number. The
    // long row of nines does not fit in 64 bits, so it must be refused rather than wrapped into
    // the range.
    const struct {
        std::vector<const char*> arguments;
        std::string line;
    } cases[] = {
        {{"--bogus"}, "steplane: unknown option '--bogus'"},
        {{"songs"}, "steplane: unknown option 'songs'"},
        {{"--scale"}, "steplane: --scale needs a value (N)"},
        {{"--scale", "0"}, "steplane: --scale takes a whole number from 1 to 6, not '0'"},
        {{"--scale", "7"}, "steplane: --scale takes a whole number from 1 to 6, not '7'"},
        {{"--scale", "2x"}, "steplane: --scale takes a whole number from 1 to 6, not '2x'"},
        {{"--scale="}, "steplane: --scale takes a whole number from 1 to 6, not ''"},
        {{"--scale", "99999999999999999999"},
         "steplane: --scale takes a whole number from 1 to 6, not '99999999999999999999'"},
        {{"--fullscreen=yes"}, "steplane: --fullscreen takes no value"},
    };
    for (const auto& bad : cases) {
        const Reading run = read(bad.arguments);
        EXPECT_FALSE(run.runs) << bad.line;
        EXPECT_EQ(run.status, 2) << bad.line;
        EXPECT_EQ(run.out, "");
        // The help that --help prints to standard output follows the complaint here on the error
        // stream, word for word.
        EXPECT_EQ(run.err, bad.line + "\n" + help);
    }
    EXPECT_EQ(settings.scale, 2);  // a refused value changes nothing
}

TEST(CommandLine, AnotherOptionIsOneCall) {
    CommandLine line("game");
    int offset = 0;
    // The handler keeps the address of offset and writes to it during parse, so the variable must
    // still exist then.
    line.addValue("--offset", "MS", "shifts the song clock", wholeNumberBetween(-500, 500, &offset));
    // The value starts with a dash, yet it is taken as the number for --offset and not as another
    // option.
    const char* arguments[] = {"game", "--offset", "-35"};
    EXPECT_EQ(line.parse(3, arguments), CommandLine::Outcome::Run);
    EXPECT_EQ(offset, -35);
    EXPECT_NE(line.help().find("  --offset MS  shifts the song clock\n"), std::string::npos);
}

}  // namespace

// steplane-keymap FOLDER, the tool the build and the player run to write
// the standard commands files: at its start it puts right what a crash
// left in the folder, as the game does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/Fixtures.h"
#include "support/SceneHelpers.h"
#include "support/TestFiles.h"

namespace {

TEST(KeymapTool, ItsStartRemovesTheTemporaryFilesACrashLeftAndFinishesAPair) {
    ScratchFolder folder;
    makeFolder("maps");
    writeFile("maps/commandsgp2x.tmp-Crash1", "half a map");
    writeFile("maps/scores.tmp-Crash2", "half the scores");
    writeFile("maps/keep.tmp-Crash3", "not beside a stored file");
    // A learned pair that a crash left between its two renames.
    writeFile("maps/commandsmenugp2x.tmp-Ab12Cd", "a learned menus map");
    writeFile("maps/commands.pair", std::string("steplane replacing 1\n") + "maps/commandsmenugp2x.tmp-Ab12Cd" +
                                        '\0' + "maps/commandsmenugp2x" + '\0');
    const std::string command = buildTool("steplane-keymap") + " --keep-learned maps > said.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string said = readFile("said.txt");
    EXPECT_NE(said.find("maps/commandsgp2x and maps/commandsmenugp2x: finished the replacement a crash "
                        "interrupted\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("removed 2 temporary files that a crash left beside the stored files in maps\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(readFile("maps/keep.tmp-Crash3"), "not beside a stored file");
    EXPECT_FALSE(std::ifstream("maps/commands.pair").good());
    EXPECT_FALSE(std::ifstream("maps/commandsgp2x.tmp-Crash1").good());
    EXPECT_FALSE(readFile("maps/commandsgp2x").empty());
}

}  // namespace

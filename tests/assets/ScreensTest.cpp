// The song select and a moment of a game, rendered headless from the
// build's own art and demo mix by steplane-screens, are pixel for pixel
// the pictures committed beside this test: a slip of the layout shows.
// scripts/update-expected-screens.sh makes them anew after a change meant.
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(Screens, SongSelectAndGameArePixelForPixelTheExpectedOnes) {
    // Under an emulator the whole walk through the screens takes minutes.
    if (toolsUnderEmulator()) GTEST_SKIP() << "not under an emulator";
    ScratchFolder folder;
    // A copy of the game's folder: the walk plays songs and keeps their scores.
    const fs::path game = fs::path(folder.path()) / "game";
    fs::create_directories(game);
    for (const char* part : {"res", "songs"}) {
        fs::copy(fs::path(STEPLANE_BUILD_DIR) / "game" / part, game / part, fs::copy_options::recursive);
    }
    fs::remove(game / "res" / "scores");
    fs::remove(game / "res" / "settings");
    const fs::path out = fs::path(folder.path()) / "out";
    fs::create_directories(out);
    const std::string command = buildTool("steplane-screens") + " '" + game.string() + "' '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path expected = fs::path(STEPLANE_SOURCE_DIR) / "tests/assets/expected";
    const fs::path kept = fs::path(STEPLANE_BUILD_DIR) / "screens-actual";
    for (const char* picture : {"song-select.png", "game.png"}) {
        const std::string actual = readFile((out / picture).string());
        ASSERT_FALSE(actual.empty()) << picture;
        if (actual == readFile((expected / picture).string())) continue;
        fs::create_directories(kept);
        fs::copy_file(out / picture, kept / picture, fs::copy_options::overwrite_existing);
        ADD_FAILURE() << picture << " differs from " << (expected / picture).string() << ": the picture made is "
                      << (kept / picture).string();
    }
}

}  // namespace

// Every chart of the demo mix played perfectly against its own decoded music.
#include "GameHarness.h"

#include <filesystem>

namespace {

TEST_F(GameTest, DemoSongsPlayPerfectlyAtEveryDifficulty) {
    const std::filesystem::path mix = std::filesystem::path(STEPLANE_BUILD_DIR) / "game/songs/Demo Mix";
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(mix)) folders.push_back(entry.path().string());
    std::sort(folders.begin(), folders.end());
    ASSERT_EQ(folders.size(), 5u);  // one of them MP3, one with freezes
    for (const std::string& folder : folders) {
        for (int difficulty = Basic; difficulty <= SManiac; ++difficulty) {
            SCOPED_TRACE(folder + " difficulty " + std::to_string(difficulty));
            capturedOutput([&] { ASSERT_TRUE(loadSong(SongToPlay, folder, false)); });
            ChosenDifficulty = static_cast<uint8_t>(difficulty);
            ChosenMix = "Demo Mix";
            expectPerfectPlay(difficulty);
            EXPECT_TRUE(hasMusic(SongToPlay));  // decoded once, kept for the next chart
        }
    }
}

}  // namespace

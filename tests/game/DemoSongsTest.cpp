// Every chart of the demo mix played perfectly against its own music,
// decoded while it plays.
#include "session/Session.h"
#include "GameHarness.h"

#include <filesystem>

namespace {

TEST_F(GameTest, DemoSongsPlayPerfectlyAtEveryDifficulty) {
    const std::filesystem::path mix = std::filesystem::path(STEPLANE_BUILD_DIR) / "game/songs/Demo Mix";
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(mix)) {
        if (entry.is_directory()) folders.push_back(entry.path().string());  // the mix's banner beside them
    }
    std::sort(folders.begin(), folders.end());
    ASSERT_EQ(folders.size(), 6u);  // one of them MP3, one with freezes, one SSC with rolls and mines
    for (const std::string& folder : folders) {
        for (int difficulty = Basic; difficulty <= SManiac; ++difficulty) {
            SCOPED_TRACE(folder + " difficulty " + std::to_string(difficulty));
            capturedOutput([&] { ASSERT_TRUE(loadSong(session.songToPlay, folder, false)); });
            session.chosenDifficulty = static_cast<uint8_t>(difficulty);
            session.chosenMix = "Demo Mix";
            const int feeds = machine.feedsPlayed;
            expectPerfectPlay(difficulty);
            // Every round decodes its music anew, a few seconds ahead of the mixer.
            EXPECT_FALSE(hasMusic(session.songToPlay));
            EXPECT_EQ(machine.feedsPlayed - feeds, 1);
        }
        EXPECT_EQ(machine.feedUnderruns, 0);
    }
}

}  // namespace

// The run-length encoded cells of the keyed sheets draw exactly what plain
// colour-keyed blits from the whole sheets draw: a whole song played with
// the game's own art, hashed frame by frame both ways.
#include "session/Session.h"
#include "GameHarness.h"

#include "surfaces/KivSurface.h"
#include "platform/Platform.h"

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

uint64_t screenHash() {
    uint64_t hash = 14695981039346656037ull;
    SDL_LockSurface(Screen);
    const size_t rowBytes = static_cast<size_t>(Screen->w) * Screen->format->BytesPerPixel;
    for (int y = 0; y < Screen->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(Screen->pixels) + y * Screen->pitch;
        for (size_t i = 0; i < rowBytes; i += sizeof(uint64_t)) {
            uint64_t word = 0;
            std::memcpy(&word, row + i, std::min(sizeof word, rowBytes - i));
            hash = (hash ^ word) * 1099511628211ull;
        }
    }
    SDL_UnlockSurface(Screen);
    return hash;
}

class CellPictureTest : public GameTest {
protected:
    CellPictureTest() {
        const fs::path art = fs::path(STEPLANE_BUILD_DIR) / "game/res";
        for (const auto& entry : fs::directory_iterator(art)) {
            if (entry.path().extension() == ".bmp") {
                fs::copy_file(entry.path(), fs::path("res") / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
    }

    // Plays the song from its step file, pressing all but one step in
    // twenty-five on time (so that there are misses and broken holds too),
    // and hashes every frame.
    std::vector<uint64_t> frameHashes(const std::string& dwi, int musicMs, bool cells) {
        machine.schedule.clear();
        loadTestSong(session, dwi, musicMs, SManiac);
        std::vector<PlannedStep> steps = chosenSteps(session.songToPlay, SManiac);
        for (size_t i = 7; i < steps.size(); i += 25) steps[i].direction = 0;
        steps.erase(std::remove_if(steps.begin(), steps.end(), [](const PlannedStep& s) { return s.direction == 0; }),
                    steps.end());
        start();
        size_t keyedSheets = 0, withCells = 0;
        for (KivSurface* sheet : game->surfaces) {
            if (!sheet->surface || !(sheet->surface->flags & SDL_SRCCOLORKEY)) continue;
            ++keyedSheets;
            withCells += sheet->cellCount() > 0;
            if (!cells) sheet->freeCells();
        }
        EXPECT_EQ(keyedSheets, 11u);  // the game's ten sheets and the font turned for the counts
        EXPECT_EQ(withCells, keyedSheets);
        planPerfectPlay(steps, session.songToPlay.bpm, [&](int d, double t, bool down) { presses(d, t, down); });
        std::vector<uint64_t> hashes;
        const std::string said = capturedOutput([&] {
            while (CurrentScene == game && game->running) {
                machine.now += FramePeriodMs;
                game->update();
                game->render();
                hashes.push_back(screenHash());
            }
        });
        auto* results = dynamic_cast<StepEndGame*>(CurrentScene);
        EXPECT_TRUE(results && results->result().won);
        EXPECT_TRUE(results && results->result().summary.missed > 0) << said;
        if (CurrentScene != game) CurrentScene->end();
        game->end();
        game = nullptr;
        return hashes;
    }
};

TEST_F(CellPictureTest, CellsDrawEveryFrameOfASongAsTheWholeSheetsDo) {
    // Sixteenths, jumps, holds of every length and a tempo change.
    std::string dwi = "#BPM:150;\n#GAP:300;\n#CHANGEBPM:64=180;\n#SINGLE:SMANIAC:9:\n";
    const char* bars[] = {"24682468(24)(68)B0A0", "4!40000002!20000008!800000", "(1397)0000[246824]0000",
                          "6!6004!40020080000000", "(2!2)(8!8)0000000000000000"};
    for (int bar = 0; bar < 30; ++bar) dwi += bars[bar % 5] + std::string("\n");
    dwi += ";\n";
    const std::vector<uint64_t> keyed = frameHashes(dwi, 60000, false);
    const std::vector<uint64_t> encoded = frameHashes(dwi, 60000, true);
    ASSERT_EQ(keyed.size(), encoded.size());
    EXPECT_GT(keyed.size(), 3000u);
    size_t differing = 0, firstDiffering = keyed.size();
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (keyed[i] == encoded[i]) continue;
        ++differing;
        firstDiffering = std::min(firstDiffering, i);
    }
    EXPECT_EQ(differing, 0u) << "first at frame " << firstDiffering;
    // The frames really differ from one another: the test saw a moving picture.
    EXPECT_GT(std::set<uint64_t>(keyed.begin(), keyed.end()).size(), keyed.size() / 2);
}

}  // namespace

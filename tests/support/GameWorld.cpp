/*
 * Builds a small game folder under the working directory and fills a session with a song from it.
 * The art and command writers put their files under res/. The song loaders write step files under
 * songs/Test/song, read them back through loadSong and can then replace the music with silence.
 * The paths are relative, so a test should already stand in its scratch folder when it calls
 * these.
 */
#include "GameWorld.h"

#include "menus/StepMenuSong.h"
#include "music/MusicDecoder.h"
#include "library/SongLibrary.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

void writeSolidBmp(const std::string& path, int width, int height, uint8_t red, uint8_t green,
                   uint8_t blue) {
    // SDL_SaveBMP makes no folders itself, so the first picture written under res/ needs this.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0xff00, 0xff, 0);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, red, green, blue));
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
}

void writeGameArt(int barHeight) {
    writeSolidBmp("res/pad.bmp", 256, 256, 200, 200, 200);
    writeSolidBmp("res/bar.bmp", 24, barHeight, 0, 255, 0);  // all transparent
    writeSolidBmp("res/barlife.bmp", 24, 240, 255, 255, 0);
    writeSolidBmp("res/left.bmp", 256, 256, 255, 0, 0);
    writeSolidBmp("res/down.bmp", 256, 256, 255, 0, 128);
    writeSolidBmp("res/up.bmp", 256, 256, 128, 0, 255);
    writeSolidBmp("res/right.bmp", 256, 256, 255, 128, 0);
    writeSolidBmp("res/hold2.bmp", 512, 256, 0, 128, 128);
    writeSolidBmp("res/holdend2.bmp", 256, 256, 0, 100, 100);
    writeSolidBmp("res/holdstart2.bmp", 256, 256, 0, 80, 80);
    writeSolidBmp("res/roll2.bmp", 512, 256, 200, 120, 0);
    writeSolidBmp("res/rollend2.bmp", 256, 256, 180, 100, 0);
    writeSolidBmp("res/mine.bmp", 256, 256, 40, 40, 40);
    writeSolidBmp("res/mineflash.bmp", 256, 64, 255, 200, 100);
    writeSolidBmp("res/judgenote.bmp", 182, 100, 255, 255, 255);
}

void writeMenuArt() {
    writeSolidBmp("res/l1.bmp", 320, 112, 255, 255, 255);
    writeSolidBmp("res/menusong.bmp", 320, 240, 0, 0, 90);
    writeSolidBmp("res/menumix.bmp", 320, 240, 0, 90, 0);
    writeSolidBmp("res/difficulty.bmp", 122, 144, 0, 200, 0);
    writeSolidBmp("res/feet.bmp", 140, 17, 200, 200, 0);
    writeSolidBmp("res/loading.bmp", 320, 240, 90, 0, 0);
}

void copyStandardCommands() {
    // Written afresh rather than copied from the build's game folder, which
    // may hold a map the developer learned for their own controller.
    makeFolder("res");
    writeCommandsFile("res/commandsgp2x", gameCommands());
    writeCommandsFile("res/commandsmenugp2x", menuCommands());
}

void loadTestSong(Session& session, const std::string& dwi, int musicMs, int difficulty) {
    loadTestFolder(session, {{"song.dwi", dwi}}, musicMs, difficulty);
}

// Nothing clears the song folder first, so files of an earlier call with other names stay beside
// the new ones.
void loadTestFolder(Session& session, const std::vector<std::pair<std::string, std::string>>& files,
                    int musicMs, int difficulty) {
    SongInfo& song = session.songToPlay;
    for (const auto& [name, text] : files) writeFile("songs/Test/song/" + name, text);
    writeFile("songs/Test/song/song.ogg", "");
    // What loadSong prints is caught and dropped. GoogleTest allows one capture of standard output
    // at a time, so this must not run inside capturedOutput.
    testing::internal::CaptureStdout();
    loadSong(song, "songs/Test/song", false);
    testing::internal::GetCapturedStdout();
    if (musicMs >= 0) {
        // The old buffer has to go before abuf is overwritten below, or its pointer would be lost.
        freeMusic(song);
        // In 64 bits: on a 32-bit machine the product passes 4 GB after 3 minutes.
        const uint64_t bytes = static_cast<uint64_t>(musicMs) * 22050 / 1000 * 2;
        // Zero bytes are silence in signed 16-bit samples. 1500 ms gives 33075 samples, so 66150
        // bytes; dividing before doubling keeps the count even. The spare byte makes calloc return
        // a real buffer when musicMs is 0.
        song.music.abuf = static_cast<Uint8*>(std::calloc(static_cast<size_t>(bytes) + 1, 1));
        song.music.alen = static_cast<Uint32>(bytes);
    }
    session.chosenDifficulty = static_cast<uint8_t>(difficulty);
    session.chosenMix = "Test";
}

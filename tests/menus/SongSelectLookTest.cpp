// The song select's look: the rating as a number beside the feet, the list
// kept clear of the banner strip and the song's rows whatever the titles,
// and banners read once the highlighted row has settled; the mix select's
// hint and banner.
#include "MenuHarness.h"
#include "common/PngWriter.h"

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// A width x height picture of one colour, as a PNG or a JPEG file.
std::vector<uint8_t> solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

void writeJpeg(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    const std::vector<uint8_t> rgb = solid(width, height, r, g, b);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + 3 * width * y);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    fclose(file);
}

// An SM song of one Easy chart of that rating.
void writeRatedSong(const std::string& folder, const std::string& title, int rating, const std::string& extra = "") {
    writeFile(folder + "/steps.sm", "#TITLE:" + title + ";\n#ARTIST:" + title + ";\n" + extra +
                                        "#BPMS:0=120;\n#NOTES:dance-single::Easy:" + std::to_string(rating) +
                                        "::\n1000\n;\n");
    writeFile(folder + "/music.ogg", "");
}

// Nearly the colour: a JPEG and the screen's 5-6-5 pixels round a little.
bool near(uint32_t pixel, uint8_t r, uint8_t g, uint8_t b) {
    Uint8 pr, pg, pb;
    SDL_GetRGB(pixel, Screen->format, &pr, &pg, &pb);
    return std::abs(pr - r) <= 12 && std::abs(pg - g) <= 12 && std::abs(pb - b) <= 12;
}

TEST_F(MenuTest, TheRatingShowsAsANumberBesideItsFeet) {
    for (int rating = 1; rating <= 20; ++rating) {
        // Titles that list in the order of their ratings.
        writeRatedSong("songs/R/" + std::to_string(100 + rating), "R" + std::to_string(100 + rating), rating);
    }
    session.chosenDifficulty = Basic;
    auto* songs = new StepMenuSong(session, "R");
    frames(songs, 400);
    for (int rating = 1; rating <= 20; ++rating) {
        SCOPED_TRACE(rating);
        EXPECT_EQ(textAt(songs, 221), std::to_string(rating));
        // Ten feet at most: 11 and 13 differ by their number alone.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(songs->feet[i]->frameIndex % 2, i < rating ? 0 : 1) << i;
        tap(machine, machine.now, SDLK_DOWN);
        frames(songs, 200);
    }
    songs->end();
}

TEST_F(MenuTest, NoRowOfTheListTouchesTheBannerOrTheSongsRowsAndLongTextStaysInItsBar) {
    std::string longText;
    for (int i = 0; i < 70; ++i) longText += static_cast<char>('a' + i % 26);
    const uint32_t background = screenColour(0, 0, 90);
    for (int count = 1; count <= 13; ++count) {
        SCOPED_TRACE(count);
        const std::string mix = "L" + std::to_string(count);
        for (int i = 0; i < count; ++i) {
            writeFile("songs/" + mix + "/" + std::to_string(i) + "/steps.dwi",
                      "#TITLE:" + longText + ";\n#ARTIST:" + longText + ";\n#BPM:120;\n#SINGLE:BASIC:3:2;\n");
            writeFile("songs/" + mix + "/" + std::to_string(i) + "/music.ogg", "");
        }
        auto* songs = new StepMenuSong(session, mix);
        // Once as drawn, once with the title and the artist scrolled to their ends.
        for (uint32_t ms : {100u, 12000u}) {
            frames(songs, ms);
            int rowsShown = 0;
            for (const MenuEntry& entry : songs->menuList->entries) rowsShown += !entry.glyphs.empty() && entry.glyphs[0]->y >= 0;
            EXPECT_EQ(rowsShown, std::min(count, 9));
            for (int y = 34; y < 186; ++y) {
                for (int x = 0; x < ScreenWidth; ++x) {
                    const bool drawn = screenPixel(x, y) != background;
                    const bool strip = y >= 132 && y < 174 && x >= 64 && x < 256;
                    // The list from y 40 to 128, the artist from 177 to 185, both
                    // inside the bar's 34 characters; nothing in the gaps.
                    const bool list = y >= 40 && y < 128, artist = y >= 177 && y < 185;
                    const bool inBar = x >= 24 && x < 296;
                    if (drawn && !strip) {
                        ASSERT_TRUE((list || artist) && inBar) << x << "," << y;
                    }
                }
            }
        }
        songs->end();
    }
}

TEST_F(MenuTest, ABannerShowsOnceTheRowHasSettledAndADamagedOneLeavesThePlainStrip) {
    // A PNG found by its name, a JPEG the step file names, a PNG cut short,
    // two songs of none, and a last PNG far from the first row in the ring;
    // their titles list them in that order.
    writeRatedSong("songs/B/1 png", "A Png", 3);
    ASSERT_TRUE(writePng("songs/B/1 png/Song-BN.png", 256, 80, solid(256, 80, 250, 40, 40)));
    writeRatedSong("songs/B/2 jpeg", "B Jpeg", 3, "#BANNER:art/wide.jpg;\n");
    makeFolder("songs/B/2 jpeg/art");
    writeJpeg("songs/B/2 jpeg/art/wide.jpg", 400, 100, 40, 40, 250);
    writeRatedSong("songs/B/3 damaged", "C Damaged", 3);
    ASSERT_TRUE(writePng("songs/B/3 damaged/banner.png", 256, 80, solid(256, 80, 40, 250, 40)));
    const std::string whole = readFile("songs/B/3 damaged/banner.png");
    writeFile("songs/B/3 damaged/banner.png", whole.substr(0, whole.size() / 2));
    writeRatedSong("songs/B/4 none", "D None", 3);
    writeRatedSong("songs/B/5 none", "E None", 3);
    writeRatedSong("songs/B/6 last", "F Last", 3);
    ASSERT_TRUE(writePng("songs/B/6 last/banner.png", 256, 80, solid(256, 80, 240, 240, 240)));
    auto* songs = new StepMenuSong(session, "B");
    frames(songs, 1000);
    const uint32_t plain = screenPixel(66, 134);
    // The banner fitted and centred in the 192 x 42 strip: its colour in the
    // middle and at its top left corner, the plain strip just left of it.
    auto expectShown = [&](const std::string& path, uint8_t r, uint8_t g, uint8_t b, int left) {
        EXPECT_EQ(songs->banner.shownPath(), path);
        EXPECT_TRUE(near(screenPixel(160, 152), r, g, b));
        EXPECT_TRUE(near(screenPixel(left, 132), r, g, b));
        EXPECT_EQ(screenPixel(left - 1, 132), plain);
    };
    auto step = [&](int key) {
        frames(songs, 200);
        const uint32_t row = songs->menuList->current->index;
        tap(machine, machine.now, key);
        for (int k = 0; k < 20 && songs->menuList->current->index == row; ++k) frames(songs, 16);
    };
    expectShown("songs/B/1 png/Song-BN.png", 250, 40, 40, 160 - 67);
    // Up the ring onto the last song, far from the rows kept: the strip is
    // plain in the frame of the move, its banner shown once the row has settled.
    step(SDLK_UP);
    EXPECT_EQ(songs->banner.shownPath(), "");
    EXPECT_EQ(screenPixel(160, 152), plain);
    frames(songs, 1000);
    expectShown("songs/B/6 last/banner.png", 240, 240, 240, 160 - 67);
    step(SDLK_DOWN);
    frames(songs, 1000);
    // The next row's banner is read while the row before it stands: shown at once.
    step(SDLK_DOWN);
    expectShown("songs/B/2 jpeg/art/wide.jpg", 40, 40, 250, 160 - 84);
    // The damaged one: a plain strip and one line, however long the row stays.
    step(SDLK_DOWN);
    frames(songs, 1000);
    EXPECT_EQ(songs->banner.shownPath(), "");
    EXPECT_EQ(screenPixel(160, 152), plain);
    const std::string line = "file songs/B/3 damaged/banner.png is damaged\n";
    EXPECT_NE(output.find(line), std::string::npos) << output;
    EXPECT_EQ(output.find(line), output.rfind(line));
    step(SDLK_DOWN);
    frames(songs, 1000);
    EXPECT_EQ(songs->banner.shownPath(), "");
    EXPECT_EQ(screenPixel(160, 152), plain);
    songs->end();
}

TEST_F(MenuTest, TheMixSelectSaysWhatToPressAndShowsAMixsBanner) {
    makeFolder("songs/A plain");
    makeFolder("songs/B drawn");
    ASSERT_TRUE(writePng("songs/B drawn/mix banner.png", 320, 100, solid(320, 100, 250, 200, 40)));
    auto* mixes = new StepMenuMix(session);
    frames(mixes, 400);
    EXPECT_EQ(textAt(mixes, 229), "UP/DOWN choose  SELECT open  BACK quit");
    EXPECT_EQ(textAt(mixes, 28), "A plain");
    EXPECT_EQ(mixes->banner.shownPath(), "");
    const uint32_t plain = screenPixel(160, 164);
    tap(machine, machine.now, SDLK_DOWN);
    frames(mixes, 1000);
    EXPECT_EQ(mixes->banner.shownPath(), "./songs/B drawn/mix banner.png");
    EXPECT_TRUE(near(screenPixel(160, 164), 250, 200, 40));
    EXPECT_NE(screenPixel(160, 164), plain);
    mixes->end();
}

}  // namespace

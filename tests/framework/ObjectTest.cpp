#include "framework/BitmapCheck.h"
#include "framework/BitmapFont.h"
#include "framework/StepItem.h"
#include "support/SceneHelpers.h"
#include "platform/SimulatedDevices.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(KivObject, StartsEmptyWithItsTimerAtNow) {
    SimulatedDevices machine;
    KivObject object;
    EXPECT_TRUE(object.frames.empty());
    EXPECT_EQ(object.width, 0);
    EXPECT_EQ(object.height, 0);
    EXPECT_EQ(object.inputId, 0);
    EXPECT_EQ(object.shown, 0);
    EXPECT_EQ(object.screenFixed, 0);
    EXPECT_EQ(object.nextFrameTime, machine.now);
    machine.now += 40;
    object.setFrame(2);
    EXPECT_EQ(object.frameIndex, 2);
    EXPECT_EQ(object.nextFrameTime, machine.now);  // frameDelay 0
}

TEST(KivObject, CopyHasTheFramesButItsOwnTimer) {
    SimulatedDevices machine;
    KivObject original;
    original.addFrame(Frame{nullptr, 1, 2, 30, 40});
    original.frameDelay = 50;
    original.inputId = 3;
    original.shown = 1;
    original.nextFrameTime = 5;
    machine.now = 777;
    KivObject copy(original);
    EXPECT_EQ(copy.frames.size(), 1u);
    EXPECT_EQ(copy.frames[0].width, 30);
    EXPECT_EQ(copy.width, 30);
    EXPECT_EQ(copy.height, 40);
    EXPECT_EQ(copy.frameDelay, 50);
    EXPECT_EQ(copy.inputId, 3);
    EXPECT_EQ(copy.nextFrameTime, 777u);
    copy.nextFrameTime = 9;
    copy = original;  // assignment keeps the own timer too
    EXPECT_EQ(copy.nextFrameTime, 9u);
}

TEST(KivObject, ClearKeepsTheDelayAndTheNextFrameSetsTheSize) {
    SimulatedDevices machine;
    KivObject object;
    object.addFrame(Frame{nullptr, 0, 0, 8, 8});
    object.frameDelay = 70;
    object.setPosition(4, 5);
    object.clear();
    EXPECT_TRUE(object.frames.empty());
    EXPECT_EQ(object.x, 0);
    EXPECT_EQ(object.width, 0);
    EXPECT_EQ(object.frameDelay, 70);
    object.addFrame(Frame{nullptr, 0, 0, 12, 6});
    EXPECT_EQ(object.width, 12);
    EXPECT_EQ(object.height, 6);
}

TEST(KivObject, DeletingAnObjectLeavesItsSheetAlone) {
    SimulatedDevices machine;
    KivSurface* sheet = solidSurface(4, 4, 1, 2, 3);
    auto* object = pictureOf(sheet, 0, 0);
    delete object;
    EXPECT_NE(sheet->surface, nullptr);
    delete sheet;
}

TEST(StepItem, CopyKeepsTheKindButCopyFromDoesNot) {
    SimulatedDevices machine;
    StepItem item;
    EXPECT_EQ(item.kind, KindPicture);
    item.kind = KindLifeBar;
    StepItem copy(item);
    EXPECT_EQ(copy.kind, KindLifeBar);
    StepItem other;
    other.copyFrom(item);
    EXPECT_EQ(other.kind, KindPicture);
}

TEST(KivSurface, MissingFileIsLoggedAndFreesTheOldPicture) {
    SimulatedDevices machine;
    KivSurface surface;
    surface.createFilled(3, 3, 0, 0, 0);
    ASSERT_NE(surface.surface, nullptr);
    const std::string output =
        capturedOutput([&] { EXPECT_FALSE(surface.load("./res/none.bmp")); });
    EXPECT_EQ(output, "file ./res/none.bmp not found\n");
    EXPECT_EQ(surface.surface, nullptr);
    surface.setColorKey(0, 255, 0);  // harmless without a picture
}

TEST(KivSurface, DamagedBitmapsAreRefusedAsMissing) {
    SimulatedDevices machine;
    ScratchFolder folder;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 24, 0xff0000, 0xff00, 0xff, 0);
    SDL_SaveBMP(picture, "good.bmp");
    SDL_FreeSurface(picture);
    const std::string good = readFile("good.bmp");
    std::string huge = good;
    huge[18] = '\xff';  // width 65296: far more pixels than the file holds
    huge[19] = '\xff';
    std::string negativeWidth = good;
    negativeWidth[21] = '\x80';
    writeFile("truncated.bmp", good.substr(0, good.size() / 2));
    writeFile("huge.bmp", huge);
    writeFile("negative.bmp", negativeWidth);
    writeFile("header.bmp", good.substr(0, 20));
    writeFile("notabitmap.bmp", "hello");
    KivSurface surface;
    for (const char* path : {"truncated.bmp", "huge.bmp", "negative.bmp", "header.bmp", "notabitmap.bmp"}) {
        const std::string said = capturedOutput([&] { EXPECT_FALSE(surface.load(path)) << path; });
        EXPECT_EQ(said, std::string("file ") + path + " not found\n");
    }
    EXPECT_TRUE(surface.load("good.bmp"));
}

// The bytes of a 2 x 2 BMP: an OS/2 (12-byte) or Windows (40-byte) header,
// optional colour masks, a palette of BGR(A) entries and bottom-up rows of
// the given bytes, each padded to four bytes.
struct Bmp {
    uint32_t infoSize = 40;
    int32_t height = 2;
    uint16_t depth = 24;
    uint32_t compression = 0;
    uint32_t colours = 0;  // palette entries the header names (Windows only)
    std::vector<uint32_t> masks;
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::vector<std::string> rows;  // bottom row first
    int64_t dataOffsetShift = 0;    // moves the pixel data offset the header gives
    std::string bytes() const {
        std::string tables, pixels;
        auto put = [](std::string& out, uint64_t value, int size) {
            for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        };
        for (uint32_t mask : masks) put(tables, mask, 4);
        for (uint32_t colour : palette) put(tables, colour, infoSize == 12 ? 3 : 4);
        for (const std::string& row : rows) pixels += row + std::string((4 - row.size() % 4) % 4, '\0');
        std::string info;
        put(info, infoSize, 4);
        if (infoSize == 12) {
            put(info, 2, 2);
            put(info, static_cast<uint16_t>(height), 2);
            put(info, 1, 2);
            put(info, depth, 2);
        } else {
            put(info, 2, 4);
            put(info, static_cast<uint32_t>(height), 4);
            put(info, 1, 2);
            put(info, depth, 2);
            put(info, compression, 4);
            put(info, pixels.size(), 4);
            put(info, 0, 8);
            put(info, colours, 4);
            put(info, 0, 4);
        }
        const uint64_t offset = 14 + info.size() + tables.size() + dataOffsetShift;
        std::string file = "BM";
        put(file, 14 + info.size() + tables.size() + pixels.size(), 4);
        put(file, 0, 4);
        put(file, offset, 4);
        return file + info + tables + pixels;
    }
};

TEST(KivSurface, BitmapsSdlReadsAreAcceptedAndOnesItWouldMisreadRefused) {
    SimulatedDevices machine;
    ScratchFolder folder;
    const std::string bgr24 = std::string("\x00\x00\xff", 3) + std::string("\x00\xff\x00", 3);  // red, green
    const std::string rgb565 = std::string("\x00\xf8", 2) + std::string("\xe0\x07", 2);
    const std::string argb32 = std::string("\x00\x00\xff\x00", 4) + std::string("\x00\xff\x00\x00", 4);
    const std::vector<uint32_t> masks565 = {0xf800, 0x07e0, 0x001f};
    const std::vector<uint32_t> masks8888 = {0xff0000, 0xff00, 0xff};
    const std::vector<uint32_t> twoColours = {0xff0000, 0x00ff00};
    std::vector<uint32_t> fullPalette(256, 0);
    fullPalette[1] = 0xff0000;
    fullPalette[2] = 0x00ff00;
    struct Case {
        const char* name;
        Bmp bmp;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"os2-24", {12, 2, 24, 0, 0, {}, {}, {bgr24, bgr24}}, true},
        {"os2-8", {12, 2, 8, 0, 0, {}, fullPalette, {"\x01\x02", "\x01\x02"}}, true},
        {"os2-1", {12, 2, 1, 0, 0, {}, twoColours, {"\x40", "\x40"}}, true},
        {"win-24-top-down", {40, -2, 24, 0, 0, {}, {}, {bgr24, bgr24}}, true},
        {"bitfields-16", {40, 2, 16, 3, 0, masks565, {}, {rgb565, rgb565}}, true},
        {"bitfields-32", {40, 2, 32, 3, 0, masks8888, {}, {argb32, argb32}}, true},
        {"win-4-two-colours", {40, 2, 4, 0, 2, {}, twoColours, {"\x01", "\x01"}}, true},
        // Pixel data cut short behind bitfield masks.
        {"bitfields-short", {40, 2, 32, 3, 0, masks8888, {}, {argb32}}, false},
        // More palette entries than the depth has (and than SDL's palette holds).
        {"palette-300", {40, 2, 8, 0, 300, {}, fullPalette, {"\x01\x02", "\x01\x02"}}, false},
        {"palette-17-of-4-bits", {40, 2, 4, 0, 17, {}, twoColours, {"\x01", "\x01"}}, false},
        // A palette that runs past the end of the file.
        {"palette-past-end", {40, 2, 8, 0, 256, {}, {0xff0000, 0x00ff00}, {"\x00\x01", "\x00\x01"}}, false},
        {"run-length", {40, 2, 8, 1, 2, {}, twoColours, {"\x00\x01", "\x00\x01"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(c.name) + ".bmp";
        writeFile(path, c.bmp.bytes());
        EXPECT_EQ(readableBitmap(path), c.readable);
        KivSurface surface;
        const std::string said = capturedOutput([&] { EXPECT_EQ(surface.load(path), c.readable); });
        if (!c.readable) {
            EXPECT_EQ(said, "file " + path + " not found\n");
            continue;
        }
        if (!surface.surface) continue;
        // The top-left pixel is red and the one right of it green.
        SDL_LockSurface(surface.surface);
        const auto* row = static_cast<const uint16_t*>(surface.surface->pixels);
        const uint16_t left = row[0], right = row[1];
        SDL_UnlockSurface(surface.surface);
        EXPECT_EQ(left, SDL_MapRGB(surface.surface->format, 255, 0, 0));
        EXPECT_EQ(right, SDL_MapRGB(surface.surface->format, 0, 255, 0));
    }
}

TEST(KivSurface, FilledSurfaceTakesBlueGreenRedBytes) {
    SimulatedDevices machine;
    KivSurface surface;
    surface.createFilled(2, 2, 255, 0, 0);  // first byte is blue
    Uint8 r, g, b;
    SDL_LockSurface(surface.surface);
    const uint32_t pixel = *static_cast<uint16_t*>(surface.surface->pixels);
    SDL_UnlockSurface(surface.surface);
    SDL_GetRGB(pixel, surface.surface->format, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_GT(b, 240);
    EXPECT_EQ(surface.surface->format->BitsPerPixel, 16);
}

class FontTest : public testing::Test {
protected:
    FontTest() {
        font.setSheet(solidSurface(320, 112, 255, 255, 255));
        font.cutGlyphFrames(true, 0, 0, 320, 56, 8, 8);
    }
    ~FontTest() override { scene->end(); }
    SimulatedDevices machine;
    TestScene* scene = new TestScene;
    BitmapFont font;
    std::vector<KivObject*> out;
};

TEST_F(FontTest, CutsGlyphIAtItsCellOfFortyColumns) {
    EXPECT_EQ(font.glyphs[65].frames[0].x, 8 * (65 % 40));
    EXPECT_EQ(font.glyphs[65].frames[0].y, 8);
    font.cutGlyphFrames(false, 0, 56, 320, 56, 8, 8);
    ASSERT_EQ(font.glyphs[65].frames.size(), 2u);
    EXPECT_EQ(font.glyphs[65].frames[1].y, 64);
}

TEST_F(FontTest, AlignmentMovesTheFirstCharacter) {
    struct Case {
        int align;
        int firstX;
    };
    for (Case c : {Case{2, 92}, Case{3, 84}, Case{1, 100}, Case{0, 100}}) {
        ASSERT_TRUE(font.drawText("AB", 100, 7, c.align, 0, &out, 1));
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0]->x, c.firstX) << "align " << c.align;
        EXPECT_EQ(out[1]->x, c.firstX + 8);
        EXPECT_EQ(out[0]->y, 7);
        EXPECT_EQ(out[0]->screenFixed, 1);
        EXPECT_EQ(out[0]->shown, 1);
    }
    EXPECT_EQ(scene->objectCount(), 8);
    EXPECT_EQ(scene->objects[0].second, TextLayer);
}

TEST_F(FontTest, GlyphsWithoutFramesAreSkippedAndEmptyTextAddsNothing) {
    font.glyphs['x'].clear();
    ASSERT_TRUE(font.drawText("axb", 0, 0, 1, 0, &out, 0));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->x, 8);  // x did not move for the frameless glyph
    EXPECT_TRUE(font.drawText("", 0, 0, 1, 0, &out, 0));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(scene->objectCount(), 2);
}

TEST_F(FontTest, CopiesAreIndependentOfTheirPrototypes) {
    font.drawText("A", 0, 0, 1, 0, &out, 0);
    font.glyphs['A'].clear();
    EXPECT_EQ(out[0]->frames.size(), 1u);
}

TEST(BitmapFont, WithoutASheetNothingIsCut) {
    SimulatedDevices machine;
    BitmapFont font;
    std::vector<KivObject*> out = {nullptr};
    EXPECT_FALSE(font.setGlyphFrame(1, true, 0, 0, 8, 8));
    EXPECT_FALSE(font.cutGlyphFrames(true, 0, 0, 320, 56, 8, 8));
    EXPECT_FALSE(font.drawText("a", 0, 0, 1, 0, &out, 0));
    EXPECT_EQ(out.size(), 1u);
}

}  // namespace

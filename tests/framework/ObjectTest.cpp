/*
 * Checks how scene objects, step items, bitmap surfaces and bitmap fonts copy, reset, load and
 * draw. The object tests look at which values survive a copy or a clear and which are set anew.
 * The loading tests write BMP files, sound and damaged, and compare the result, the logged message
 * and the pixels with what is expected. The font tests cut a sheet into glyph frames, draw text
 * into a scene and compare positions or the whole screen. Tests that need a clock or a screen
 * create the simulated devices first, before the objects that use them.
 */
#include "surfaces/BitmapCheck.h"
#include "text/BitmapFont.h"
#include "platform/Platform.h"
#include "framework/StepItem.h"
#include "support/SceneHelpers.h"
#include "simulation/SimulatedDevices.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

TEST(SceneObject, StartsEmptyWithItsTimerAtNow) {
    SimulatedDevices machine;
    SceneObject object;
    EXPECT_TRUE(object.frames.empty());
    EXPECT_EQ(object.width, 0);
    EXPECT_EQ(object.height, 0);
    EXPECT_EQ(object.inputId, 0);
    EXPECT_EQ(object.shown, 0);
    EXPECT_EQ(object.screenFixed, 0);
    EXPECT_EQ(object.nextFrameTime, machine.now);
    machine.now += 40;
    // Choosing a frame restarts the timer at the current time plus frameDelay. The clock moved by
    // 40 after construction, so a timer left alone would fail the check below.
    object.setFrame(2);
    EXPECT_EQ(object.frameIndex, 2);
    EXPECT_EQ(object.nextFrameTime, machine.now);  // frameDelay 0
}

TEST(SceneObject, CopyHasTheFramesButItsOwnTimer) {
    SimulatedDevices machine;
    SceneObject original;
    // The first frame gives the object its size, here 30 x 40, without any separate call.
    original.addFrame(Frame{nullptr, 1, 2, 30, 40});
    original.frameDelay = 50;
    original.inputId = 3;
    original.shown = 1;
    // 5 differs from the clock's 777, so the copy's timer shows whether it was copied or set from
    // the clock.
    original.nextFrameTime = 5;
    machine.now = 777;
    SceneObject copy(original);
    EXPECT_EQ(copy.frames.size(), 1u);
    EXPECT_EQ(copy.frames[0].width, 30);
    EXPECT_EQ(copy.width, 30);
    EXPECT_EQ(copy.height, 40);
    EXPECT_EQ(copy.frameDelay, 50);
    EXPECT_EQ(copy.inputId, 3);
    EXPECT_EQ(copy.nextFrameTime, 777u);
    // 9 is neither the original's 5 nor the clock's 777, so assignment can neither copy nor
    // restart the timer unnoticed.
    copy.nextFrameTime = 9;
    copy = original;  // assignment keeps the own timer too
    EXPECT_EQ(copy.nextFrameTime, 9u);
}

TEST(SceneObject, ClearKeepsTheDelayAndTheNextFrameSetsTheSize) {
    SimulatedDevices machine;
    SceneObject object;
    object.addFrame(Frame{nullptr, 0, 0, 8, 8});
    object.frameDelay = 70;
    object.setPosition(4, 5);
    // Drops the frames and resets position and size, but leaves the delay of 70 in place.
    object.clear();
    EXPECT_TRUE(object.frames.empty());
    EXPECT_EQ(object.x, 0);
    EXPECT_EQ(object.width, 0);
    EXPECT_EQ(object.frameDelay, 70);
    // After a clear this counts as the first frame again, so the object takes 12 x 6 from it.
    object.addFrame(Frame{nullptr, 0, 0, 12, 6});
    EXPECT_EQ(object.width, 12);
    EXPECT_EQ(object.height, 6);
}

TEST(SceneObject, DeletingAnObjectLeavesItsSheetAlone) {
    SimulatedDevices machine;
    KivSurface* sheet = solidSurface(4, 4, 1, 2, 3);
    auto* object = pictureOf(sheet, 0, 0);
    // A frame only points to its sheet. Many objects can share one, so deleting an object must not
    // free it, and the sheet is deleted separately below.
    delete object;
    EXPECT_NE(sheet->surface, nullptr);
    delete sheet;
}

TEST(StepItem, CopyKeepsTheKindButCopyFromDoesNot) {
    SimulatedDevices machine;
    StepItem item;
    EXPECT_EQ(item.kind, KindPicture);
    item.kind = KindLifeBar;
    // The copy constructor carries the kind over, while copyFrom leaves the target's kind as it
    // was, here the default of a new item.
    StepItem copy(item);
    EXPECT_EQ(copy.kind, KindLifeBar);
    StepItem other;
    other.copyFrom(item);
    EXPECT_EQ(other.kind, KindPicture);
}

TEST(KivSurface, MissingFileIsLoggedAndFreesTheOldPicture) {
    SimulatedDevices machine;
    KivSurface surface;
    // Gives the surface a picture first, so that the null pointer after the failed load proves the
    // old one was released.
    surface.createFilled(3, 3, 0, 0, 0);
    ASSERT_NE(surface.surface, nullptr);
    const std::string output =
        capturedOutput([&] { EXPECT_FALSE(surface.load("./res/none.bmp")); });
    EXPECT_EQ(output, "file ./res/none.bmp not found\n");
    EXPECT_EQ(surface.surface, nullptr);
    surface.setColorKey(0, 255, 0);  // harmless without a picture
}

TEST(KivSurface, DamagedBitmapsAreRefusedAsDamagedAndMissingOnesAsMissing) {
    SimulatedDevices machine;
    ScratchFolder folder;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 24, 0xff0000, 0xff00, 0xff, 0);
    SDL_SaveBMP(picture, "good.bmp");
    SDL_FreeSurface(picture);
    // The bytes of a valid file serve as the base for the damaged variants. In a BMP the width
    // takes bytes 18 to 21, lowest byte first.
    const std::string good = readFile("good.bmp");
    std::string huge = good;
    huge[18] = '\xff';  // width 65296: far more pixels than the file holds
    huge[19] = '\xff';
    std::string negativeWidth = good;
    // Byte 21 is the highest byte of the width, and 0x80 there sets its sign bit.
    negativeWidth[21] = '\x80';
    // Half of the file still holds the complete headers, but not all the rows they promise.
    writeFile("truncated.bmp", good.substr(0, good.size() / 2));
    writeFile("huge.bmp", huge);
    writeFile("negative.bmp", negativeWidth);
    // 20 bytes end in the middle of the width field, before the header is complete.
    writeFile("header.bmp", good.substr(0, 20));
    writeFile("notabitmap.bmp", "hello");
    KivSurface surface;
    // One surface takes all the loads in turn, so a failed load must also leave it fit for the
    // next one, up to the good file at the end.
    for (const char* path : {"truncated.bmp", "huge.bmp", "negative.bmp", "header.bmp", "notabitmap.bmp"}) {
        const std::string said = capturedOutput([&] { EXPECT_FALSE(surface.load(path)) << path; });
        EXPECT_EQ(said, std::string("file ") + path + " is damaged\n");
    }
    EXPECT_EQ(capturedOutput([&] { EXPECT_FALSE(surface.load("absent.bmp")); }), "file absent.bmp not found\n");
    EXPECT_TRUE(surface.load("good.bmp"));
}

// The bytes of a 2 x 2 BMP: an OS/2 (12-byte) or Windows (40-byte) header,
// optional colour masks, a palette of BGR(A) entries and bottom-up rows of
// the given bytes, each padded to four bytes.
struct Bmp {
    // 12 selects the short header in bytes(); other values get the layout of the 40-byte one.
    uint32_t infoSize = 40;
    // In a Windows header a negative height means that the rows are stored from the top down.
    // bytes() only writes the number and does not reorder the rows.
    int32_t height = 2;
    uint16_t depth = 24;
    // 0 is plain pixel data, 1 is run-length coding with 8 bits and 3 means that colour masks
    // follow the header.
    uint32_t compression = 0;
    uint32_t colours = 0;  // palette entries the header names (Windows only)
    std::vector<uint32_t> masks;
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::vector<std::string> rows;  // bottom row first
    int64_t dataOffsetShift = 0;    // moves the pixel data offset the header gives
    // Builds the tables and the padded pixels before the headers, because the headers state their
    // sizes. The order in the file is file header, info header, masks, palette, pixels.
    std::string bytes() const {
        std::string tables, pixels;
        // Appends the low size bytes of the value, lowest first, as BMP stores numbers: 0xff00 in
        // four bytes becomes 00 ff 00 00.
        auto put = [](std::string& out, uint64_t value, int size) {
            for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        };
        for (uint32_t mask : masks) put(tables, mask, 4);
        // Writing 0xRRGGBB from its lowest byte yields blue, green, red. The Windows palette has a
        // fourth byte, which becomes 0, and the OS/2 one does not.
        for (uint32_t colour : palette) put(tables, colour, infoSize == 12 ? 3 : 4);
        // A row of 6 bytes gets (4 - 2) % 4 = 2 zero bytes. The outer remainder keeps a row of 4
        // or 8 bytes from getting four needless ones.
        for (const std::string& row : rows) pixels += row + std::string((4 - row.size() % 4) % 4, '\0');
        std::string info;
        put(info, infoSize, 4);
        if (infoSize == 12) {
            // The width is fixed at 2, so each row given to the struct has to describe two pixels.
            put(info, 2, 2);
            // The short header has 16-bit sizes, so the height is cut to two bytes here.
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
            // The two resolution fields, four bytes each, are left at 0.
            put(info, 0, 8);
            put(info, colours, 4);
            put(info, 0, 4);
        }
        // The file header takes 14 bytes. A 24-bit Windows bitmap without tables therefore starts
        // its pixels at 14 + 40 = 54, an 8-bit OS/2 one with 256 colours at 14 + 12 + 768 = 794.
        const uint64_t offset = 14 + info.size() + tables.size() + dataOffsetShift;
        std::string file = "BM";
        // The file size counts the bytes really written, so a case with a missing row is short
        // only against its width, height and depth.
        put(file, 14 + info.size() + tables.size() + pixels.size(), 4);
        put(file, 0, 4);
        put(file, offset, 4);
        return file + info + tables + pixels;
    }
};

TEST(KivSurface, BitmapsSdlReadsAreAcceptedAndOnesItWouldMisreadRefused) {
    SimulatedDevices machine;
    ScratchFolder folder;
    // The length is given explicitly because the data contains zero bytes, at which a plain
    // literal would end.
    const std::string bgr24 = std::string("\x00\x00\xff", 3) + std::string("\x00\xff\x00", 3);  // red, green
    // Red is 0xf800 and green 0x07e0 in this layout, each stored with its low byte first.
    const std::string rgb565 = std::string("\x00\xf8", 2) + std::string("\xe0\x07", 2);
    const std::string argb32 = std::string("\x00\x00\xff\x00", 4) + std::string("\x00\xff\x00\x00", 4);
    const std::vector<uint32_t> masks565 = {0xf800, 0x07e0, 0x001f};
    const std::vector<uint32_t> masks8888 = {0xff0000, 0xff00, 0xff};
    const std::vector<uint32_t> twoColours = {0xff0000, 0x00ff00};
    // The OS/2 header has no field for the number of colours, so an 8-bit file needs the full 256
    // entries.
    std::vector<uint32_t> fullPalette(256, 0);
    fullPalette[1] = 0xff0000;
    fullPalette[2] = 0x00ff00;
    struct Case {
        const char* name;
        Bmp bmp;
        bool readable;
    };
    // The braces follow the field order of Bmp up to rows. Pixels of less than 8 bits are packed
    // from the high end of the byte: 0x40 starts with the bits 0 and 1, and 0x01 holds the halves
    // 0 and 1, so both read as palette entry 0, red, then entry 1, green.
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
        // The separate check and the real load below must come to the same verdict for each file.
        EXPECT_EQ(readableBitmap(path), c.readable);
        KivSurface surface;
        const std::string said = capturedOutput([&] { EXPECT_EQ(surface.load(path), c.readable); });
        if (!c.readable) {
            EXPECT_EQ(said, "file " + path + " is damaged\n");
            continue;
        }
        // A failed EXPECT does not end the test, so a load that wrongly gave no picture is passed
        // over here instead of being dereferenced.
        if (!surface.surface) continue;
        // The top-left pixel is red and the one right of it green.
        SDL_LockSurface(surface.surface);
        const auto* row = static_cast<const uint16_t*>(surface.surface->pixels);
        // The values are copied while the surface is locked, as its pixels may not be read after
        // unlocking.
        const uint16_t left = row[0], right = row[1];
        SDL_UnlockSurface(surface.surface);
        // Mapping the colour through the surface's own format gives the exact 16-bit value,
        // whatever the layout of its channels.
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
    // A 16-bit pixel keeps only the upper bits of a channel. Five bits of 255 widened by a plain
    // shift give 31 * 8 = 248, so the check cannot ask for 255.
    EXPECT_GT(b, 240);
    EXPECT_EQ(surface.surface->format->BitsPerPixel, 16);
}

// Provides a font cut from a plain white sheet, and a scene that receives the text objects. The
// sheet has two blocks of 56 pixels, one above the other, each with 40 columns and 7 rows of 8 x 8
// cells. That makes 280 cells, enough for 256 character codes.
class FontTest : public testing::Test {
protected:
    FontTest() {
        font.setSheet(solidSurface(320, 112, 255, 255, 255));
        // Cuts only the upper block, so each glyph starts a test with a single frame.
        font.cutGlyphFrames(true, 0, 0, 320, 56, 8, 8);
    }
    ~FontTest() override { scene->end(); }
    SimulatedDevices machine;
    TestScene* scene = new TestScene;
    BitmapFont font;
    // Filled by drawText. The objects in it also belong to the scene, so the tests do not delete
    // them.
    std::vector<SceneObject*> out;
};

TEST_F(FontTest, CutsGlyphIAtItsCellOfFortyColumns) {
    // 65 % 40 is 25, so x is 200. 65 / 40 is 1, which puts the glyph in the second row at y 8.
    EXPECT_EQ(font.glyphs[65].frames[0].x, 8 * (65 % 40));
    EXPECT_EQ(font.glyphs[65].frames[0].y, 8);
    // Passing false adds a frame to each glyph instead of starting over. The lower block begins at
    // 56, so the second frame lies at 56 + 8 = 64.
    font.cutGlyphFrames(false, 0, 56, 320, 56, 8, 8);
    ASSERT_EQ(font.glyphs[65].frames.size(), 2u);
    EXPECT_EQ(font.glyphs[65].frames[1].y, 64);
}

TEST_F(FontTest, AlignmentMovesTheFirstCharacter) {
    struct Case {
        int align;
        int firstX;
    };
    // Two glyphs are 16 pixels wide. Centring (2) moves x back by 8 to 92, right alignment (3) by
    // 16 to 84, and the values 1 and 0 leave it at 100.
    for (Case c : {Case{2, 92}, Case{3, 84}, Case{1, 100}, Case{0, 100}}) {
        ASSERT_TRUE(font.drawText("AB", 100, 7, c.align, 0, &out, 1));
        // The list is emptied by each call and holds the latest line only, while the scene keeps
        // the earlier ones, which makes 4 objects after the loop.
        ASSERT_EQ(out.size(), 1u);  // the whole text is one object
        EXPECT_EQ(out[0]->x, c.firstX) << "align " << c.align;
        EXPECT_EQ(out[0]->width, 16);
        EXPECT_EQ(static_cast<TextLine*>(out[0])->text, "AB");
        EXPECT_EQ(out[0]->y, 7);
        EXPECT_EQ(out[0]->screenFixed, 1);
        EXPECT_EQ(out[0]->shown, 1);
    }
    EXPECT_EQ(scene->objectCount(), 4);
    EXPECT_EQ(scene->objects[0].second, TextLayer);
}

TEST_F(FontTest, GlyphsWithoutFramesAreSkippedAndEmptyTextAddsNothing) {
    font.glyphs['x'].clear();
    ASSERT_TRUE(font.drawText("axb", 0, 0, 1, 0, &out, 0));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->width, 16);  // x did not move for the frameless glyph
    // Empty text counts as success. The list is cleared all the same, so it does not keep the
    // object of the previous call.
    EXPECT_TRUE(font.drawText("", 0, 0, 1, 0, &out, 0));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(font.drawText("xx", 0, 0, 1, 0, &out, 0));
    EXPECT_TRUE(out.empty());  // nothing to draw, no object
    EXPECT_EQ(scene->objectCount(), 1);
}

TEST_F(FontTest, CopiesAreIndependentOfTheirPrototypes) {
    font.drawText("A", 0, 0, 1, 0, &out, 0);
    // A drawn line has its own copy of the frames, so changing the font later does not disturb
    // text that is on the screen.
    font.glyphs['A'].clear();
    EXPECT_EQ(out[0]->frames.size(), 1u);
}

// The screen as a list of pixels.
std::vector<uint16_t> screenPixels() {
    std::vector<uint16_t> pixels;
    SDL_LockSurface(Screen);
    for (int y = 0; y < Screen->h; ++y) {
        // The pitch is in bytes and may be larger than the visible row, so the row address is
        // computed on a byte pointer.
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(Screen->pixels) + y * Screen->pitch);
        // Takes the visible pixels only and leaves out any padding, whose content could make two
        // equal screens differ.
        pixels.insert(pixels.end(), row, row + Screen->w);
    }
    SDL_UnlockSurface(Screen);
    return pixels;
}

TEST(BitmapFont, ALineShowsThePixelsOfEachGlyphBlittedOnItsOwn) {
    SimulatedDevices machine;
    auto* scene = new TestScene;
    // A sheet of two looks whose every pixel differs, a few of them the key colour.
    SDL_Surface* drawn = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 112, 24, 0xff0000, 0xff00, 0xff, 0);
    for (int y = 0; y < 112; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Punches a hole into one pixel of five, in a slanted pattern: (0, 0) gives 0 and (1,
            // 1) gives 10, both multiples of 5.
            const bool hole = (x * 7 + y * 3) % 5 == 0;
            SDL_Rect dot{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            SDL_FillRect(drawn, &dot, hole ? 0 : SDL_MapRGB(drawn->format, x * 5 % 256, y * 9 % 256, (x + y) % 256));
        }
    }
    auto* sheet = new KivSurface;
    // The sheet gets the format of the screen, so both ways of drawing copy the same 16-bit
    // values.
    sheet->surface = SDL_ConvertSurface(drawn, Screen->format, SDL_SWSURFACE);
    SDL_FreeSurface(drawn);
    // Black becomes transparent, so the holes have to let the screen show through in both ways of
    // drawing.
    sheet->setColorKey(0, 0, 0);
    BitmapFont font;
    font.setSheet(sheet);
    font.cutGlyphFrames(true, 0, 0, 320, 56, 8, 8);
    // The second cut makes the lower block frame 1 of each glyph, which the cases pick with look
    // 1.
    font.cutGlyphFrames(false, 0, 56, 320, 56, 8, 8);
    struct Case {
        std::string text;
        int x, align, look;
    };
    // Within the screen, across both edges, and centred wider than the screen.
    for (const Case& c : {Case{"Hello, World!", 40, AlignLeft, 0}, Case{"Hello, World!", 40, AlignLeft, 1},
                          Case{"edges", -13, AlignLeft, 1}, Case{"right edge", 300, AlignLeft, 0},
                          Case{std::string(60, 'M') + "~", 160, AlignCentre, 1}, Case{"\x01\xff", 80, AlignRight, 0}}) {
        SCOPED_TRACE(c.text);
        std::vector<SceneObject*> out;
        font.drawText(c.text, c.x, 100, c.align, static_cast<uint16_t>(c.look), &out, 1);
        ASSERT_EQ(out.size(), 1u);
        scene->render();
        const std::vector<uint16_t> line = screenPixels();
        scene->removeObject(out[0]);
        // Renders the scene without the line, so the single glyphs below are blitted onto the same
        // starting screen that the line had.
        scene->render();
        // The same text as the glyphs would be blitted one by one.
        int total = 0;
        // The unsigned type matters for bytes above 127: \xff has to index glyph 255 and not a
        // negative position.
        for (unsigned char ch : c.text) total += font.glyphs[ch].width;
        // The centred case has 61 glyphs, 488 pixels in all, so it starts at 160 - 244 = -84 and
        // runs past both edges. The right-aligned one starts at 80 - 16 = 64.
        int x = c.x - (c.align == AlignCentre ? total / 2 : c.align == AlignRight ? total : 0);
        for (unsigned char ch : c.text) {
            const Frame& cell = font.glyphs[ch].frames[static_cast<size_t>(c.look)];
            SDL_Rect source{static_cast<Sint16>(cell.x), static_cast<Sint16>(cell.y), 8, 8};
            // The blit writes the clipped rectangle back into this variable, so each glyph gets a
            // fresh one and the position is kept in x.
            SDL_Rect at{static_cast<Sint16>(x), 100, 0, 0};
            SDL_BlitSurface(sheet->surface, &source, Screen, &at);
            x += 8;
        }
        EXPECT_EQ(line, screenPixels());
    }
    scene->end();
}

TEST(KivSurface, ALoadedBitmapHasThePixelsOfSdlsOwnConversion) {
    ScratchFolder folder;
    // Every value of each channel, against every value of the others in turn.
    SDL_Surface* drawn = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 96, 24, 0xff0000, 0xff00, 0xff, 0);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 256; ++x) {
            SDL_Rect dot{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            // Steps through 7, 15 and so on up to 255, so 32 rows cover 32 levels of the other
            // channels.
            const int other = (y % 32) * 8 + 7;
            // Rows 0 to 31 vary red along x, rows 32 to 63 green and rows 64 to 95 blue. Row 33,
            // for example, runs through all values of green with red at 15 and blue at 240.
            const int channel = y / 32;
            SDL_FillRect(drawn, &dot, SDL_MapRGB(drawn->format, channel == 0 ? x : other, channel == 1 ? x : other,
                                                 channel == 2 ? x : 255 - other));
        }
    }
    SDL_SaveBMP(drawn, "all.bmp");
    SDL_FreeSurface(drawn);
    KivSurface loaded;
    ASSERT_TRUE(loaded.load("all.bmp"));
    SDL_Surface* read = SDL_LoadBMP("all.bmp");
    SDL_Surface* expected = SDL_ConvertSurface(read, Screen->format, SDL_SWSURFACE);
    // The comparison below counts in bytes of the expected format, so a different pixel size has
    // to stop the test here.
    ASSERT_EQ(loaded.surface->format->BytesPerPixel, expected->format->BytesPerPixel);
    for (int y = 0; y < expected->h; ++y) {
        // Each surface steps by its own pitch and only the visible width is compared, because
        // padding at the end of a row may differ.
        ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(loaded.surface->pixels) + y * loaded.surface->pitch,
                              static_cast<uint8_t*>(expected->pixels) + y * expected->pitch,
                              static_cast<size_t>(expected->w) * expected->format->BytesPerPixel),
                  0)
            << "row " << y;
    }
    SDL_FreeSurface(expected);
    SDL_FreeSurface(read);
}

TEST(BitmapFont, WithoutASheetNothingIsCut) {
    SimulatedDevices machine;
    BitmapFont font;
    // The one entry is a marker. A successful call would clear the list, so a size of 1 at the end
    // shows that the refused call left it untouched.
    std::vector<SceneObject*> out = {nullptr};
    EXPECT_FALSE(font.setGlyphFrame(1, true, 0, 0, 8, 8));
    EXPECT_FALSE(font.cutGlyphFrames(true, 0, 0, 320, 56, 8, 8));
    EXPECT_FALSE(font.drawText("a", 0, 0, 1, 0, &out, 0));
    EXPECT_EQ(out.size(), 1u);
}

}  // namespace

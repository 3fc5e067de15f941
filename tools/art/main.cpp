// steplane-art FONT.psf OUTDIR: draws every bitmap of the game into OUTDIR
// (the game's res/ folder). The playfield art is drawn for the handheld
// held a quarter turn clockwise: arrows travel toward the screen's left
// edge, which is "up" for the player.
#include "common/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const Rgb Green{0, 255, 0};  // transparent in game sprites
const Rgb Black{0, 0, 0};    // transparent in the font
const Rgb Red{255, 0, 0};    // transparent in the difficulty strip
const Rgb Ink{16, 16, 32};
const Rgb White{250, 250, 250};

// Arrow colours by the beat phase of the frame (a beat is four frames), so
// that quarter, eighth and sixteenth notes differ at the same moment.
const Rgb PhaseColours[4] = {{235, 50, 50}, {60, 110, 245}, {245, 205, 40}, {200, 70, 215}};
// The difficulties' colours, BASIC to SMANIAC, then Beginner's and the Edits'.
const Rgb DifficultyColours[6] = {{250, 210, 60}, {250, 135, 40}, {235, 60, 140},
                                  {160, 100, 250}, {90, 210, 250}, {120, 230, 120}};

const Rgb HoldIdle{40, 170, 150};
const Rgb HoldHeldColour{140, 250, 225};
const Rgb HoldBrokenColour{105, 105, 115};

// Rolls are drummed, not held: a warm striped bar, plainly not a hold's.
const Rgb RollIdle{235, 150, 40};
const Rgb RollHeldColour{255, 220, 120};
const Rgb RollBrokenColour{110, 100, 95};
const Rgb MineBody{45, 40, 55};
const Rgb MineGlow{255, 70, 60};

std::vector<double> scaled(const std::vector<double>& points, double factor, double cx, double cy,
                           double ox, double oy) {
    std::vector<double> out;
    for (size_t i = 0; i < points.size(); i += 2) {
        out.push_back(ox + cx + (points[i] - cx) * factor);
        out.push_back(oy + cy + (points[i + 1] - cy) * factor);
    }
    return out;
}

// A block arrow pointing toward the bottom of the cell.
const std::vector<double> ArrowShape = {32, 61, 3, 31, 19, 31, 19, 3, 45, 3, 45, 31, 61, 31};

void arrow(Canvas& canvas, int ox, int oy, Rgb fill, Rgb outline, bool hollow) {
    canvas.polygon(scaled(ArrowShape, 1.0, 32, 32, ox, oy), outline);
    canvas.polygon(scaled(ArrowShape, 0.84, 32, 32, ox, oy), hollow ? Green : fill);
    if (!hollow) canvas.polygon(scaled(ArrowShape, 0.45, 32, 28, ox, oy), mix(fill, White, 0.45));
}

// The left sheet: 16 frames row by row; four frames a beat, brightest on the beat.
Canvas leftSheet() {
    Canvas sheet(256, 256, Green);
    for (int k = 0; k < 16; ++k) {
        const Rgb base = PhaseColours[k / 4];
        const Rgb fill = mix(base, White, 0.45 - 0.15 * (k % 4));
        arrow(sheet, 64 * (k % 4), 64 * (k / 4), fill, Ink, false);
    }
    return sheet;
}

// Pad row r stands in the lane at y = 64r - 8: right, up, down, left lanes.
Canvas padSheet() {
    Canvas sheet(256, 256, Green);
    const int turns[4] = {2, 1, 3, 0};  // quarter turns of the left arrow for each row
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            Canvas cell(64, 64, Green);
            const Rgb rim = k % 2 ? Rgb{245, 245, 255} : Rgb{150, 150, 170};
            arrow(cell, 0, 0, rim, rim, true);
            sheet.paste(cell.turned(turns[row]), 64 * k, 64 * row);
        }
    }
    return sheet;
}

Rgb holdColour(int state) {
    return state == 1 ? HoldHeldColour : state == 3 ? HoldBrokenColour : HoldIdle;
}

// A stretch of hold bar across the cell's width, striped so it reads as moving.
void holdBar(Canvas& canvas, int ox, int oy, int width, Rgb colour) {
    canvas.rect(ox, oy + 14, width, 36, Ink);
    canvas.rect(ox, oy + 17, width, 30, colour);
    for (int x = 0; x < width; x += 16) canvas.rect(ox + x, oy + 20, 6, 24, mix(colour, White, 0.3));
}

// Body cells: column = direction, row = state counted from the bottom.
Canvas holdBodySheet() {
    Canvas sheet(512, 256, Green);
    for (int q = 0; q < 4; ++q) {
        for (int state = 0; state < 4; ++state) holdBar(sheet, 128 * q, 192 - 64 * state, 128, holdColour(state));
    }
    return sheet;
}

// End cells: the bar ends in a rounded cap at the hold's end.
Canvas holdEndSheet() {
    Canvas sheet(256, 256, Green);
    for (int q = 0; q < 4; ++q) {
        for (int state = 0; state < 4; ++state) {
            Canvas cell(64, 64, Green);  // drawn apart, so the cap stays inside its cell
            cell.disc(8, 32, 18, Ink);
            cell.disc(8, 32, 15, holdColour(state));
            holdBar(cell, 0, 0, 8, holdColour(state));
            sheet.paste(cell, 64 * q, 192 - 64 * state);
        }
    }
    return sheet;
}

Rgb rollColour(int state) {
    return state == 1 ? RollHeldColour : state == 3 ? RollBrokenColour : RollIdle;
}

// A stretch of roll bar: diagonal bands across it, so it reads as a roll
// even standing still.
void rollBar(Canvas& canvas, int ox, int oy, int width, Rgb colour) {
    canvas.rect(ox, oy + 14, width, 36, Ink);
    canvas.rect(ox, oy + 17, width, 30, colour);
    const Rgb band = mix(colour, Ink, 0.45);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < width; ++x) {
            if (((x + y) / 5) % 3 == 0) canvas.set(ox + x, oy + 17 + y, band);
        }
    }
}

// Roll body cells, laid out as the hold's: column = direction, row = state from the bottom.
Canvas rollBodySheet() {
    Canvas sheet(512, 256, Green);
    for (int q = 0; q < 4; ++q) {
        for (int state = 0; state < 4; ++state) rollBar(sheet, 128 * q, 192 - 64 * state, 128, rollColour(state));
    }
    return sheet;
}

// Roll end cells: a square cap, where a hold's is round.
Canvas rollEndSheet() {
    Canvas sheet(256, 256, Green);
    for (int q = 0; q < 4; ++q) {
        for (int state = 0; state < 4; ++state) {
            Canvas cell(64, 64, Green);
            cell.rect(0, 12, 24, 40, Ink);
            cell.rect(0, 15, 21, 34, rollColour(state));
            rollBar(cell, 0, 0, 8, rollColour(state));
            sheet.paste(cell, 64 * q, 192 - 64 * state);
        }
    }
    return sheet;
}

// A mine: a dark ball with spikes and a glowing core that pulses over the
// beat's four frames; 16 frames row by row, as an arrow sheet, the same in
// every lane.
Canvas mineSheet() {
    Canvas sheet(256, 256, Green);
    for (int k = 0; k < 16; ++k) {
        const int ox = 64 * (k % 4), oy = 64 * (k / 4);
        const double turn = k * 3.14159265 / 32;
        for (int spike = 0; spike < 8; ++spike) {
            const double a = turn + spike * 3.14159265 / 4;
            const double cx = 32 + 24 * std::cos(a), cy = 32 + 24 * std::sin(a);
            sheet.disc(ox + cx, oy + cy, 5, Ink);
        }
        sheet.disc(ox + 32, oy + 32, 22, Ink);
        sheet.disc(ox + 32, oy + 32, 19, MineBody);
        const double pulse = 0.35 + 0.65 * (3 - k % 4) / 3.0;
        sheet.disc(ox + 32, oy + 32, 6 + 5 * pulse, mix(MineBody, MineGlow, pulse));
        sheet.disc(ox + 27, oy + 26, 3, mix(MineBody, White, 0.5));
    }
    return sheet;
}

// The flash of a mine going off over its pad: four frames, fading.
Canvas mineFlashSheet() {
    Canvas sheet(256, 64, Green);
    for (int k = 0; k < 4; ++k) {
        const double fade = k / 3.0;
        const Rgb outer = mix({255, 120, 40}, {120, 30, 20}, fade);
        const Rgb inner = mix({255, 250, 200}, {255, 120, 40}, fade);
        sheet.disc(64 * k + 32, 32, 30 - 3 * k, outer);
        sheet.disc(64 * k + 32, 32, 18 - 3 * k, inner);
    }
    return sheet;
}

// Head cells: the direction's arrow in hold colours, rows from the top.
Canvas holdHeadSheet() {
    Canvas sheet(256, 256, Green);
    const int turns[4] = {0, 3, 1, 2};  // left, down, up, right
    for (int q = 0; q < 4; ++q) {
        for (int state = 0; state < 4; ++state) {
            Canvas cell(64, 64, Green);
            arrow(cell, 0, 0, holdColour(state), Ink, false);
            Canvas turned = cell.turned(turns[q]);
            Canvas withTail(64, 64, Green);
            holdBar(withTail, 32, 0, 32, holdColour(state));
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    if (!(turned.at(x, y) == Green)) withTail.set(x, y, turned.at(x, y));
                }
            }
            sheet.paste(withTail, 64 * q, 64 * state);
        }
    }
    return sheet;
}

// Text turned a quarter counter-clockwise (reading from the screen's bottom
// to its top), centred in the cell, with an outline.
void sidewaysWord(Canvas& canvas, const GlyphSet& font, const std::string& word, int ox, int cellWidth,
                  int cellHeight, Rgb colour) {
    const int step = 11;  // pixels per character along the reading direction
    const int thickness = 2;
    Canvas strip(static_cast<int>(word.size()) * step + 2, 8 * thickness + 2, Green);
    for (size_t i = 0; i < word.size(); ++i) {
        for (int gy = 0; gy < 8; ++gy) {
            for (int gx = 0; gx < 8; ++gx) {
                if (!font.pixel(static_cast<unsigned char>(word[i]), gx, gy)) continue;
                const int x0 = 1 + static_cast<int>(i) * step + gx * step / 8;
                const int x1 = 1 + static_cast<int>(i) * step + (gx + 1) * step / 8;
                strip.rect(x0, 1 + gy * thickness, std::max(1, x1 - x0), thickness, colour);
            }
        }
    }
    Canvas outlined = strip;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            if (!(strip.at(x, y) == Green)) continue;
            for (int d = 0; d < 4; ++d) {
                const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                if (nx >= 0 && ny >= 0 && nx < strip.width() && ny < strip.height() && !(strip.at(nx, ny) == Green)) {
                    outlined.set(x, y, Ink);
                }
            }
        }
    }
    const Canvas turned = outlined.turned(3);
    canvas.paste(turned, ox + (cellWidth - turned.width()) / 2, (cellHeight - turned.height()) / 2);
}

Canvas judgementSheet(const GlyphSet& font) {
    const int cellHeight = 104;
    Canvas sheet(182, cellHeight, Green);
    const char* words[7] = {"Marvelous", "Perfect", "Great", "Good", "Boo", "Missed", "Mine"};
    const Rgb colours[7] = {{250, 250, 250}, {250, 225, 60}, {80, 230, 120}, {80, 170, 250},
                            {200, 110, 240}, {240, 70, 70},  {255, 120, 40}};
    for (int k = 0; k < 7; ++k) sidewaysWord(sheet, font, words[k], 26 * k, 26, cellHeight, colours[k]);
    return sheet;
}

Canvas fontSheet(const GlyphSet& font) {
    Canvas sheet(320, 112, Black);
    const Rgb highlightBack{30, 50, 150};
    for (int i = 0; i < 256; ++i) {
        const int x = 8 * (i % 40), y = 8 * (i / 40);
        if (i < 32 || i == 127) continue;  // control characters stay blank
        sheet.glyph(font, i, x, y, 1, 1, White);
        sheet.rect(x, 56 + y, 8, 8, highlightBack);
        sheet.glyph(font, i, x, 56 + y, 1, 1, {255, 230, 90});
    }
    return sheet;
}

// Frames of 24 rows: none, BASIC to SMANIAC, BEGINNER (an Edit's name is
// its description, which the song select writes in the font).
Canvas difficultySheet(const GlyphSet& font) {
    Canvas sheet(122, 144, Red);
    const char* names[5] = {"BASIC", "ANOTHER", "MANIAC", "SMANIAC", "BEGINNER"};
    for (int d = 0; d < 5; ++d) {
        const std::string name = names[d];
        // Eight letters fit the strip only 14 pixels apart: the glyphs' blank column goes.
        const int step = name.size() > 7 ? 14 : 16;
        const int width = static_cast<int>(name.size()) * step;
        const int x = (122 - width) / 2, y = 24 * (d + 1) + 4;
        const auto draw = [&](int at, int dy, Rgb colour) {
            for (size_t i = 0; i < name.size(); ++i) {
                sheet.glyph(font, static_cast<unsigned char>(name[i]), at + step * static_cast<int>(i), y + dy, 2, 2,
                            colour);
            }
        };
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) draw(x + dx, dy, Ink);
        }
        draw(x, 0, DifficultyColours[d]);
    }
    return sheet;
}

void foot(Canvas& canvas, int ox, Rgb colour) {
    canvas.disc(ox + 5, 5.5, 4.2, colour);   // the ball of the foot
    canvas.disc(ox + 5, 13, 3.2, colour);    // the heel
    canvas.rect(ox + 3, 6, 4, 7, colour);
}

// A lit and an unlit foot of each: none, BASIC to SMANIAC, Beginner, Edit.
Canvas feetSheet() {
    Canvas sheet(140, 17, {8, 8, 20});
    for (int k = 0; k < 14; ++k) {
        const int d = k / 2;
        const Rgb colour = d == 0 ? Rgb{60, 60, 70} : k % 2 == 0 ? DifficultyColours[d - 1] : Rgb{55, 55, 70};
        foot(sheet, 10 * k, colour);
    }
    return sheet;
}

Canvas menuSongBackground(const GlyphSet& font) {
    Canvas picture(320, 240);
    for (int y = 0; y < 240; ++y) picture.rect(0, y, 320, 1, mix({10, 12, 40}, {50, 15, 70}, y / 240.0));
    for (int x = -240; x < 320; x += 24) {
        for (int y = 0; y < 240; ++y) picture.set(x + y, y, {40, 30, 80});
    }
    picture.rect(0, 0, 320, 20, {5, 5, 25});
    picture.text(font, "SELECT A SONG", 160 - 52, 6, 1, 1, {200, 200, 255});
    // The highlighted row's bar, as wide as a row of the list (34 glyphs and a margin).
    picture.rect(20, 78, 280, 12, {70, 60, 140});
    picture.rect(0, 211, 320, 29, {5, 5, 25});
    return picture;
}

// The mix select: the heading band, and a band at the foot for the hint.
Canvas menuMixBackground(const GlyphSet& font) {
    Canvas picture(320, 240);
    for (int y = 0; y < 240; ++y) picture.rect(0, y, 320, 1, mix({10, 30, 40}, {20, 15, 60}, y / 240.0));
    for (int x = 0; x < 560; x += 24) {
        for (int y = 0; y < 240; ++y) picture.set(x - y, y, {30, 50, 80});
    }
    picture.rect(0, 0, 320, 20, {5, 5, 25});
    picture.text(font, "SELECT A MIX", 160 - 48, 6, 1, 1, {200, 230, 255});
    picture.rect(0, 226, 320, 14, {5, 5, 25});
    return picture;
}

Canvas loadingPicture(const GlyphSet& font) {
    Canvas picture(320, 240, {8, 8, 24});
    for (int x = -240; x < 320; x += 32) {
        for (int y = 0; y < 240; ++y) picture.rect(x + y, y, 8, 1, {25, 20, 55});
    }
    const std::string word = "LOADING";
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) picture.text(font, word, 160 - 7 * 12 + dx, 100 + dy, 3, 3, Ink);
    }
    picture.text(font, word, 160 - 7 * 12, 100, 3, 3, {250, 210, 60});
    picture.text(font, "get ready", 160 - 36, 140, 1, 1, {200, 200, 230});
    return picture;
}

// The bar's frame: everything inside it lets the fill show through.
Canvas barFrame() {
    Canvas bar(24, 240, Green);
    bar.rect(0, 0, 24, 240, {180, 180, 200});
    bar.rect(3, 3, 18, 234, Green);
    for (int y = 24; y < 240; y += 24) bar.rect(3, y, 4, 1, {180, 180, 200});
    return bar;
}

// The scrolling life texture: a warm gradient with diagonal stripes.
Canvas barLife() {
    Canvas life(24, 240);
    for (int y = 0; y < 240; ++y) {
        const Rgb base = mix({250, 220, 60}, {240, 70, 40}, y / 240.0);
        for (int x = 0; x < 24; ++x) life.set(x, y, ((x + y) / 6) % 2 ? base : mix(base, White, 0.35));
    }
    return life;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: steplane-art FONT.psf OUTDIR\n");
        return 2;
    }
    GlyphSet font;
    if (!font.loadPsf(argv[1])) {
        fprintf(stderr, "steplane-art: %s is not an 8x8 PSF font\n", argv[1]);
        return 1;
    }
    const std::string out = std::string(argv[2]) + "/";
    const Canvas left = leftSheet();
    const struct {
        const char* name;
        Canvas picture;
    } pictures[] = {
        {"left.bmp", left},
        {"right.bmp", left.turned(2)},
        {"down.bmp", left.turned(3)},
        {"up.bmp", left.turned(1)},
        {"pad.bmp", padSheet()},
        {"hold2.bmp", holdBodySheet()},
        {"holdend2.bmp", holdEndSheet()},
        {"holdstart2.bmp", holdHeadSheet()},
        {"roll2.bmp", rollBodySheet()},
        {"rollend2.bmp", rollEndSheet()},
        {"mine.bmp", mineSheet()},
        {"mineflash.bmp", mineFlashSheet()},
        {"judgenote.bmp", judgementSheet(font)},
        {"l1.bmp", fontSheet(font)},
        {"difficulty.bmp", difficultySheet(font)},
        {"feet.bmp", feetSheet()},
        {"menusong.bmp", menuSongBackground(font)},
        {"menumix.bmp", menuMixBackground(font)},
        {"loading.bmp", loadingPicture(font)},
        {"bar.bmp", barFrame()},
        {"barlife.bmp", barLife()},
    };
    for (const auto& picture : pictures) {
        if (!picture.picture.saveBmp(out + picture.name)) {
            fprintf(stderr, "steplane-art: cannot write %s%s\n", out.c_str(), picture.name);
            return 1;
        }
    }
    return 0;
}

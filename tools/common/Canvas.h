// A small RGB raster for our asset makers: shapes, glyphs, quarter turns
// and 24-bit BMP output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// 8 x 8 glyphs, one byte a row, leftmost pixel in the high bit.
struct GlyphSet {
    std::vector<uint8_t> rows;  // 256 glyphs of 8 rows
    bool loadPsf(const std::string& path);
    bool pixel(int glyph, int x, int y) const { return (rows[glyph * 8 + y] >> (7 - x)) & 1; }
};

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = {});
    int width() const { return w; }
    int height() const { return h; }
    Rgb at(int x, int y) const { return pixels[y * w + x]; }
    void set(int x, int y, Rgb c);
    void rect(int x, int y, int width, int height, Rgb c);
    void disc(double cx, double cy, double radius, Rgb c);
    // Fills the polygon (even-odd rule) given as x, y pairs.
    void polygon(const std::vector<double>& points, Rgb c);
    // Draws glyph g with its top-left at (x, y), sx by sy pixels per dot.
    void glyph(const GlyphSet& font, int g, int x, int y, int sx, int sy, Rgb c);
    // A text of glyphs, scaled; returns the width drawn.
    int text(const GlyphSet& font, const std::string& s, int x, int y, int sx, int sy, Rgb c);
    // Copies other to (x, y).
    void paste(const Canvas& other, int x, int y);
    // Quarter turns: clockwise (1), half (2), counter-clockwise (3).
    Canvas turned(int quarters) const;
    bool saveBmp(const std::string& path) const;

private:
    int w, h;
    std::vector<Rgb> pixels;
};

Rgb mix(Rgb a, Rgb b, double t);

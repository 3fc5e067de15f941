/*
 * A small software canvas: it draws shapes and bitmap text into an array of pixels, and can turn,
 * combine and save the result. The drawing methods end in set, which drops pixels outside the
 * canvas, so shapes may hang over an edge without checks of their own. Text goes from text to
 * glyph to rect, one block for each lit pixel of the font.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Takes a PSF version 1 font with glyphs 8 rows high and keeps the first 256, a byte to a row. On
// a bad header or a short file it returns false, but the glyphs held before are already gone.
bool GlyphSet::loadPsf(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char header[4];
    bool ok = fread(header, 1, 4, file) == 4 && header[0] == 0x36 && header[1] == 0x04 && header[3] == 8;
    rows.assign(256 * 8, 0);
    ok = ok && fread(rows.data(), 1, rows.size(), file) == rows.size();
    fclose(file);
    return ok;
}

Canvas::Canvas(int width, int height, Rgb fill) : w(width), h(height), pixels(width * height, fill) {}

void Canvas::set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < w && y < h) pixels[y * w + x] = c;
}

void Canvas::rect(int x, int y, int width, int height, Rgb c) {
    for (int j = y; j < y + height; ++j) {
        for (int i = x; i < x + width; ++i) set(i, j, c);
    }
}

void Canvas::disc(double cx, double cy, double radius, Rgb c) {
    for (int j = static_cast<int>(cy - radius) - 1; j <= cy + radius + 1; ++j) {
        for (int i = static_cast<int>(cx - radius) - 1; i <= cx + radius + 1; ++i) {
            // Measured from the pixel's centre, hence the 0.5.
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            if (dx * dx + dy * dy <= radius * radius) set(i, j, c);
        }
    }
}

// p holds x and y in turn, and the last point joins the first. Each row is filled between pairs of
// crossings, so overlapping parts cancel out.
void Canvas::polygon(const std::vector<double>& p, Rgb c) {
    const size_t n = p.size() / 2;
    for (int j = 0; j < h; ++j) {
        const double y = j + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < n; ++i) {
            const double x0 = p[2 * i], y0 = p[2 * i + 1];
            const double x1 = p[2 * ((i + 1) % n)], y1 = p[2 * ((i + 1) % n) + 1];
            // One end of an edge counts and the other does not, so a corner shared by two edges is
            // not crossed twice. Level edges never pass, which keeps y1 - y0 from being 0.
            if ((y0 <= y && y1 > y) || (y1 <= y && y0 > y)) xs.push_back(x0 + (y - y0) / (y1 - y0) * (x1 - x0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Fills pixels whose centre lies in the span: 2.3 to 5.5 covers pixels 2 to 5.
            for (int i = static_cast<int>(std::ceil(xs[k] - 0.5)); i + 0.5 <= xs[k + 1]; ++i) set(i, j, c);
        }
    }
}

void Canvas::glyph(const GlyphSet& font, int g, int x, int y, int sx, int sy, Rgb c) {
    for (int gy = 0; gy < 8; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
            if (font.pixel(g, gx, gy)) rect(x + gx * sx, y + gy * sy, sx, sy, c);
        }
    }
}

int Canvas::text(const GlyphSet& font, const std::string& s, int x, int y, int sx, int sy, Rgb c) {
    // The cast keeps bytes above 127 from becoming negative glyph numbers.
    for (size_t i = 0; i < s.size(); ++i) glyph(font, static_cast<unsigned char>(s[i]), x + static_cast<int>(i) * 8 * sx, y, sx, sy, c);
    return static_cast<int>(s.size()) * 8 * sx;
}

void Canvas::paste(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.h; ++j) {
        for (int i = 0; i < other.w; ++i) set(x + i, y + j, other.at(i, j));
    }
}

Canvas Canvas::turned(int quarters) const {
    // Brings any count into 0 to 3, negative ones too: -1 becomes 3.
    quarters = ((quarters % 4) + 4) % 4;
    if (quarters == 0) return *this;
    Canvas out(quarters == 2 ? w : h, quarters == 2 ? h : w);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const Rgb c = at(i, j);
            if (quarters == 1) out.set(h - 1 - j, i, c);          // clockwise
            if (quarters == 2) out.set(w - 1 - i, h - 1 - j, c);  // half turn
            if (quarters == 3) out.set(j, w - 1 - i, c);          // counter-clockwise
        }
    }
    return out;
}

bool Canvas::saveBmp(const std::string& path) const {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15, stored as 16.
    const int rowBytes = (w * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * h);
    auto put16 = [&](uint16_t v) { fputc(v & 0xff, file); fputc(v >> 8, file); };
    auto put32 = [&](uint32_t v) { put16(v & 0xffff); put16(v >> 16); };
    fputc('B', file);
    fputc('M', file);
    put32(54 + dataSize);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<uint32_t>(w));
    put32(static_cast<uint32_t>(h));
    put16(1);
    put16(24);
    put32(0);
    put32(dataSize);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    std::vector<uint8_t> row(rowBytes, 0);
    // Rows go bottom first, as a positive height in the header means.
    for (int j = h - 1; j >= 0; --j) {
        for (int i = 0; i < w; ++i) {
            const Rgb c = at(i, j);
            row[i * 3] = c.b;
            row[i * 3 + 1] = c.g;
            row[i * 3 + 2] = c.r;
        }
        fwrite(row.data(), 1, row.size(), file);
    }
    return fclose(file) == 0;
}

Rgb mix(Rgb a, Rgb b, double t) {
    auto channel = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0)));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

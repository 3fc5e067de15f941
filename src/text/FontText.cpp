#include "FontText.h"

#include <cstdint>

namespace {

// The code point of the well-formed sequence at the front of text and its
// length; length 0 when the front is not well-formed.
uint32_t decode(std::string_view text, size_t& length) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative. The lead byte is read at once, so text must not be empty.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    length = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    size_t size;
    uint32_t point;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    // 0xC0 and 0xC1 are left out because they could only spell points below 0x80 in two bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        point = lead & 0x0F;
        // The narrowed second byte rejects overlong forms after 0xE0 and 0xF0, surrogates after
        // 0xED and points above 0x10FFFF after 0xF4.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        point = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off at the end of text is refused before its
    // missing bytes are read.
    if (text.size() < size || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 1; i < size; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
        // Six bits per byte: E2 80 A6 gives 0x2, 0x80, then 0x2026.
        point = point << 6 | (byte(i) & 0x3F);
    }
    length = size;
    return point;
}

// The ASCII stand-in for a character the font lacks.
const char* standIn(uint32_t point) {
    switch (point) {
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return "\"";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return "-";
    case 0x2026: return "...";
    case 0x2022: case 0x2027: case 0x30FB: return "*";
    case 0x2039: return "<";
    case 0x203A: return ">";
    case 0x2122: return "TM";
    case 0x3000: return " ";
    case 0xFF5E: case 0x301C: return "~";
    default: return "?";
    }
}

}  // namespace

std::string fontText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        size_t length;
        const uint32_t point = decode(utf8, length);
        if (length == 0) {
            out += '?';
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(length);
        if (point < 0x100) {
            out += static_cast<char>(point);
        } else {
            out += standIn(point);
        }
    }
    return out;
}

size_t fontLength(std::string_view utf8) { return fontText(utf8).size(); }

std::string withoutTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string fittedRow(const std::string& utf8, size_t characters) {
    const std::string text = fontText(utf8);
    if (withoutTrailingSpaces(text).size() <= characters) return text;
    // Three places go to the dots: at 40 characters, 37 of the text remain.
    return text.substr(0, characters - 3) + "...";
}

std::vector<std::string> wrappedRows(const std::string& line, size_t characters) {
    std::vector<std::string> rows;
    // With a width of zero the loop below could cut nothing and never end.
    if (characters == 0) return rows;
    std::string rest = line;
    while (rest.size() > characters) {
        // The last space that leaves the row at most full; none: cut the word.
        const size_t space = rest.rfind(' ', characters);
        // A space at index 0 would give an empty row, so the word is cut instead. With 5
        // characters, "hello world" breaks at index 5 into "hello" and "world".
        size_t end = space == std::string::npos || space == 0 ? characters : space;
        std::string row = rest.substr(0, end);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(row);
        while (end < rest.size() && rest[end] == ' ') ++end;
        rest.erase(0, end);
    }
    rows.push_back(rest);
    return rows;
}

bool fontDraws(std::string_view utf8) {
    while (!utf8.empty()) {
        size_t length;
        const uint32_t point = decode(utf8, length);
        if (length == 0) return false;
        utf8.remove_prefix(length);
        // A real question mark is below 0x100 and never gets here, so "?" can only mean the
        // default case.
        if (point >= 0x100 && std::string_view(standIn(point)) == "?") return false;
    }
    return true;
}

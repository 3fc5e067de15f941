/*
 * Turns numbers and raw bytes into JSON text for the tools' output.
 */
#include "Json.h"

#include <cmath>
#include <cstdio>

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[40];
    // Seventeen significant digits read back as the same double, so 0.1 prints as
    // 0.10000000000000001.
    snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string jsonQuoted(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so bytes from 0x80 up reach the escape branch.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x80) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

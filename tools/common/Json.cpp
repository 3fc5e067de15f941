/*
 * Turns numbers and text into JSON tokens, substituting what JSON cannot hold instead of failing.
 */
#include "Json.h"

#include "stepfiles/Utf8Text.h"

#include <cmath>
#include <cstdio>
#include <string_view>

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[40];
    // Seventeen significant digits bring back any double exactly; 0.1 comes out as
    // 0.10000000000000001.
    snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string jsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const size_t length = utf8SequenceLength(std::string_view(text).substr(at));
        // No valid sequence starts here: only this one byte is replaced, so reading resumes at the
        // very next one.
        if (length == 0) {
            out += "\\ufffd";
            ++at;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out.append(text, at, length);
        }
        at += length;
    }
    return out + "\"";
}

/*
 * Brings step file text into valid UTF-8 by one of two routes, both resting on utf8SequenceLength.
 * validUtf8 repairs byte by byte and keeps the good parts, while utf8OrLatin1 judges the text as a
 * whole: one ill-formed byte makes every byte a Latin-1 character.
 */
#include "Utf8Text.h"

#include "charts/SongInfo.h"

#include <utility>

namespace {

const char Replacement[] = "\xEF\xBF\xBD";

}  // namespace

std::string_view cutHeaderValue(std::string_view value, ReaderNotes& notes) {
    if (value.size() <= HeaderValueCap) return value;
    ++notes.cutHeaderValues;
    return value.substr(0, HeaderValueCap);
}

// text must not be empty: its first byte is read without a check.
size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length;
    // A lead of 0xE0 or 0xF0 raises low to shut out overlong forms; 0xED lowers high against
    // surrogates, 0xF4 against code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = utf8SequenceLength(text);
        if (length == 0) {
            out += Replacement;
            // Only one byte goes, since the next may begin a good sequence: E2 82 41 gives two
            // replacements, then "A".
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

namespace {

bool isWellFormed(std::string_view text) {
    for (std::string_view rest = text; !rest.empty();) {
        // ASCII, most of every title, needs no sequence read.
        const size_t length = static_cast<unsigned char>(rest[0]) < 0x80 ? 1 : utf8SequenceLength(rest);
        if (length == 0) return false;
        rest.remove_prefix(length);
    }
    return true;
}

std::string latin1(std::string_view text) {
    std::string out;
    out.reserve(2 * text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // The top two bits go into the lead byte and the low six into the second: 0xE9 becomes
            // C3 A9.
            out += static_cast<char>(0xC0 | byte >> 6);
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace

std::string utf8OrLatin1(std::string_view text) { return isWellFormed(text) ? std::string(text) : latin1(text); }

std::string utf8OrLatin1(std::string&& text) { return isWellFormed(text) ? std::move(text) : latin1(text); }

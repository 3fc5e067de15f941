/*
 * Gives charts their readable names. editDescription replaces unfit bytes first, then trims, then
 * cuts to length, so chartName can return a description prepared by it unchanged.
 */
#include "ChartId.h"

namespace {
// Indexed by the kind's value, so the order must match Difficulty; chartName checks isKnownKind
// before it looks here.
const char* const KindNames[] = {"BEGINNER", "BASIC", "ANOTHER", "MANIAC", "SMANIAC", "EDIT"};

bool continuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

bool isKnownKind(int kind) { return kind >= Beginner && kind <= Edit; }

std::string chartName(const ChartId& id) {
    if (!isKnownKind(id.kind)) return "?";
    if (id.kind == Edit && !id.description.empty()) return id.description;
    return KindNames[id.kind];
}

std::string editDescription(std::string_view text) {
    // Well-formed sequences are kept; any other byte becomes "?", as a
    // Latin-1 font could not draw it anyway.
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length =
            c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // Lead bytes C0 and C1 could only begin overlong forms of ASCII, so they are refused. The
        // size check keeps the loop below inside text.
        bool whole = length > 0 && i + length <= text.size() && (length != 2 || c >= 0xC2);
        for (size_t k = 1; whole && k < length; ++k) whole = continuationByte(static_cast<unsigned char>(text[i + k]));
        if (!whole) {
            out += '?';
            // Only one byte is skipped, so a good character right after a broken one is still
            // kept.
            ++i;
            continue;
        }
        if (length == 1 && (c < 0x20 || c == 0x7F)) {
            out += ' ';
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    if (out.size() <= MaxEditDescriptionBytes) return out;
    // out[cut] is the first byte left off. With a three-byte character at bytes 62 to 64, cut
    // steps back from 64 to 62 and the whole character goes.
    size_t cut = MaxEditDescriptionBytes;
    while (cut > 0 && continuationByte(static_cast<unsigned char>(out[cut]))) --cut;
    out.resize(cut);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

/*
 * Turns song orders into names and back and steps through them in a ring; parsing compares with
 * songOrderName's own results, so a name has one place to change.
 */
#include "SongOrder.h"

#include <cctype>

namespace {
// Must stay in the enum's order, since nextSongOrder uses an order's value as its place here:
// Rating is 3, and (3 + 1) % 4 gives 0, Title.
constexpr SongOrder Orders[] = {SongOrder::Title, SongOrder::Artist, SongOrder::Tempo, SongOrder::Rating};
constexpr int OrderCount = sizeof Orders / sizeof Orders[0];
}  // namespace

const char* songOrderName(SongOrder order) {
    switch (order) {
    case SongOrder::Artist: return "artist";
    case SongOrder::Tempo: return "tempo";
    case SongOrder::Rating: return "rating";
    case SongOrder::Title: break;
    }
    return "title";
}

bool parseSongOrder(const std::string& text, SongOrder& order) {
    // For " Tempo " begin stops at 1 and end at 6; a text of blanks leaves nothing and matches no
    // name.
    size_t begin = 0, end = text.size();
    while (begin < end && isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::string lowered;
    for (size_t i = begin; i < end; ++i) lowered += static_cast<char>(tolower(static_cast<unsigned char>(text[i])));
    for (SongOrder candidate : Orders) {
        if (lowered == songOrderName(candidate)) {
            order = candidate;
            return true;
        }
    }
    return false;
}

SongOrder nextSongOrder(SongOrder order) {
    return Orders[(static_cast<int>(order) + 1) % OrderCount];
}

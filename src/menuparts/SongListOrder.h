// How the song select reads and orders a mix: each song's title, subtitle
// and artist as the player reads them (the transliteration where the font
// cannot draw the original), and the list sorted without regard to case by
// the order the player chose.
#pragma once

#include "charts/SongInfo.h"
#include "library/SongOrder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The original when the font draws it, or when there is no
// transliteration; else the transliteration.
const std::string& readableText(const std::string& original, const std::string& translit);
const std::string& shownTitle(const SongInfo& song);
const std::string& shownSubtitle(const SongInfo& song);
const std::string& shownArtist(const SongInfo& song);

// The songs' positions in songs, in the list's order: by the shown title
// (then subtitle), by the shown artist, by the highest tempo or by
// ratingOf(position), ascending; songs alike in that by title, and then by
// folder, so that the order never depends on how the folder was listed.
std::vector<uint32_t> songListOrder(const std::vector<SongInfo>& songs, SongOrder order,
                                    const std::function<int(size_t)>& ratingOf);

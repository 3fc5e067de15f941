#include "Mp3Seek.h"

#include "Mp3Stream.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

bool findMp3Place(const std::string& path, double seconds, int leadFrames, Mp3Place& place) {
    if (!(seconds >= 0) || seconds > 24 * 3600) return false;
    std::unique_ptr<Mp3Stream> mp3 = Mp3Stream::open(path);
    if (!mp3) return false;
    const auto rate = static_cast<uint64_t>(mp3->rate());
    // Whole microseconds, as mad_timer_set takes the position.
    const double whole = std::floor(seconds);
    const uint64_t targetUs =
        static_cast<uint64_t>(whole) * 1000000 + static_cast<uint64_t>((seconds - whole) * 1000000);
    struct Frame {
        uint64_t offset;     // in the file
        uint64_t start;      // first sample
        unsigned drawsOn;    // bytes of sound data before it that it needs
        unsigned holds;      // bytes of sound data of its own
    };
    std::deque<Frame> lead;  // the frames just before the one at hand
    uint64_t start = 0;      // first sample of the frame at hand
    if (mp3->infoFrameSamples() > 0) {
        lead.push_back({mp3->infoFrameOffset(), 0, 0, 0});
        start = mp3->infoFrameSamples();
    }
    if (targetUs == 0 && !lead.empty()) {
        place.offset = lead.front().offset;  // the info frame itself
        place.leadSeconds = 0;
        return true;
    }
    while (true) {
        if (!mp3->nextFrame()) return false;
        if (start * 1000000 >= targetUs * rate) break;
        lead.push_back({mp3->frameOffset(), start, mp3->reservoirBytes(), mp3->soundDataBytes()});
        if (lead.size() > static_cast<size_t>(leadFrames)) lead.pop_front();
        start += mp3->frameSamples();
        mp3->passFrame();
    }
    if (lead.empty()) {
        place.offset = mp3->frameOffset();
        place.leadSeconds = 0;
        return true;
    }
    place.offset = lead.front().offset;
    // The decoder reading from the first of them drops every frame that
    // needs more earlier sound data than the frames read before it hold,
    // and SDL_mixer's seek counts only the frames it decodes.
    size_t first = 0;
    unsigned held = 0;
    while (first + 1 < lead.size() && lead[first].drawsOn > held) held += lead[first++].holds;
    const double leadSamples = static_cast<double>(start - lead[first].start) - mp3->frameSamples() / 2.0;
    place.leadSeconds = leadSamples / static_cast<double>(rate);
    return true;
}

#include "OggHeaders.h"

#include "mp3/Mp3Decoder.h"

#include <cstring>

namespace {

// Moves file to the next "OggS" from where it stands; false at the end.
bool nextPage(FILE* file) {
    static const char Pattern[] = "OggS";
    int matched = 0;
    for (int c; (c = getc(file)) != EOF;) {
        matched = c == Pattern[matched] ? matched + 1 : (c == 'O' ? 1 : 0);
        if (matched == 4) return fseek(file, -4, SEEK_CUR) == 0;
    }
    return false;
}

}  // namespace

bool oggCommentsTooLarge(FILE* file, OggLinks links) {
    // The link being read: its serial, which of its packets the next
    // segment belongs to (the comment header is the second), and the
    // comment's bytes so far.
    uint32_t serial = 0;
    bool inLink = false;
    int packet = 0;
    uint64_t commentBytes = 0;
    bool tooLarge = false;
    unsigned char head[27 + 255];
    bool firstLinkRead = false;
    while (!tooLarge && !firstLinkRead && fread(head, 1, 27, file) == 27) {
        if (std::memcmp(head, "OggS", 4) != 0) {
            // Bytes that are no page: on to the next page, as the decoder goes.
            if (fseek(file, -26, SEEK_CUR) != 0 || !nextPage(file)) break;
            continue;
        }
        const unsigned segments = head[26];
        if (fread(head + 27, 1, segments, file) != segments) break;
        const uint32_t pageSerial = static_cast<uint32_t>(head[14]) | static_cast<uint32_t>(head[15]) << 8 |
                                    static_cast<uint32_t>(head[16]) << 16 | static_cast<uint32_t>(head[17]) << 24;
        if (head[5] & 2) {  // a link begins
            serial = pageSerial;
            inLink = true;
            packet = 0;
            commentBytes = 0;
        }
        long body = 0;
        for (unsigned i = 0; i < segments; ++i) {
            const unsigned lace = head[27 + i];
            body += lace;
            if (!inLink || pageSerial != serial || packet > 1) continue;
            if (packet == 1) commentBytes += lace;
            if (commentBytes > MaxCommentHeaderBytes) tooLarge = true;
            if (lace < 255) ++packet;
        }
        // Past its comment header the first link has nothing more to tell.
        if (links == OggLinks::First && inLink && packet > 1) firstLinkRead = true;
        if (fseek(file, body, SEEK_CUR) != 0) break;
    }
    rewind(file);
    return tooLarge;
}

bool oggCommentsTooLarge(const std::string& path, OggLinks links) {
    if (isMp3Path(path)) return false;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool tooLarge = oggCommentsTooLarge(file, links);
    fclose(file);
    return tooLarge;
}

std::string commentsTooLargeLine(const std::string& path) {
    return "music comments over 1 MB, the song is not played:" + path;
}

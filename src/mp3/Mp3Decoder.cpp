#include "Mp3Decoder.h"

#include <cctype>

bool isMp3Path(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.size() - dot != 4) return false;
    // Packs made on other systems spell it ".MP3" as often as ".mp3".
    return tolower(static_cast<unsigned char>(path[dot + 1])) == 'm' &&
           tolower(static_cast<unsigned char>(path[dot + 2])) == 'p' && path[dot + 3] == '3';
}

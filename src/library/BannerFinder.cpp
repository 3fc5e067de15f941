/*
 * Picks one picture path from a song's folder in two passes: the name the caller gives is tried
 * first, and the folder is searched for a likely name when that yields nothing. Both passes check
 * with regularFile, so a folder called banner.png is not chosen. Where several names match, the
 * smallest is taken instead of the first met, since readdir promises no order. Nothing is kept
 * between calls.
 */
#include "BannerFinder.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

std::string lower(std::string text) {
    // tolower is undefined for negative values other than EOF, which the bytes of accented names
    // are where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool regularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a picture counts as a regular file.
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool pictureName(const std::string& lowered) {
    for (const char* extension : {".png", ".jpg", ".jpeg", ".bmp"}) {
        const std::string end = extension;
        // Strictly longer: a file named just ".png" is no picture.
        if (lowered.size() > end.size() && lowered.compare(lowered.size() - end.size(), end.size(), end) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> found;
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return found;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") found.push_back(name);
    }
    closedir(listing);
    return found;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The named file, or one whose last part differs from it only in case.
std::string namedFile(const std::string& folder, const std::string& named) {
    if (named.empty()) return "";
    const std::string exact = joined(folder, named);
    if (regularFile(exact)) return exact;
    // Split after joining, because named may hold folders itself: "Songs/A" and "img/Bn.PNG" give
    // the parent "Songs/A/img/" and the wanted name "bn.png". The parent keeps its slash, so names
    // can be appended directly.
    const size_t slash = exact.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : exact.substr(0, slash + 1);
    const std::string wanted = lower(exact.substr(slash == std::string::npos ? 0 : slash + 1));
    std::vector<std::string> matches;
    for (const std::string& name : names(parent)) {
        if (lower(name) == wanted && regularFile(parent + name)) matches.push_back(name);
    }
    if (matches.empty()) return "";
    return parent + *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string findBanner(const std::string& folder, const std::string& named) {
    const std::string file = namedFile(folder, named);
    if (!file.empty()) return file;
    struct Candidate {
        bool banner;
        std::string lowered, name;
        bool operator<(const Candidate& other) const {
            // True sorts first, so "z-banner.png" beats "a-bn.png".
            if (banner != other.banner) return banner;
            if (lowered != other.lowered) return lowered < other.lowered;
            return name < other.name;
        }
    };
    std::vector<Candidate> candidates;
    for (const std::string& name : names(folder)) {
        const std::string lowered = lower(name);
        const bool banner = lowered.find("banner") != std::string::npos;
        if (!pictureName(lowered) || (!banner && lowered.find("bn") == std::string::npos)) continue;
        if (regularFile(joined(folder, name))) candidates.push_back({banner, lowered, name});
    }
    if (candidates.empty()) return "";
    return joined(folder, std::min_element(candidates.begin(), candidates.end())->name);
}

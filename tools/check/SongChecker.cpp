#include "SongChecker.h"

#include "platform/PlatformDevices.h"
#include "songs/MusicDecoder.h"
#include "songs/SongLibrary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

const char* const DifficultyLabels[] = {"BASIC", "ANOTHER", "MANIAC", "SMANIAC"};
const char* const PanelNames[] = {"", "left", "down", "up", "right"};

// A count added up over the report's mixes.
size_t totalOver(const PackReport& report, size_t (*count)(const MixReport&)) {
    size_t total = 0;
    for (const MixReport& mix : report.mixes) total += count(mix);
    return total;
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string extensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// "1:05.3": minutes, seconds and tenths of a song-time in milliseconds.
std::string clockTime(double ms) {
    const bool negative = ms < 0;
    const long tenths = static_cast<long>((negative ? -ms : ms) / 100 + 0.5);
    char text[32];
    snprintf(text, sizeof text, "%s%ld:%02ld.%ld", negative ? "-" : "", tenths / 600, tenths / 10 % 60,
             tenths % 10);
    return text;
}

std::string joined(const std::vector<std::string>& words, const std::string& last = " and ") {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) text += i + 1 == words.size() ? last : ", ";
        text += words[i];
    }
    return text;
}

std::string plural(size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The header keys of a step file ("#KEY:" at a line's start), in file order.
struct StepFileKeys {
    std::vector<std::string> keys;         // every key once
    std::vector<std::string> styles;       // "DOUBLE", "COUPLE", "SOLO" as found
    std::vector<std::string> singleKinds;  // difficulties after "#SINGLE:"
};

StepFileKeys scanKeys(const std::string& path) {
    StepFileKeys found;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::set<std::string> seen, styles, kinds;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(1, colon - 1);
        if (seen.insert(key).second) found.keys.push_back(key);
        if ((key == "DOUBLE" || key == "COUPLE" || key == "SOLO") && styles.insert(key).second) {
            found.styles.push_back(key);
        }
        if (key == "SINGLE") {
            const size_t next = line.find(':', colon + 1);
            const std::string kind = line.substr(colon + 1, next == std::string::npos ? 0 : next - colon - 1);
            if (kinds.insert(kind).second) found.singleKinds.push_back(kind);
        }
    }
    return found;
}

// File names whose extension the game would take if it were in lower case.
void warnAboutExtensionCase(const std::string& folder, std::vector<Finding>& warnings) {
    std::vector<std::string> names;
    listDirectory(names, folder, "");
    for (const std::string& name : names) {
        const std::string extension = extensionOf(name);
        const std::string lower = lowerCase(extension);
        if (extension == lower || (lower != "dwi" && lower != "ogg" && lower != "mp3")) continue;
        const std::string renamed = name.substr(0, name.size() - extension.size()) + lower;
        warnings.push_back(
            {"extension-case", "\"" + name + "\" is not seen: the game only looks for files ending in \"." +
                                   lower + "\" in lower case; rename it to \"" + renamed + "\""});
    }
}

Finding reasonFor(SongProblem problem, const std::string& folder) {
    std::vector<std::string> stepFiles;
    switch (problem) {
        case SongProblem::None:
            break;
        case SongProblem::FolderUnreadable:
            return {"not-a-folder",
                    "this is not a folder the game can open; every entry of a mix must be a song folder"};
        case SongProblem::NoStepFile:
            return {"no-step-file", "no step file: the folder needs one file whose name ends in \".dwi\""};
        case SongProblem::SeveralStepFiles:
            listDirectory(stepFiles, folder, "dwi");
            return {"several-step-files",
                    plural(stepFiles.size(), "step file", "step files") + " (" + joined(stepFiles) +
                        "): the game takes a song only with exactly one \".dwi\" file in its folder"};
        case SongProblem::NoMusic:
            return {"no-music",
                    "no music file: the folder needs a file whose name ends in \".ogg\" or \".mp3\""};
        case SongProblem::StepFileUnreadable:
            return {"unreadable-step-file", "the step file cannot be opened (check that it may be read)"};
        case SongProblem::InvalidTempo:
            return {"no-tempo",
                    "the step file gives no usable tempo: \"#BPM:\" must be a number above 0, or no step "
                    "can be timed"};
    }
    return {};
}

void warnAboutKeys(const StepFileKeys& keys, std::vector<Finding>& warnings) {
    if (!keys.styles.empty()) {
        warnings.push_back({"other-play-styles", "has " + joined(keys.styles) +
                                                     " charts: this game plays only SINGLE charts "
                                                     "(one player on four panels), so they are not offered"});
    }
    for (const std::string& kind : keys.singleKinds) {
        if (std::find(std::begin(DifficultyLabels), std::end(DifficultyLabels), kind) !=
            std::end(DifficultyLabels)) {
            continue;
        }
        warnings.push_back({"other-difficulty", "has a SINGLE " + kind +
                                                    " chart: this game offers only BASIC, "
                                                    "ANOTHER, MANIAC and SMANIAC, so it is not offered"});
    }
    const std::map<std::string, std::string> ignored = {
        {"DISPLAYBPM", "the tempo shown is not used; the song select shows no tempo"},
        {"CDTITLE", "the CD title picture is not shown"},
        {"GENRE", "the genre is not shown"},
        {"FILE", "the music is always the folder's own \".ogg\" or \".mp3\" file, whatever \"#FILE:\" names"},
    };
    for (const std::string& key : keys.keys) {
        auto it = ignored.find(key);
        if (it != ignored.end()) warnings.push_back({"ignored-key", "#" + key + ": ignored: " + it->second});
    }
}

void warnAboutLength(const std::string& what, const std::string& text, std::vector<Finding>& warnings) {
    std::string shown = text;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    if (shown.size() <= SongSelectRowCharacters) return;
    warnings.push_back({"long-" + what, "the " + what + " is " + std::to_string(shown.size()) +
                                            " characters long; a row "
                                            "of the song select holds " +
                                            std::to_string(SongSelectRowCharacters) +
                                            ", so it is cut off on the screen"});
}

void warnAboutReading(const SongInfo& song, std::vector<Finding>& warnings) {
    const ReaderNotes& notes = song.notes;
    if (notes.droppedTempoChanges) {
        warnings.push_back(
            {"dropped-tempo-changes",
             "#CHANGEBPM: " + plural(notes.droppedTempoChanges, "entry is", "entries are") +
                 " left out as invalid (each must be beat=tempo, the tempo a number above 0, "
                 "followed by \",\" or \";\"), so the steps after them follow the tempo before"});
    }
    if (notes.strayHoldMarks) {
        warnings.push_back({"stray-hold-mark",
                            plural(notes.strayHoldMarks, "\"!\" does", "\"!\" marks do") +
                                " not directly follow a note: \"!\" makes the note after it a hold on the "
                                "place of the note before it, which may not be where it was meant to be"});
    }
    if (notes.droppedFreezes) {
        warnings.push_back({"dropped-freezes",
                            "#FREEZE: " + plural(notes.droppedFreezes, "entry is", "entries are") +
                                " left out as invalid (each must be beat=milliseconds, the length 0 or more, "
                                "followed by \",\" or \";\"), so the steps after them are not held back"});
    }
}

void warnAboutCharts(const SongInfo& song, double musicMs, std::vector<Finding>& warnings) {
    for (int d = 0; d < DifficultyCount; ++d) {
        const std::string label = DifficultyLabels[d];
        size_t late = 0;
        double lastEnd = 0;
        for (StepSongItem* item : song.charts[d].items) {
            double end = item->getTime();
            if (item->kind == ItemHold) {
                auto* hold = static_cast<StepSongHold*>(item);
                if (hold->getEndTime() == 0) {
                    warnings.push_back(
                        {"open-hold", label + ": the hold on the " +
                                          PanelNames[std::clamp(item->getDirection(), 0, 4)] + " panel at " +
                                          clockTime(item->getTime()) +
                                          " is never released: no later step on that panel ends it"});
                }
                end = std::max(end, hold->getEndTime());
            }
            if (musicMs >= 0 && end > musicMs) {
                ++late;
                lastEnd = std::max(lastEnd, end);
            }
        }
        if (late) {
            warnings.push_back(
                {"steps-after-music", label + ": " + plural(late, "step comes", "steps come") +
                                          " after the music ends at " + clockTime(musicMs) +
                                          " (the last at " + clockTime(lastEnd) +
                                          "); the song ends with its music, so they are never played"});
        }
    }
}

SongReport checkSong(const std::string& mixFolder, const std::string& name) {
    SongReport report;
    report.folder = name;
    const std::string folder = mixFolder + name;
    SongInfo song;
    std::string stepFile;
    const SongProblem problem = readSongFolder(song, folder, false, &stepFile);
    report.playable = problem == SongProblem::None;
    report.reason = reasonFor(problem, folder);
    if (isFolder(folder)) warnAboutExtensionCase(folder, report.warnings);
    if (problem == SongProblem::FolderUnreadable || problem == SongProblem::NoStepFile ||
        problem == SongProblem::SeveralStepFiles) {
        return report;
    }
    if (!song.musicPath.empty()) report.musicFile = song.musicPath.substr(folder.size() + 1);
    if (problem == SongProblem::NoMusic || problem == SongProblem::StepFileUnreadable) return report;
    report.title = song.title;
    report.artist = song.artist;
    warnAboutKeys(scanKeys(stepFile), report.warnings);
    if (!report.playable) return report;
    for (int d = 0; d < DifficultyCount; ++d) {
        const Chart& chart = song.charts[d];
        if (chart.items.empty() && chart.rating == 0) continue;
        report.charts.push_back({DifficultyLabels[d], chart.rating, chart.items.size()});
    }
    if (report.charts.empty()) {
        report.warnings.push_back({"no-charts",
                                   "no SINGLE BASIC, ANOTHER, MANIAC or SMANIAC chart: the song is listed, "
                                   "but has nothing to step on"});
    }
    double musicMs = -1;
    if (decodeMusic(song)) {
        int rate = 0, channels = 0;
        devices().querySpec(&rate, &channels);
        musicMs = song.music.alen * 1000.0 / (2.0 * rate * channels);
        report.musicSeconds = musicMs / 1000;
    } else {
        report.warnings.push_back({"undecodable-music",
                                   "the music file cannot be decoded: the song would start and end "
                                   "at once, with no music and no steps"});
    }
    warnAboutReading(song, report.warnings);
    warnAboutCharts(song, musicMs, report.warnings);
    warnAboutLength("title", song.title, report.warnings);
    warnAboutLength("artist", song.artist, report.warnings);
    return report;
}

}  // namespace

size_t PackReport::songCount() const {
    return totalOver(*this, [](const MixReport& mix) { return mix.songs.size(); });
}

size_t PackReport::playableCount() const {
    return totalOver(*this, [](const MixReport& mix) {
        return static_cast<size_t>(std::count_if(mix.songs.begin(), mix.songs.end(),
                                                 [](const SongReport& song) { return song.playable; }));
    });
}

size_t PackReport::warningCount() const {
    return totalOver(*this, [](const MixReport& mix) {
        size_t count = mix.warnings.size();
        for (const SongReport& song : mix.songs) count += song.warnings.size();
        return count;
    });
}

PackReport checkSongsFolder(const std::string& songsFolder) {
    PackReport report;
    report.songsFolder = songsFolder;
    std::vector<std::string> mixes;
    report.readable = listDirectory(mixes, songsFolder, "");
    for (const std::string& mixName : mixes) {
        MixReport mix;
        mix.name = mixName;
        const std::string mixFolder = songsFolder + "/" + mixName + "/";
        std::vector<std::string> songs;
        if (!isFolder(mixFolder) || !listDirectory(songs, mixFolder, "")) {
            mix.warnings.push_back(
                {"not-a-mix", "not a folder: the mix select lists it, but it holds no songs"});
        }
        for (const std::string& name : songs) mix.songs.push_back(checkSong(mixFolder, name));
        if (!songs.empty() && std::none_of(mix.songs.begin(), mix.songs.end(),
                                           [](const SongReport& song) { return song.playable; })) {
            mix.warnings.push_back({"empty-mix", "no playable song: the song select of this mix is empty"});
        } else if (songs.empty() && mix.warnings.empty()) {
            mix.warnings.push_back({"empty-mix", "no song folders: the song select of this mix is empty"});
        }
        report.mixes.push_back(std::move(mix));
    }
    return report;
}

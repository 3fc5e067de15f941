/*
 * Checks a folder of songs the way the game would read it and collects what it finds in a
 * PackReport. checkSongsFolder decides whether the folder holds mixes or is itself one, checkMix
 * spreads a mix's song folders over a few threads, and checkSong reads one song and judges it. The
 * warnAbout functions append to the song's list of warnings, so the order of their calls is the
 * order in the report. Within checkSong the music's length must be settled before the charts are
 * counted, because late items are dropped by it.
 */
#include "SongChecker.h"

#include "text/FontText.h"
#include "platform/PlatformDevices.h"
#include "music/MusicDecoder.h"
#include "music/MusicLength.h"
#include "music/MusicStream.h"
#include "music/OggHeaders.h"
#include "library/SongLibrary.h"
#include "stepfiles/Utf8Text.h"
#include "storage/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

// The difficulty words a DWI file's "#SINGLE:" may give without a warning; warnAboutKeys compares
// the text found in the file with these.
const char* const DifficultyLabels[] = {"BASIC", "ANOTHER", "MANIAC", "SMANIAC"};
// Indexed by an item's direction, where 1 to 4 are the panels and 0 has no name. warnAboutCharts
// clamps the direction to this range before using it, so a change in the array's size needs the
// clamp changed too.
const char* const PanelNames[] = {"", "left", "down", "up", "right"};

// A chart as the report names it: "BEGINNER", "BASIC" to "SMANIAC", or
// "EDIT" with the Edit's description in quotes.
std::string checkedName(const Chart& chart) {
    // An Edit without a description falls back to the plain chart name, which avoids an empty pair
    // of quotes.
    if (chart.kind != Edit || chart.description.empty()) return chartName(ChartId(chart.kind));
    return "EDIT \"" + chart.description + "\"";
}

// A count added up over the report's mixes.
size_t totalOver(const PackReport& report, size_t (*count)(const MixReport&)) {
    size_t total = 0;
    for (const MixReport& mix : report.mixes) total += count(mix);
    return total;
}

// "1:05.3": minutes, seconds and tenths of a song-time in milliseconds.
std::string clockTime(double ms) {
    const bool negative = ms < 0;
    // The sign is set aside first so that rounding works on the size alone. Rounding to tenths
    // before splitting carries over properly: 65300 ms gives 653 tenths and "1:05.3", while 59970
    // ms gives 600 tenths and "1:00.0", not "0:60.0".
    const long tenths = static_cast<long>((negative ? -ms : ms) / 100 + 0.5);
    char text[32];
    snprintf(text, sizeof text, "%s%ld:%02ld.%ld", negative ? "-" : "", tenths / 600, tenths / 10 % 60,
             tenths % 10);
    return text;
}

std::string joined(const std::vector<std::string>& words, const std::string& last = " and ") {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        // last goes between the final two words and a comma between the others: "a", "a and b",
        // "a, b and c".
        if (i) text += i + 1 == words.size() ? last : ", ";
        text += words[i];
    }
    return text;
}

// The two forms may be phrases, such as "entry is" and "entries are", so that the verb agrees with
// the count too.
std::string plural(size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The header keys of a step file ("#KEY:" at a line's start), in file order.
struct StepFileKeys {
    std::vector<std::string> keys;         // every key once
    std::vector<std::string> styles;       // "DOUBLE", "COUPLE", "SOLO" as found
    std::vector<std::string> singleKinds;  // difficulties after "#SINGLE:"
};

// The most of a line scanKeys keeps: a key and a difficulty are short, and
// a line may be megabytes long.
constexpr size_t KeyLineBytes = 256;

// Looks at the raw lines apart from the reader, because warnAboutKeys also speaks of keys and
// charts the game does not use. The sets keep out repeats while the vectors keep file order. A
// file that cannot be opened gives empty lists, and so no warnings.
StepFileKeys scanKeys(const std::string& path) {
    StepFileKeys found;
    FILE* in = openStoredFile(path);
    if (!in) return found;
    std::string line;
    std::set<std::string> seen, styles, kinds;
    // One line at a time, each cut to its first KeyLineBytes.
    auto nextLine = [&]() {
        line.clear();
        // An int, not a char: EOF must stay distinct from a byte of value 0xff.
        int c;
        while ((c = getc(in)) != EOF && c != '\n') {
            // Bytes past the limit are still read, just not stored. Stopping early instead would
            // make the rest of a long line look like a new one.
            if (line.size() < KeyLineBytes) line.push_back(static_cast<char>(c));
        }
        // A last line without a line end still counts; the end of the file right after a line end
        // does not.
        return c != EOF || !line.empty();
    };
    while (nextLine()) {
        // The "#" must be the line's very first character, so an indented key is passed over.
        if (line.empty() || line[0] != '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The text between "#" and the colon: in "#BPM:120;" the colon is at index 4, so three
        // characters are taken and the key is "BPM".
        const std::string key = line.substr(1, colon - 1);
        if (seen.insert(key).second) found.keys.push_back(key);
        if ((key == "DOUBLE" || key == "COUPLE" || key == "SOLO") && styles.insert(key).second) {
            found.styles.push_back(key);
        }
        if (key == "SINGLE") {
            const size_t next = line.find(':', colon + 1);
            // The difficulty runs to the second colon. In "#SINGLE:BASIC:3:" the colons are at 7
            // and 13, so the 5 characters from index 8 give "BASIC".
            const std::string kind = line.substr(colon + 1, next == std::string::npos ? 0 : next - colon - 1);
            if (kinds.insert(kind).second) found.singleKinds.push_back(kind);
        }
    }
    fclose(in);
    return found;
}

// Why a file with the name of a step or music file is not read as one.
Finding notRegular(const std::string& path, const char* what) {
    // The text names the file without its folder, since the report already prints the finding
    // under its song folder.
    return {"not-a-regular-file", fileNameOf(path) + " is not a regular file: a fifo, device or folder has the " +
                                      what + " file's name, and the game reads only regular files"};
}

// Turns the library's verdict into a code for scripts and an explanation for people. The codes are
// what scripts match on, so the wording may change more freely than they may. None gives an empty
// Finding, which is what a playable song's report holds.
Finding reasonFor(SongProblem problem, const std::string& folder, const std::string& stepFile,
                  const std::string& musicPath) {
    std::vector<std::string> stepFiles;
    switch (problem) {
        case SongProblem::None:
            break;
        case SongProblem::NotAFolder:
            return {"not-a-folder", "this is not a folder; every entry of a mix must be a song folder"};
        case SongProblem::FolderUnreadable:
            return {"unreadable-folder", "the folder cannot be read (check that it may be read)"};
        case SongProblem::NoStepFile:
            return {"no-step-file",
                    "no step file: the folder needs one file whose name ends in \".ssc\", \".sm\" or \".dwi\""};
        case SongProblem::SeveralStepFiles:
            // Kinds are tried in the order the game prefers them, and the first one present is the
            // one at fault. With two ".sm" files and one ".dwi", the text names the two ".sm"
            // files and does not mention the ".dwi".
            for (const char* kind : {"ssc", "sm", "dwi"}) {
                listDirectory(stepFiles, folder, kind);
                if (stepFiles.empty()) continue;
                return {"several-step-files",
                        plural(stepFiles.size(), "step file", "step files") + " (" + joined(stepFiles) +
                            "): the game takes a song only with exactly one \"." + kind +
                            "\" file in its folder (an \".ssc\" is taken before an \".sm\", an \".sm\" "
                            "before a \".dwi\")"};
            }
            break;
        case SongProblem::NoMusic:
            return {"no-music",
                    "no music file: the folder needs a file whose name ends in \".ogg\" or \".mp3\" "
                    "(or the one \"#MUSIC:\" names)"};
        case SongProblem::StepFileUnreadable:
            return {"unreadable-step-file", "the step file cannot be opened (check that it may be read)"};
        case SongProblem::StepFileNotRegular:
            return notRegular(stepFile, "step");
        case SongProblem::MusicNotRegular:
            return notRegular(musicPath, "music");
        case SongProblem::MusicUnreadable:
            return {"unreadable-music-file", "the music file cannot be opened (check that it may be read)"};
        case SongProblem::StepFileTooLarge:
            return {"step-file-too-large",
                    "step file larger than 4 MB: the game leaves it out, as the console has no memory to spare "
                    "for it (real step files are a few hundred kilobytes at most)"};
        case SongProblem::StepFileEmpty:
            return {"empty-step-file", "the step file is empty: it holds no byte"};
        case SongProblem::InvalidTempo:
            return {"no-tempo",
                    "the step file gives no usable tempo: \"#BPM:\" (or in an SM or SSC file a \"#BPMS:\" "
                    "entry) must be a number above 0, or no step can be timed"};
    }
    return {};
}

// Meant for the keys of a DWI file. The other play styles share one finding, while each unknown
// difficulty and each ignored key gets its own; scanKeys has already removed repeats, so none is
// reported twice.
void warnAboutKeys(const StepFileKeys& keys, std::vector<Finding>& warnings) {
    if (!keys.styles.empty()) {
        warnings.push_back({"other-play-styles", "has " + joined(keys.styles) +
                                                     " charts: this game plays only SINGLE charts "
                                                     "(one player on four panels), so they are not offered"});
    }
    for (const std::string& kind : keys.singleKinds) {
        // One side of the comparison is a std::string, so find compares the letters and not the
        // addresses of the array's literals.
        if (std::find(std::begin(DifficultyLabels), std::end(DifficultyLabels), kind) !=
            std::end(DifficultyLabels)) {
            continue;
        }
        warnings.push_back({"other-difficulty", "has a SINGLE " + kind +
                                                    " chart: this game offers only BASIC, "
                                                    "ANOTHER, MANIAC and SMANIAC, so it is not offered"});
    }
    // Maps a key to the reason it has no effect. Keys missing from this table pass without a
    // warning, so a new ignored key needs just an entry here.
    const std::map<std::string, std::string> ignored = {
        {"DISPLAYBPM", "the tempo to show is not used; the song select shows the tempos the steps are timed by"},
        {"CDTITLE", "the CD title picture is not shown"},
        {"GENRE", "the genre is not shown"},
        {"FILE", "the music is always the folder's own \".ogg\" or \".mp3\" file, whatever \"#FILE:\" names"},
    };
    for (const std::string& key : keys.keys) {
        auto it = ignored.find(key);
        if (it != ignored.end()) warnings.push_back({"ignored-key", "#" + key + ": ignored: " + it->second});
    }
}

// what is both a word in the sentence and the end of the code: "title" gives "long-title".
// Changing it changes a code that scripts may match.
void warnAboutLength(const std::string& what, const std::string& text, std::vector<Finding>& warnings) {
    std::string shown = text;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    // Measured with fontLength and not in bytes, since the limit is a number of characters.
    // Trailing spaces were removed first, so padding alone does not cause a warning, and a text
    // that exactly fills the row passes.
    const size_t length = fontLength(shown);
    if (length <= SongSelectRowCharacters) return;
    warnings.push_back({"long-" + what, "the " + what + " is " + std::to_string(length) +
                                            " characters long; a row "
                                            "of the song select holds " +
                                            std::to_string(SongSelectRowCharacters) +
                                            ", so it is cut short with \"...\" on the screen"});
}

// Turns the counters of the DWI reader into sentences. A counter of zero gives nothing, and a
// larger one gives a single finding with the count in it, however many entries were affected.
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
                                " left out as invalid (each must be beat=milliseconds, both numbers, "
                                "followed by \",\" or \";\"), so the steps after them are not held back"});
    }
}

// What of an SM or SSC file is not played, in plain words.
void warnAboutSimfile(const SongInfo& song, std::vector<Finding>& warnings) {
    const ReaderNotes& notes = song.notes;
    // One row for each timing list: its count, its tag, the form an entry must have, and what the
    // player notices when one is left out. The loop below puts them into one sentence, so a
    // further list needs a row and no new code.
    const struct {
        int count;
        const char* tag;
        const char* entryRule;
        const char* consequence;
    } dropped[] = {
        {notes.droppedTempos, "#BPMS:", "beat=tempo, the tempo a number other than 0",
         "the steps after them follow the tempo before"},
        {notes.droppedStops, "#STOPS:", "beat=seconds, both numbers", "the steps after them are not held back"},
        {notes.droppedDelays, "#DELAYS:", "beat=seconds, 0 or more", "the steps after them are not held back"},
        {notes.droppedWarps, "#WARPS:", "beat=beats, above 0", "the steps they would skip are played"},
        {notes.droppedFakes, "#FAKES:", "beat=beats, above 0", "the steps inside them are played"},
        {notes.droppedScrolls, "#SCROLLS:", "beat=factor, both numbers", "the arrows scroll by the factor before"},
        {notes.droppedSpeeds, "#SPEEDS:", "beat=factor=span=unit, the span 0 or more, the unit 0 (beats) or 1 (seconds)",
         "the arrows keep the speed factor before"},
    };
    for (const auto& each : dropped) {
        if (!each.count) continue;
        // The lists share one code and differ by the tag that opens the text. Two bad stops read
        // as "#STOPS: 2 entries are left out as invalid (each must be beat=seconds, both numbers),
        // so the steps after them are not held back".
        warnings.push_back({"dropped-entries", std::string(each.tag) + " " +
                                                   plural(each.count, "entry is", "entries are") +
                                                   " left out as invalid (each must be " + each.entryRule +
                                                   "), so " + each.consequence});
    }
    // From here on the notes are about whole charts that are not offered, then about single kinds
    // of notes. Several findings can arise from the same file, as each counter is tested by
    // itself.
    if (notes.otherStepsTypeCharts) {
        warnings.push_back({"other-steps-types",
                            "has " + plural(notes.otherStepsTypeCharts, "chart", "charts") +
                                " for other games than dance-single (doubles, couples, other pads): this game "
                                "plays only dance-single (one player on four panels), so they are not offered"});
    }
    if (notes.unplayedDifficultyCharts) {
        warnings.push_back({"other-difficulty",
                            "has " + plural(notes.unplayedDifficultyCharts, "chart", "charts") +
                                " of a difficulty this game does not know: it offers Beginner as BEGINNER, "
                                "Easy as BASIC, Medium as ANOTHER, Hard as MANIAC, Challenge as SMANIAC and "
                                "each Edit under its description, so they are not offered"});
    }
    if (notes.droppedEdits) {
        warnings.push_back({"too-many-edits", "has " + plural(notes.droppedEdits, "Edit", "Edits") +
                                                  " past the first " + std::to_string(MaxEditCharts) +
                                                  ": the game offers at most that many, so they are not offered"});
    }
    if (notes.duplicateDifficultyCharts) {
        warnings.push_back({"duplicate-difficulty",
                            plural(notes.duplicateDifficultyCharts, "chart gives", "charts give") +
                                " a difficulty (or an Edit's description) an earlier chart already gave: the "
                                "first one is offered"});
    }
    // Warps and fakes are reported although they are treated as the chart's author meant them:
    // they explain why the report's number of steps may be lower than the notes in the file.
    if (notes.warps) {
        warnings.push_back({"warps", plural(notes.warps, "warp skips", "warps skip") +
                                         " part of the chart: the steps inside are not played, and the song "
                                         "jumps on as its author meant"});
    }
    if (notes.lifts) {
        warnings.push_back({"lifts", plural(notes.lifts, "lift", "lifts") +
                                         " (\"L\", a step judged on release) are not played"});
    }
    if (notes.fakes) {
        warnings.push_back({"fakes", plural(notes.fakes, "fake step or range", "fake steps or ranges") +
                                         " (\"F\" notes, \"#FAKES:\") are not played, as the author meant"});
    }
    if (notes.unclosedHolds) {
        warnings.push_back({"unclosed-holds", plural(notes.unclosedHolds, "hold or roll is", "holds and rolls are") +
                                                  " never closed (no \"3\" on its panel ends it): only its "
                                                  "first step is played"});
    }
    if (notes.keysounds) {
        warnings.push_back({"keysounds", plural(notes.keysounds, "keysound", "keysounds") +
                                             " (\"K\") are not played: steps make no sound of their own"});
    }
}

// "16", "28.063": a beat as a file would write it.
std::string beatText(double beat) {
    char text[32];
    snprintf(text, sizeof text, "%.3f", beat);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

// The most negative stops and tempos named one by one; a gimmick chart has
// hundreds, and the rest are summed up in one more line.
constexpr size_t NamedReversals = 5;

// The steps a negative stop or tempo takes time back over, which no chart plays.
void warnAboutTimeRunningBack(const SongInfo& song, std::vector<Finding>& warnings) {
    const char* const Why =
        " skipped (time runs back there, and a step that would come before a time already passed is not played)";
    // named counts the findings already written. The rest variables gather everything past
    // NamedReversals for the closing line.
    size_t named = 0, restPlaces = 0, restSteps = 0;
    double restFrom = 0, restTo = 0;
    // Each entry pairs a place, given by its beat and whether a tempo (not a stop) caused it, with
    // the number of steps skipped there. The "from beat ... to beat" of the closing line takes the
    // first and last beat met, so it relies on the entries coming in beat order.
    for (const auto& [place, steps] : song.notes.passedSteps) {
        const auto& [beat, tempo] = place;
        if (named < NamedReversals) {
            ++named;
            warnings.push_back({tempo ? "negative-tempo" : "negative-stop",
                                std::string(tempo ? "negative tempo" : "negative stop") + " at beat " +
                                    beatText(beat) + ": " + plural(static_cast<size_t>(steps), "step", "steps") + Why});
            continue;
        }
        // With eight places, five are named and three are summed up here: the sixth sets restFrom,
        // and each later one moves restTo on, so the line spans the sixth to the eighth.
        if (restPlaces++ == 0) restFrom = beat;
        restTo = beat;
        restSteps += static_cast<size_t>(steps);
    }
    if (restPlaces == 0) return;
    // Stops and tempos are summed up together under the code "negative-stop", so a script counting
    // by code cannot split this line into the two kinds.
    warnings.push_back({"negative-stop", plural(restPlaces, "more negative stop or tempo", "more negative stops and tempos") +
                                             ", from beat " + beatText(restFrom) + " to beat " + beatText(restTo) +
                                             ": " + plural(restSteps, "step", "steps") + Why});
}

// What the readers cut to keep a file within the console's memory.
void warnAboutLimits(const SongInfo& song, std::vector<Finding>& warnings) {
    const ReaderNotes& notes = song.notes;
    if (notes.cutHeaderValues) {
        warnings.push_back({"cut-header-value", plural(notes.cutHeaderValues, "header value is", "header values are") +
                                                    " longer than " + std::to_string(HeaderValueCap) +
                                                    " bytes: the game keeps the first " +
                                                    std::to_string(HeaderValueCap)});
    }
    if (notes.overCapEntries) {
        warnings.push_back({"over-entry-limit", plural(notes.overCapEntries, "timing entry is", "timing entries are") +
                                                    " over the " + std::to_string(MaxTimingEntries) +
                                                    "-entry limit of its list: the game leaves them out"});
    }
    if (notes.unreadableGap) {
        warnings.push_back({"unreadable-gap", "#GAP: not a whole number of milliseconds within 32 bits "
                                              "(not finite, or out of range): the game reads it as 0"});
    }
    if (notes.droppedSteps) {
        warnings.push_back({"too-many-steps", plural(notes.droppedSteps, "step or mine is", "steps and mines are") +
                                                  " left out: a chart keeps at most " + std::to_string(MaxChartItems) +
                                                  " steps and " + std::to_string(MaxChartItems) + " mines"});
    }
}

void warnAboutCharts(const SongInfo& song, double musicMs, std::vector<Finding>& warnings) {
    for (const Chart& chart : song.charts) {
        const std::string label = checkedName(chart);
        size_t late = 0;
        double lastEnd = 0;
        for (StepSongItem* item : chart.items) {
            // A tap ends when it starts. A hold moves this to its release below, so one comparison
            // with the music's end serves both.
            double end = item->getTime();
            if (item->kind == ItemHold) {
                auto* hold = static_cast<StepSongHold*>(item);
                // An end time of 0 marks a hold that nothing released. The max below then keeps
                // its start as its end, so it can still be counted as a late step.
                if (hold->getEndTime() == 0) {
                    warnings.push_back(
                        {"open-hold", label + ": the hold on the " +
                                          PanelNames[std::clamp(item->getDirection(), 0, 4)] + " panel at " +
                                          clockTime(item->getTime()) +
                                          " is never released: no later step on that panel ends it"});
                }
                end = std::max(end, hold->getEndTime());
            }
            // A negative musicMs means the length is unknown, and nothing can then be called late.
            // A hold that starts in time but ends after the music counts as late, while a step
            // exactly at the end does not.
            if (musicMs >= 0 && end > musicMs) {
                ++late;
                lastEnd = std::max(lastEnd, end);
            }
        }
        if (late) {
            // One finding for each chart. With music of 90000 ms, a tap at 89950 and a hold from
            // 89900 to 90400, it tells of one step after 1:30.0, the last at 1:30.4.
            warnings.push_back(
                {"steps-after-music", label + ": " + plural(late, "step comes", "steps come") +
                                          " after the music ends at " + clockTime(musicMs) +
                                          " (the last at " + clockTime(lastEnd) +
                                          "); the song ends with its music, so they are never played"});
        }
    }
}

// Milliseconds of the song's music decoded whole as the game decodes it,
// or below 0 when the game would refuse it; tooLong tells the music that
// passes MaxMusicSeconds, which the game plays to that limit and no further.
double decodedMusicMs(SongInfo& song, bool& tooLong) {
    const std::unique_ptr<MusicStream> stream = MusicStream::open(song.musicPath);
    if (!stream) return -1;
    // The limit can be asked about once everything has been decoded, so the order of these two
    // calls matters.
    stream->decodeAll();
    tooLong = stream->atLimit();
    // Returns before keep, so at this point song.music has received nothing from the stream that
    // would need freeing.
    if (tooLong) return MaxMusicSeconds * 1000.0;
    // keep hands the decoded music to the song, and musicLengthMs measures it there. Just the
    // length is wanted, so freeMusic follows at once and a big pack does not hold its decoded
    // songs in memory.
    const double ms = stream->keep(song.music) ? musicLengthMs(song) : -1;
    freeMusic(song);
    return ms;
}

// Runs on several threads at once, so it works on its own SongInfo and report. The report is
// filled in stages, and each early return leaves the later fields at their defaults: no title, no
// charts, and a music length of -1.
SongReport checkSong(const std::string& mixFolder, const std::string& name) {
    SongReport report;
    report.folder = name;
    // mixFolder ends in a slash, so the folder's path is complete but has no slash of its own at
    // the end. The cut of the music's path below counts on that.
    const std::string folder = mixFolder + name;
    SongInfo song;
    std::string stepFile;
    const SongProblem problem = readSongFolder(song, folder, false, &stepFile);
    report.playable = problem == SongProblem::None;
    // Called for a playable song too, where it gives an empty reason. song.musicPath is read after
    // readSongFolder, which is what fills it.
    report.reason = reasonFor(problem, folder, stepFile, song.musicPath);
    report.gameLine = problemLine(problem, folder, stepFile, song.musicPath);
    report.brief = problemInBrief(problem, name);
    // With these problems there is no single step file to speak of, so neither a music file nor a
    // title can be reported.
    if (problem == SongProblem::NotAFolder || problem == SongProblem::FolderUnreadable || problem == SongProblem::NoStepFile ||
        problem == SongProblem::SeveralStepFiles) {
        return report;
    }
    // Skips the folder and the slash after it: with the folder "songs/A/B" of 9 characters,
    // "songs/A/B/x.ogg" is cut from index 10 to "x.ogg". The path must therefore begin with
    // folder.
    if (!song.musicPath.empty()) report.musicFile = song.musicPath.substr(folder.size() + 1);
    // After this a song is either playable or lacks a usable tempo. The latter still gets its
    // title, artist and key warnings, as its step file was read, and leaves a few lines further
    // down.
    if (problem == SongProblem::NoMusic || problem == SongProblem::StepFileUnreadable ||
        problem == SongProblem::StepFileNotRegular || problem == SongProblem::StepFileTooLarge ||
        problem == SongProblem::StepFileEmpty || problem == SongProblem::MusicNotRegular ||
        problem == SongProblem::MusicUnreadable) {
        return report;
    }
    report.title = song.title;
    report.artist = song.artist;
    const bool dwi = stepFileKindOf(stepFile) == "dwi";
    if (dwi) warnAboutKeys(scanKeys(stepFile), report.warnings);
    if (!report.playable) return report;
    // Decoded first: the charts are counted as the game keeps them once it
    // knows the music's length. Its findings follow the charts' own.
    std::vector<Finding> musicFindings;
    // The length from the file's headers; decoded whole only when they leave it unsure.
    bool tooLong = false;
    const bool commentsTooLarge = oggCommentsTooLarge(song.musicPath);
    // The first test asks about the music as a whole being refused, this one about any link of it.
    // A later link with large comments gives just a warning, and the length is still worked out
    // below.
    if (!commentsTooLarge && oggCommentsTooLarge(song.musicPath, OggLinks::Every)) {
        musicFindings.push_back({"music-comments-too-large",
                                 "a later link of the music carries comments over 1 MB: the game plays it "
                                 "and reads them whole when it gets there"});
    }
    // Music with oversized comments is neither probed nor decoded here. Its length stays negative,
    // which also switches off the late-step checks further down.
    double musicMs = commentsTooLarge ? -1 : probeMusicMs(song.musicPath);
    if (musicMs < 0 && !commentsTooLarge) musicMs = decodedMusicMs(song, tooLong);
    if (tooLong) {
        musicFindings.push_back({"music-too-long",
                                 "music longer than 20 minutes: the game plays its first 20 minutes "
                                 "and ends the song there"});
    }
    if (commentsTooLarge) {
        // The game's own words, without the path.
        const std::string line = commentsTooLargeLine("");
        // The last character of the line is cut off, so the sentence fits in with the other
        // findings.
        musicFindings.push_back({"music-comments-too-large", line.substr(0, line.size() - 1)});
    } else if (musicMs >= 0) {
        report.musicSeconds = musicMs / 1000;
        // This changes the song's charts, so it must stay ahead of the loop that counts their
        // steps and mines. Otherwise the report would count items the game leaves out.
        const size_t late = dropItemsAfterMusic(song, musicMs);
        if (late) {
            musicFindings.push_back(
                {"late-steps-dropped", plural(late, "step or mine lies", "steps and mines lie") +
                                           " more than 10 s after the music ends at " + clockTime(musicMs) +
                                           ": the game leaves them out"});
        }
    } else {
        // This problem is a text about the music and hides the SongProblem of the same name. The
        // song keeps playable as true, because the song select does list it; the finding tells
        // that it will not start.
        const std::string problem = musicProblemOf(song.musicPath);
        musicFindings.push_back({"undecodable-music",
                                 "not played: the music " + (problem.empty() ? "cannot be decoded" : problem) +
                                     " (the song select lists the song and says so on its row; "
                                     "Return on it does not start it)"});
    }
    for (const Chart& chart : song.charts) {
        // A chart with neither items nor a rating stands for one the song does not have. One with
        // a rating but no steps is listed, with "0 steps".
        if (chart.items.empty() && chart.rating == 0) continue;
        report.charts.push_back(
            {checkedName(chart), chart.rating, chart.stepCount(), chart.rollCount(), chart.mines.size()});
    }
    if (report.charts.empty()) {
        report.warnings.push_back(
            {"no-charts", dwi ? "no SINGLE BASIC, ANOTHER, MANIAC or SMANIAC chart: the song is listed, "
                                "but has nothing to step on"
                              : "no dance-single Beginner, Easy, Medium, Hard, Challenge or Edit chart: the song is "
                                "listed, but has nothing to step on"});
    }
    // The music's findings were held back until now so that they stand after the missing-charts
    // warning, though they were gathered first.
    report.warnings.insert(report.warnings.end(), musicFindings.begin(), musicFindings.end());
    // Each format has its own set of reader notes, so the matching function is chosen here. The
    // calls after this block apply to both.
    if (dwi) {
        warnAboutReading(song, report.warnings);
    } else {
        warnAboutSimfile(song, report.warnings);
    }
    warnAboutTimeRunningBack(song, report.warnings);
    warnAboutLimits(song, report.warnings);
    warnAboutCharts(song, musicMs, report.warnings);
    warnAboutLength("title", song.title, report.warnings);
    warnAboutLength("artist", song.artist, report.warnings);
    return report;
}

}  // namespace

size_t PackReport::songCount() const {
    return totalOver(*this, [](const MixReport& mix) { return mix.songs.size(); });
}

// Song folders that are left out remain in songs with playable false, so songCount minus this is
// the number left out.
size_t PackReport::playableCount() const {
    return totalOver(*this, [](const MixReport& mix) {
        return static_cast<size_t>(std::count_if(mix.songs.begin(), mix.songs.end(),
                                                 [](const SongReport& song) { return song.playable; }));
    });
}

size_t PackReport::warningCount() const {
    return totalOver(*this, [](const MixReport& mix) {
        // A mix's own warnings and those of its songs are added together. The reason a song is
        // left out is not a warning and is not counted.
        size_t count = mix.warnings.size();
        for (const SongReport& song : mix.songs) count += song.warnings.size();
        return count;
    });
}

namespace {

// The most threads a mix is checked on: past four the disk, not the
// readers, sets the pace of a big pack.
constexpr unsigned CheckerThreads = 4;

// A song folder holds a step file of its own (any kind, in any case).
bool holdsStepFile(const std::string& folder) {
    std::vector<std::string> names;
    listDirectory(names, folder, "");
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return !stepFileKindOf(name).empty(); });
}

// mixFolder must end in a slash, as song names are appended to it directly; name is what the
// report shows.
MixReport checkMix(const std::string& name, const std::string& mixFolder) {
    MixReport mix;
    mix.name = name;
    std::vector<std::string> songs;
    if (!isFolder(mixFolder)) {
        // songs stays empty in this case, so no thread is started and the mix is reported with
        // this one warning.
        mix.warnings.push_back({"not-a-mix", "not a folder: the mix select does not list it"});
    } else if (!listDirectory(songs, mixFolder, "")) {
        mix.warnings.push_back({"unreadable-mix", "the folder cannot be read: the mix select lists it, "
                                                  "but its song select is empty"});
    }
    // Song folders are checked on several cores at once: each is read and
    // timed on its own, and the reports keep the folders' order.
    mix.songs.resize(songs.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // next++ hands each index to exactly one thread, so no lock is needed, and a thread that
        // gets a quick song simply takes another. With three songs the indexes 0 to 2 are given
        // out, and a thread that draws 3 or more stops.
        for (size_t i; (i = next++) < songs.size();) mix.songs[i] = checkSong(mixFolder, songs[i]);
    };
    // hardware_concurrency may say 0: it does not know.
    const unsigned helpers = std::min(std::max(1u, std::thread::hardware_concurrency()), CheckerThreads) - 1;
    std::vector<std::thread> pool;
    // The second condition starts no more helpers than there are songs besides the caller's own:
    // two songs give one helper, and none or one give no helper.
    for (unsigned t = 0; t < helpers && t + 1 < songs.size(); ++t) pool.emplace_back(work);
    work();
    // The helpers use this function's variables by reference, so they must have finished before
    // the results are read and before the function returns.
    for (std::thread& thread : pool) thread.join();
    // The test for an empty list comes first: none_of is true for an empty range, and songs[0]
    // below needs an element.
    if (!songs.empty() && std::none_of(mix.songs.begin(), mix.songs.end(),
                                       [](const SongReport& song) { return song.playable; })) {
        mix.warnings.push_back({"empty-mix", "no playable song: the song select of this mix is empty and says \"" +
                                                 mix.songs[0].brief + "; run steplane-check for the details\""});
    } else if (songs.empty() && mix.warnings.empty()) {
        mix.warnings.push_back({"empty-mix", std::string("no song folders: the song select of this mix is empty "
                                                         "and says \"") + NoSongFolders + "\""});
    }
    return mix;
}

}  // namespace

PackReport checkSongsFolder(const std::string& songsFolder) {
    PackReport report;
    report.songsFolder = songsFolder;
    std::vector<std::string> entries;
    report.readable = listDirectory(entries, songsFolder, "");
    // True as well for an empty or unreadable folder, since no entry is then a folder. whyNoMix is
    // told which by the readable flag.
    if (std::none_of(entries.begin(), entries.end(),
                     [&](const std::string& entry) { return isFolder(songsFolder + "/" + entry); })) {
        report.noMix = whyNoMix(songsFolder, report.readable);
    }
    // A downloaded pack is a folder of song folders: it is checked as the
    // one mix it becomes once put into songs/.
    report.onePack = std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        const std::string folder = songsFolder + "/" + entry;
        return isFolder(folder) && holdsStepFile(folder);
    });
    if (report.onePack) {
        const size_t slash = songsFolder.rfind('/');
        // The mix takes the folder's last name: "packs/Summer" becomes "Summer", and a path
        // without a slash is used whole.
        const std::string name = slash == std::string::npos ? songsFolder : songsFolder.substr(slash + 1);
        report.mixes.push_back(checkMix(name, songsFolder + "/"));
        return report;
    }
    // Loose files are passed on too. checkMix reports each as "not-a-mix", so it shows up in the
    // report and in the number of mixes.
    for (const std::string& mixName : entries) {
        report.mixes.push_back(checkMix(mixName, songsFolder + "/" + mixName + "/"));
    }
    return report;
}

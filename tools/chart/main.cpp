// steplane-chart [--header-only] FILE.dwi|FILE.sm|FILE.ssc: prints as JSON
// what the game reads from a step file (see Usage).
#include "common/Json.h"
#include "stepfiles/DwiReader.h"
#include "stepfiles/SimfileReader.h"
#include "library/SongLibrary.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads one step file and prints it as a single JSON object on standard output. main picks the
// reader by the path's ending, the reader fills a SongInfo, and printSong writes that song out
// piece by piece. A refused file goes the other way: the reader's FileRefusal becomes a sentence
// on standard error, and no JSON is printed. The same simfile flag chooses the reader and the
// keys, so both must come from one call of isSimfile.
const char* const Usage =
    "usage: steplane-chart [--header-only] FILE.dwi|FILE.sm|FILE.ssc\n"
    "Prints as JSON what the game reads from one step file: its header, and each\n"
    "chart's steps with their times in milliseconds and beats. Texts are given as\n"
    "their characters (UTF-8; a DWI text that is not UTF-8 is read as Latin-1).\n"
    "A DWI file's tempo changes and freezes are listed as \"tempoChanges\" and\n"
    "\"freezes\"; an SM or SSC file's timing is in its steps' times alone, so it\n"
    "has neither key. --header-only reads what the song select reads: the header\n"
    "and the charts' ratings, no step; a DWI file's freezes are not read then, so\n"
    "\"freezes\" is left out.\n";


// True for an SM or SSC path, in any case.
bool isSimfile(const std::string& path) {
    // The last dot of the whole path counts. In "pack.v2/song" the ending is ".v2/song", which
    // matches neither name, so a dot in a folder's name does no harm.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = path.substr(dot);
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (char& c : extension) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return extension == ".sm" || extension == ".ssc";
}

const char* kindOf(StepSongItem* item) {
    // The test comes before the cast: an item of another kind is no StepSongHold and has no roll
    // to read.
    if (item->kind != ItemHold) return "tap";
    return static_cast<StepSongHold*>(item)->roll ? "roll" : "hold";
}

// The words of the game's scan for a step file it does not read.
std::string refusalText(FileRefusal refusal, const std::string& path) {
    // None and Unopenable leave the switch and share the last sentence, so a failed read without a
    // more exact cause still gets a text.
    switch (refusal) {
    case FileRefusal::None: break;
    case FileRefusal::NotRegular: return path + " is not a regular file";
    case FileRefusal::TooLarge: return "step file larger than 4 MB: " + path;
    case FileRefusal::Empty: return "empty step file: " + path;
    case FileRefusal::Unopenable: break;
    }
    return "cannot open " + path;
}

// simfile: an SM or SSC song, which also has a subtitle, a music tag, an
// offset, rolls and mines, and no timing lists of its own. headerOnly:
// the freezes were not read.
void printSong(const SongInfo& song, bool simfile, bool headerOnly) {
    printf("{\"title\": %s, ", jsonQuoted(song.title).c_str());
    if (simfile) {
        printf("\"subtitle\": %s, \"music\": %s, \"offset\": %s, ", jsonQuoted(song.subtitle).c_str(),
               jsonQuoted(song.musicTag).c_str(), jsonNumber(song.offsetSeconds).c_str());
    }
    printf("\"artist\": %s, \"gap\": %d, \"bpm\": %s, \"sampleStart\": %s,", jsonQuoted(song.artist).c_str(),
           song.gap, jsonNumber(song.bpm).c_str(), jsonNumber(song.sampleStart).c_str());
    // A DWI song without tempo changes still gets the key, with an empty list.
    if (!simfile) {
        printf(" \"tempoChanges\": [");
        for (size_t i = 0; i < song.tempoChanges.size(); ++i) {
            printf("%s{\"beat\": %s, \"bpm\": %s}", i ? ", " : "",
                   jsonNumber(song.tempoChanges[i].beat).c_str(), jsonNumber(song.tempoChanges[i].bpm).c_str());
        }
        printf("],");
    }
    // With headerOnly the key is left out instead of given as an empty list, which would read as
    // "this song has no freezes".
    if (!simfile && !headerOnly) {
        printf(" \"freezes\": [");
        for (size_t i = 0; i < song.freezes.size(); ++i) {
            printf("%s{\"beat\": %s, \"length\": %s}", i ? ", " : "", jsonNumber(song.freezes[i].beat).c_str(),
                   jsonNumber(song.freezes[i].length).c_str());
        }
        printf("],");
    }
    printf(" \"charts\": [");
    // BASIC to SMANIAC always, empty when the song has none; an SM or SSC
    // song's Beginner before them and its Edits after, when it has them.
    std::vector<std::pair<Difficulty, const Chart*>> shown;
    // The pairs hold pointers into song, which outlives them and is not changed here. The
    // difficulty is kept beside the pointer because the name printed below is taken from it.
    if (simfile && song.findChart(Beginner)) shown.emplace_back(Beginner, song.findChart(Beginner));
    for (int d = Basic; d <= SManiac; ++d) shown.emplace_back(Difficulty(d), &song.chart(d));
    for (const Chart& chart : song.charts) {
        if (chart.kind == Edit) shown.emplace_back(Edit, &chart);
    }
    for (size_t c = 0; c < shown.size(); ++c) {
        const Chart& chart = *shown[c].second;
        printf("%s{\"difficulty\": \"%s\", ", c ? ", " : "", chartName(ChartId(shown[c].first)).c_str());
        if (chart.kind == Edit) printf("\"description\": %s, ", jsonQuoted(chart.description).c_str());
        printf("\"rating\": %d, \"items\": [", chart.rating);
        bool first = true;
        for (StepSongItem* item : chart.items) {
            // For a DWI song the roll flag is not looked at: a hold is printed as "hold". The
            // object stays open here so that a hold can add its end time below.
            printf("%s{\"kind\": \"%s\", \"direction\": %d, \"time\": %s, \"beat\": %s", first ? "" : ", ",
                   simfile ? kindOf(item) : item->kind == ItemHold ? "hold" : "tap", item->direction,
                   jsonNumber(item->time).c_str(), jsonNumber(item->beat).c_str());
            if (item->kind == ItemHold) {
                printf(", \"endTime\": %s", jsonNumber(static_cast<StepSongHold*>(item)->getEndTime()).c_str());
            }
            printf("}");
            first = false;
        }
        printf("]");
        if (simfile) {
            printf(", \"mines\": [");
            for (size_t i = 0; i < chart.mines.size(); ++i) {
                const Mine& mine = chart.mines[i];
                printf("%s{\"direction\": %d, \"time\": %s, \"beat\": %s}", i ? ", " : "", mine.direction,
                       jsonNumber(mine.time).c_str(), jsonNumber(mine.beat).c_str());
            }
            printf("]");
        }
        printf("}");
    }
    printf("]}\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool headerOnly = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        // The option may stand before or after the path. Each other argument is taken as the path,
        // and the last one given wins.
        if (std::string(argv[i]) == "--header-only") {
            headerOnly = true;
        } else {
            path = argv[i];
        }
    }
    if (!path) {
        fputs(Usage, stderr);
        // Scripts can tell the outcomes apart: 2 for a call without a path, 1 for a file that was
        // not read, 0 for a printed song.
        return 2;
    }
    // Prepared as the game prepares a song before reading its step file.
    SongInfo song;
    song.clearCharts();
    const bool simfile = isSimfile(path);
    FileRefusal refusal = FileRefusal::None;
    // A path with neither simfile ending goes to the DWI reader, whatever its extension. The
    // reader reports failure by returning false and puts the cause into refusal, which starts as
    // None.
    if (!(simfile ? readSimfile(song, path, headerOnly, &refusal) : readDwi(song, path, headerOnly, &refusal))) {
        fprintf(stderr, "steplane-chart: %s\n", refusalText(refusal, path).c_str());
        return 1;
    }
    printSong(song, simfile, headerOnly);
    return 0;
}

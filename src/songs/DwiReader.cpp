#include "DwiReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Panels of each note character, in the order they are added.
struct NotePanels {
    char character;
    int panels[2];
};

const NotePanels Notes[] = {
    {'0', {0, 0}},
    {'1', {DirectionDown, DirectionLeft}},
    {'2', {DirectionDown, 0}},
    {'3', {DirectionDown, DirectionRight}},
    {'4', {DirectionLeft, 0}},
    {'6', {DirectionRight, 0}},
    {'7', {DirectionLeft, DirectionUp}},
    {'8', {DirectionUp, 0}},
    {'9', {DirectionUp, DirectionRight}},
    {'A', {DirectionUp, DirectionDown}},
    {'B', {DirectionLeft, DirectionRight}},
};

const char* const DifficultyNames[] = {"BASIC:", "ANOTHER:", "MANIAC:", "SMANIAC:"};

bool startsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, strlen(prefix), prefix) == 0;
}

// The text of a TITLE or ARTIST value: its last ";" becomes a space.
std::string headerText(const std::string& value) {
    std::string text = value;
    const size_t semicolon = text.rfind(';');
    if (semicolon != std::string::npos) text[semicolon] = ' ';
    return text;
}

// "beat=bpm" entries separated by "," and ended by ";"; the beat counts
// sixteenth notes. Only digits and the decimal point make up a number.
void readTempoChanges(SongInfo& song, const std::string& value) {
    std::string first, second;
    bool inSecond = false;
    for (char c : value) {
        if ((c >= '0' && c <= '9') || c == '.') {
            (inSecond ? second : first) += c;
        } else if (c == '=') {
            inSecond = true;
        } else if (c == ',' || c == ';') {
            const double bpm = strtod(second.c_str(), nullptr);
            if (inSecond && isValidTempo(bpm)) {
                song.tempoChanges.push_back({strtod(first.c_str(), nullptr) * 0.25, bpm});
            } else if (inSecond || !first.empty()) {
                ++song.notes.droppedTempoChanges;
            }
            first.clear();
            second.clear();
            inSecond = false;
        }
    }
}

// Parses note text from position at; stops when ";" ends the chart.
void readNotes(SongInfo& song, const std::string& line, size_t at) {
    for (size_t i = at; i < line.size() && song.currentChart; ++i) {
        const char c = line[i];
        switch (c) {
        case '!':
            song.holdNext = true;
            song.cursorTime -= song.timeStep;
            song.cursorBeat -= song.beatStep;
            continue;
        case '(': song.setSubdivision(16, 0.25); continue;
        case '[': song.setSubdivision(24, 1.0 / 6); continue;
        case '{': song.setSubdivision(64, 0.0625); continue;
        case '`': song.setSubdivision(192, 1.0 / 48); continue;
        case ')':
        case ']':
        case '}':
        case '\'': song.setSubdivision(8, 0.5); continue;
        case ';': song.currentChart = nullptr; continue;
        default: break;
        }
        for (const NotePanels& note : Notes) {
            if (note.character != c) continue;
            for (int panel : note.panels) {
                if (panel) song.addStep(panel);
            }
            song.advance();
            break;
        }
    }
}

// "#SINGLE:" line: picks the chart, stores its rating, moves the cursor to
// the chart origin. Returns where the line's note text starts, or npos.
size_t startChart(SongInfo& song, const std::string& line, size_t value) {
    // A hold left open in the chart before must not reach into this one.
    song.openHolds.clear();
    size_t notes = std::string::npos;
    for (int d = 0; d < DifficultyCount; ++d) {
        if (!startsWith(line, value, DifficultyNames[d])) continue;
        const char* ratingText = line.c_str() + value + strlen(DifficultyNames[d]);
        char* end = nullptr;
        song.charts[d].rating = static_cast<uint8_t>(strtol(ratingText, &end, 10));
        notes = static_cast<size_t>(end - line.c_str());
        if (notes < line.size()) ++notes;
        // Without a usable tempo the steps cannot be timed: they are skipped.
        song.currentChart = isValidTempo(song.bpm) ? &song.charts[d].items : nullptr;
        break;
    }
    if (isValidTempo(song.bpm)) song.moveToChartOrigin();
    return notes;
}

// Applies one header line; returns where note text starts on it, or npos.
size_t readHeader(SongInfo& song, const std::string& line) {
    const size_t key = 1;
    auto value = [&](const char* name) { return line.substr(key + strlen(name)); };
    auto number = [&](const char* name) { return line.c_str() + key + strlen(name); };
    if (startsWith(line, key, "TITLE:")) {
        song.title = headerText(value("TITLE:"));
    } else if (startsWith(line, key, "ARTIST:")) {
        song.artist = headerText(value("ARTIST:"));
    } else if (startsWith(line, key, "GAP:")) {
        song.gap = static_cast<int32_t>(strtol(number("GAP:"), nullptr, 10));
    } else if (startsWith(line, key, "SAMPLESTART:")) {
        song.sampleStart = strtod(number("SAMPLESTART:"), nullptr);
    } else if (startsWith(line, key, "SAMPLELENGTH:")) {
        song.sampleLength = strtod(number("SAMPLELENGTH:"), nullptr);
    } else if (startsWith(line, key, "BPM:")) {
        song.bpm = strtod(number("BPM:"), nullptr);
        song.measureLength = 60000 / song.bpm * 4;
        song.setSubdivision(8, 0.5);
    } else if (startsWith(line, key, "CHANGEBPM:")) {
        readTempoChanges(song, value("CHANGEBPM:"));
    } else if (startsWith(line, key, "FREEZE:")) {
        song.notes.droppedFreezes += readFreezes(song.freezes, value("FREEZE:"));
    } else if (startsWith(line, key, "SINGLE:")) {
        return startChart(song, line, key + strlen("SINGLE:"));
    }
    return std::string::npos;
}

// One whole line without its line end ("\n", or "\r\n"); false at the end.
bool readLine(FILE* file, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = getc_unlocked(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r' && c == '\n') line.pop_back();
    return any;
}

}  // namespace

bool readDwi(SongInfo& song, const std::string& path, bool headerOnly) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    song.currentChart = nullptr;
    song.holdNext = false;
    song.openHolds.clear();
    song.tempoChanges.clear();
    song.freezes.clear();
    song.notes = ReaderNotes();
    std::string line;
    while (readLine(file, line)) {
        size_t notes = 0;
        if (!line.empty() && line[0] == '#') notes = readHeader(song, line);
        if (notes == std::string::npos || headerOnly || !song.currentChart) continue;
        readNotes(song, line, notes);
    }
    fclose(file);
    return true;
}

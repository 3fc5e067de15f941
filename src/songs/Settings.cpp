/*
 * Keeps the audio offset in a text file of name=value lines. readSettings splits the file with
 * readLines, picks the last offset line and passes its value through parseAudioOffset before
 * AudioOffsetMs takes it. writeAudioOffset splits the file the same way, puts the new offset line
 * in place of the old and writes the text back. It leaves AudioOffsetMs alone, so a caller that
 * wants the new offset at once sets that too.
 */
#include "Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Platform.h"

int32_t AudioOffsetMs = 0;

namespace {

constexpr const char* OffsetName = "offset";
// Longer lines, and files of more lines, are not settings anyone wrote.
constexpr size_t MaxLineLength = 200;
constexpr size_t MaxLines = 100;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The file's lines without their line ends; false when it cannot be read.
// Reading stops at MaxLines; a line past MaxLineLength is kept cut short,
// which makes it garbled.
bool readLines(std::vector<std::string>& lines) {
    FILE* file = fopen(SettingsPath, "rb");
    if (!file) return false;
    std::string line;
    bool tooLong = false;
    int c;
    while ((c = fgetc(file)) != EOF && lines.size() < MaxLines) {
        // Only '\n' ends a line; a '\r' before it stays in the text and is trimmed off when a name
        // or value is read.
        if (c == '\n') {
            lines.push_back(tooLong ? line + "..." : line);
            line.clear();
            tooLong = false;
        } else if (line.size() < MaxLineLength) {
            line.push_back(static_cast<char>(c));
        } else {
            // Marks the cut: "offset=5" followed by 300 spaces would otherwise trim to a valid 5,
            // but the added "..." makes parseAudioOffset refuse it.
            tooLong = true;
        }
    }
    // A last line without '\n' still counts, while a final '\n' adds no empty line.
    if ((!line.empty() || tooLong) && lines.size() < MaxLines) lines.push_back(tooLong ? line + "..." : line);
    fclose(file);
    return true;
}

bool isBlankOrComment(const std::string& line) {
    const std::string text = trimmed(line);
    return text.empty() || text[0] == '#';
}

// Spaces around the name are ignored, so " offset = 5" matches; "#offset=5" does not, as its name
// reads "#offset".
bool isOffsetLine(const std::string& line) {
    const size_t equals = line.find('=');
    return equals != std::string::npos && trimmed(line.substr(0, equals)) == OffsetName;
}

}  // namespace

bool parseAudioOffset(const std::string& text, int32_t& offset) {
    const std::string value = trimmed(text);
    if (value.empty()) return false;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long number = strtol(value.c_str(), &end, 10);
    // The whole text must be the number: "+20" gives 20, while "12ms" stops at 'm' and is refused.
    if (errno != 0 || *end != '\0' || end == value.c_str()) return false;
    if (number < -MaxAudioOffsetMs || number > MaxAudioOffsetMs) return false;
    offset = static_cast<int32_t>(number);
    return true;
}

bool readSettings() {
    // Reset first, so that every failing return below leaves 0.
    AudioOffsetMs = 0;
    std::vector<std::string> lines;
    if (!readLines(lines)) {
        logf("settings: %s not found, offset 0 ms\n", SettingsPath);
        return false;
    }
    // The last offset line decides; other lines are reported and skipped.
    const std::string* offsetValue = nullptr;
    std::string value;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (isBlankOrComment(line)) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            logf("settings: line %zu of %s is not name=value: %s\n", i + 1, SettingsPath,
                 trimmed(line).c_str());
            continue;
        }
        const std::string name = trimmed(line.substr(0, equals));
        if (name != OffsetName) {
            logf("settings: unknown setting %s in %s\n", name.c_str(), SettingsPath);
            continue;
        }
        // value is declared outside the loop because offsetValue points to it; a later offset line
        // overwrites it.
        value = trimmed(line.substr(equals + 1));
        offsetValue = &value;
    }
    if (!offsetValue) {
        logf("settings: no offset in %s, offset 0 ms\n", SettingsPath);
        return false;
    }
    int32_t offset = 0;
    if (!parseAudioOffset(*offsetValue, offset)) {
        logf(
            "settings: offset \"%s\" in %s is not a whole number of ms from %d to %d, "
            "offset 0 ms\n",
            offsetValue->c_str(), SettingsPath, -MaxAudioOffsetMs, MaxAudioOffsetMs);
        return false;
    }
    AudioOffsetMs = offset;
    logf("offset=%d\n", AudioOffsetMs);
    return true;
}

bool writeAudioOffset(int32_t offset) {
    std::vector<std::string> lines;
    readLines(lines);
    std::string text;
    bool written = false;
    for (const std::string& line : lines) {
        if (isOffsetLine(line)) {
            if (written) continue;  // one offset line is enough
            text += std::string(OffsetName) + "=" + std::to_string(offset) + "\n";
            written = true;
        } else {
            text += line + "\n";
        }
    }
    if (!written) text += std::string(OffsetName) + "=" + std::to_string(offset) + "\n";
    FILE* file = fopen(SettingsPath, "wb");
    if (!file) return false;
    const bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write.
    return fclose(file) == 0 && ok;
}

#include "CommandRecord.h"

#include "platform/Platform.h"

#include <cstring>

void CommandRecord::setName(const std::string& text) {
    std::memset(name, 0, sizeof name);
    std::strncpy(name, text.c_str(), sizeof name - 1);
}

namespace {

// Reads one field; a field the file does not hold in full keeps its value.
template <typename T>
void readField(FILE* file, uint16_t marker, T& field) {
    T value;
    if (fread(&value, sizeof value, 1, file) != 1) return;
    swapBytes(marker, &value, sizeof value);
    field = value;
}

template <typename T>
bool writeField(FILE* file, const T& field) {
    return fwrite(&field, sizeof field, 1, file) == 1;
}

}  // namespace

bool readCommandRecord(FILE* file, CommandRecord& record) {
    // A read error (a folder in the file's place, a failing disk) ends the
    // file as its end does.
    if (!file || feof(file) || ferror(file)) return false;
    uint16_t marker = CommandsFileMarker;
    uint16_t version = 0;
    readField(file, CommandsFileMarker, marker);
    readField(file, marker, version);
    readField(file, marker, record.command);
    readField(file, marker, record.target);
    char name[sizeof record.name];
    if (fread(name, sizeof name, 1, file) == 1) std::memcpy(record.name, name, sizeof name);
    record.name[sizeof record.name - 1] = '\0';
    readField(file, marker, record.repeat);
    if (feof(file) || ferror(file)) return false;
    readField(file, marker, record.key);
    readField(file, marker, record.axisIndex);
    readField(file, marker, record.axisJoystick);
    readField(file, marker, record.axisValue);
    readField(file, marker, record.axisEventType);
    readField(file, marker, record.button);
    readField(file, marker, record.buttonJoystick);
    readField(file, marker, record.buttonEventType);
    readField(file, marker, record.buttonState);
    readField(file, marker, record.hatEventType);
    readField(file, marker, record.hatJoystick);
    readField(file, marker, record.hat);
    readField(file, marker, record.hatMask);
    if (version > 1) readField(file, marker, record.axisSign);
    return true;
}

bool writeCommandRecord(FILE* file, const CommandRecord& record) {
    if (!file) return false;
    bool ok = writeField(file, CommandsFileMarker) && writeField(file, CommandsFileVersion) &&
              writeField(file, record.command) && writeField(file, record.target) &&
              fwrite(record.name, sizeof record.name, 1, file) == 1 &&
              writeField(file, record.repeat) && writeField(file, record.key) &&
              writeField(file, record.axisIndex) && writeField(file, record.axisJoystick) &&
              writeField(file, record.axisValue) && writeField(file, record.axisEventType) &&
              writeField(file, record.button) && writeField(file, record.buttonJoystick) &&
              writeField(file, record.buttonEventType) && writeField(file, record.buttonState) &&
              writeField(file, record.hatEventType) && writeField(file, record.hatJoystick) &&
              writeField(file, record.hat) && writeField(file, record.hatMask) &&
              writeField(file, record.axisSign);
    return ok;
}

bool writeCommandsFile(const std::string& path, const std::vector<CommandRecord>& records) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = true;
    for (const CommandRecord& record : records) ok = writeCommandRecord(file, record) && ok;
    return fclose(file) == 0 && ok;
}

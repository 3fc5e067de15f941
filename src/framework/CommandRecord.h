// One binding of a key, joystick button, axis side or hat direction to a
// target input id and a command code, and the binary commands file of them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint8_t NoBinding = 255;
constexpr uint16_t CommandsFileMarker = 255;
constexpr uint16_t CommandsFileVersion = 2;
// The game's and the menus' commands files, and the marker their
// replacement as a pair leaves until both are in place.
constexpr const char* GameCommandsPath = "./res/commandsgp2x";
constexpr const char* MenuCommandsPath = "./res/commandsmenugp2x";
constexpr const char* CommandsPairPath = "./res/commands.pair";

// The SDL event type bytes a record stores with its axis, hat and button
// bindings. A button binding that carries its event type was learned from
// a controller (the standard files leave these bytes 0): its button is a
// plain button even among the numbers the console gives its stick.
constexpr uint8_t AxisEventType = 7;
constexpr uint8_t HatEventType = 9;
constexpr uint8_t ButtonEventType = 10;

// Added to a key symbol in a record's key: that key pressed with Shift.
constexpr int32_t ShiftedKey = 0x10000;

struct CommandRecord {
    uint16_t target = 0;
    uint16_t command = 0;
    uint8_t repeat = 0;
    char name[256] = {};
    int32_t key = 0;
    uint8_t axisEventType = 0;
    uint8_t axisJoystick = NoBinding;
    uint8_t axisIndex = NoBinding;
    int16_t axisValue = 0;
    uint8_t buttonEventType = 0;
    uint8_t buttonJoystick = NoBinding;
    uint8_t button = NoBinding;
    uint8_t buttonState = 0;
    uint8_t hatEventType = 0;
    uint8_t hatJoystick = NoBinding;
    uint8_t hat = NoBinding;
    uint8_t hatMask = 0;
    uint8_t axisSign = 0;

    void setName(const std::string& text);
    bool isLearnedButton() const { return buttonEventType == ButtonEventType; }
};

// Reads the next record into record, which keeps whatever fields a record
// cut short after its repeat byte did not reach. False at the end.
bool readCommandRecord(FILE* file, CommandRecord& record);
bool writeCommandRecord(FILE* file, const CommandRecord& record);

// What a commands file on the card is: records read as written, none at
// all, or bytes that are no commands file (a wrong marker or version, a
// record cut short, a fifo or folder in its place, a file far too large).
enum class CommandsFileState { Sound, Missing, Damaged };
// Looks at path without waiting on it (a fifo there never blocks).
CommandsFileState commandsFileState(const std::string& path);

// The bytes of a commands file of records, in file order.
bool commandsFileBytes(const std::vector<CommandRecord>& records, std::string& bytes);

// Writes records to path in file order; false when it cannot be created.
bool writeCommandsFile(const std::string& path, const std::vector<CommandRecord>& records);

#include "framework/Scene.h"
#include "support/SceneHelpers.h"
#include "simulation/SimulatedDevices.h"
#include "support/GameWorld.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

// The bytes of one record as a machine of the given byte order writes them.
std::string recordBytes(const CommandRecord& r, int version, bool bigEndian) {
    std::string out;
    auto put = [&](uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian ? (size - 1 - i) * 8 : i * 8;
            out.push_back(static_cast<char>((value >> shift) & 0xff));
        }
    };
    put(255, 2);
    put(version, 2);
    put(r.command, 2);
    put(r.target, 2);
    out.append(r.name, 256);
    put(r.repeat, 1);
    put(static_cast<uint32_t>(r.key), 4);
    put(r.axisIndex, 1);
    put(r.axisJoystick, 1);
    put(static_cast<uint16_t>(r.axisValue), 2);
    put(r.axisEventType, 1);
    put(r.button, 1);
    put(r.buttonJoystick, 1);
    put(r.buttonEventType, 1);
    put(r.buttonState, 1);
    put(r.hatEventType, 1);
    put(r.hatJoystick, 1);
    put(r.hat, 1);
    put(r.hatMask, 1);
    if (version > 1) put(r.axisSign, 1);
    return out;
}

CommandRecord sample(uint16_t target, uint16_t command, uint8_t button) {
    CommandRecord record;
    record.setName("REC");
    record.target = target;
    record.command = command;
    record.button = button;
    record.buttonJoystick = 0;
    record.repeat = 1;
    record.key = 0x01020304;
    record.axisValue = -300;
    record.axisSign = 255;
    return record;
}

class CommandsFileTest : public testing::Test {
protected:
    ~CommandsFileTest() override { scene->end(); }
    SimulatedDevices machine;
    ScratchFolder folder;
    TestScene* scene = new TestScene;
};

TEST_F(CommandsFileTest, ReadsEitherByteOrder) {
    for (bool bigEndian : {false, true}) {
        writeFile("map", recordBytes(sample(3, 10, 12), 2, bigEndian) +
                             recordBytes(sample(4, 1, 14), 2, bigEndian));
        ASSERT_TRUE(scene->loadCommands("map"));
        ASSERT_EQ(scene->commands.size(), 2u) << "big-endian " << bigEndian;
        EXPECT_EQ(scene->commands[0].target, 3);
        EXPECT_EQ(scene->commands[0].command, 10);
        EXPECT_EQ(scene->commands[0].key, 0x01020304);
        EXPECT_EQ(scene->commands[0].axisValue, -300);
        EXPECT_EQ(scene->commands[1].button, 14);
        EXPECT_STREQ(scene->commands[1].name, "REC");
    }
}

TEST_F(CommandsFileTest, VersionOneThenVersionTwo) {
    // In the other byte order the version must be swapped too, or version 1
    // reads as 256 and its record takes a byte of the next one.
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        CommandRecord first = sample(1, 2, 3);
        first.axisSign = 1;  // a version 1 record has none: the working record's value stays
        writeFile("map", recordBytes(first, 1, bigEndian) + recordBytes(sample(5, 6, 7), 2, bigEndian));
        ASSERT_TRUE(scene->loadCommands("map"));
        ASSERT_EQ(scene->commands.size(), 2u);
        EXPECT_EQ(scene->commands[0].axisSign, 0);
        EXPECT_EQ(scene->commands[0].button, 3);
        EXPECT_EQ(scene->commands[1].target, 5);
        EXPECT_EQ(scene->commands[1].command, 6);
        EXPECT_EQ(scene->commands[1].axisSign, 255);
    }
}

// A stream that gives its bytes and then fails, as a failing disk does.
ssize_t readThenFail(void* cookie, char* buffer, size_t size) {
    auto* rest = static_cast<std::string*>(cookie);
    if (rest->empty()) {
        errno = EIO;
        return -1;
    }
    const size_t n = std::min(size, rest->size());
    rest->copy(buffer, n);
    rest->erase(0, n);
    return static_cast<ssize_t>(n);
}

TEST_F(CommandsFileTest, ReadErrorEndsTheFileWithTheRecordsReadSoFarAndNoFileIsWaitedOn) {
    // A folder or a fifo in the file's place is not read at all (a fifo
    // would wait for a writer): the map stays as it was.
    makeFolder("folder");
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    scene->commands = {sample(1, 1, 9)};
    for (const char* path : {"folder", "fifo"}) {
        EXPECT_FALSE(scene->loadCommands(path)) << path;
        EXPECT_EQ(scene->commands.size(), 1u) << path;
        EXPECT_EQ(commandsFileState(path), CommandsFileState::Damaged) << path;
    }

    std::string bytes = recordBytes(sample(1, 1, 9), 2, false);
    FILE* stream = fopencookie(&bytes, "r", cookie_io_functions_t{readThenFail, nullptr, nullptr, nullptr});
    ASSERT_NE(stream, nullptr);
    CommandRecord record;
    int read = 0;
    while (read < 10 && readCommandRecord(stream, record)) ++read;
    fclose(stream);
    EXPECT_EQ(read, 1);
    EXPECT_EQ(record.button, 9);
}

TEST_F(CommandsFileTest, TruncatedRecords) {
    const std::string whole = recordBytes(sample(1, 1, 9), 2, false);
    const std::string next = recordBytes(sample(2, 4, 11), 2, false);
    // Cut before the repeat byte (offset 264): the record is dropped.
    writeFile("map", whole + next.substr(0, 264));
    ASSERT_TRUE(scene->loadCommands("map"));
    EXPECT_EQ(scene->commands.size(), 1u);
    // Cut right after it: accepted, with the previous record's later fields.
    writeFile("map", whole + next.substr(0, 265));
    ASSERT_TRUE(scene->loadCommands("map"));
    ASSERT_EQ(scene->commands.size(), 2u);
    EXPECT_EQ(scene->commands[1].target, 2);
    EXPECT_EQ(scene->commands[1].button, 9);
}

TEST_F(CommandsFileTest, NameIsAlwaysTerminated) {
    CommandRecord record = sample(1, 1, 9);
    std::string bytes = recordBytes(record, 2, false);
    for (int i = 8; i < 8 + 256; ++i) bytes[i] = 'Z';
    writeFile("map", bytes);
    ASSERT_TRUE(scene->loadCommands("map"));
    ASSERT_EQ(scene->commands.size(), 1u);
    EXPECT_EQ(std::string(scene->commands[0].name).size(), 255u);
}

TEST_F(CommandsFileTest, MissingFileKeepsTheMapSilently) {
    scene->commands = {sample(1, 1, 9)};
    const std::string output = capturedOutput([&] { EXPECT_FALSE(scene->loadCommands("none")); });
    EXPECT_EQ(output, "");
    EXPECT_EQ(scene->commands.size(), 1u);
}

TEST_F(CommandsFileTest, SaveWritesWhatLoadReads) {
    scene->commands = {sample(1, 10, 9), sample(4, 1, 14)};
    ASSERT_TRUE(scene->saveCommands("map"));
    EXPECT_EQ(readFile("map"), recordBytes(scene->commands[0], 2, false) +
                                   recordBytes(scene->commands[1], 2, false));
}

// The files the build ships, against bytes written out by hand.
std::string standardRecord(const char* name, uint16_t target, uint16_t command, uint8_t button,
                           char repeat = '\x01', int32_t key = 0) {
    std::string out = {'\xff', 0, 2, 0, static_cast<char>(command), 0, static_cast<char>(target), 0};
    std::string field(256, '\0');
    field.replace(0, std::string(name).size(), name);
    out += field;
    out += repeat;                                   // repeat
    for (int shift : {0, 8, 16, 24}) out += static_cast<char>(key >> shift & 0xff);  // key
    out += "\xff\xff";                               // axis index, axis joystick
    out += std::string(3, '\0');                     // axis value, axis event type
    out += static_cast<char>(button);                // button
    out += std::string(4, '\0');                     // joystick 0, event type, state, hat event type
    out += "\xff\xff";                               // hat joystick, hat
    out += std::string(2, '\0');                     // hat mask, axis sign
    return out;
}

TEST(StandardCommandsFiles, AreByteForByteTheShippedTables) {
    // Written as the build writes them; the build's own folder may hold a learned map.
    ScratchFolder folder;
    copyStandardCommands();
    const std::string res = "res/";
    EXPECT_EQ(readFile(res + "commandsgp2x"),
              standardRecord("LEFT", 1, 1, 15) + standardRecord("DOWN", 2, 1, 13) +
                  standardRecord("UP", 3, 1, 12) + standardRecord("RIGHT", 4, 1, 14) +
                  standardRecord("SELECT", 1, 10, 9));
    EXPECT_EQ(readFile(res + "commandsmenugp2x"),
              standardRecord("LEFT", 1, 1, 2) + standardRecord("DOWN", 1, 4, 4) +
                  standardRecord("UP", 1, 3, 0) + standardRecord("RIGHT", 1, 2, 6) +
                  standardRecord("SELECT", 1, 10, 13) + standardRecord("SLOWER", 1, 12, 10, 1, 0x10000 + 's') +
                  standardRecord("FASTER", 1, 14, 11, 1, 's') + standardRecord("ORDER", 1, 15, 9, 0, 'o') +
                  standardRecord("LIFE", 1, 13, 15, 0, 'l') + standardRecord("REVERSE", 1, 16, 14, 0, 'r') +
                  standardRecord("RATE UP", 1, 17, 12, 1, 'p') +
                  standardRecord("RATE DOWN", 1, 18, 18, 1, 0x10000 + 'p'));
}

}  // namespace

/*
 * Turns bindings into packed binary records and back, field by field, so no struct padding reaches
 * the file. Each record carries its own marker and version. The field order in readCommandRecord
 * and writeCommandRecord and the lengths in commandsFileState describe one layout and have to
 * change together. Saving runs from writeCommandsFile through commandsFileBytes, which collects
 * the records in memory, to replaceFile.
 */
#include "CommandRecord.h"

#include "storage/AtomicFile.h"
#include "platform/Platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void CommandRecord::setName(const std::string& text) {
    // The whole array goes to the file, so bytes of a longer earlier name must not stay behind.
    // The copy stops at 255 bytes, which keeps the last one zero.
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
    // Bytes go out in the machine's own order; the marker at the head of the record shows which
    // one that was.
    return fwrite(&field, sizeof field, 1, file) == 1;
}

}  // namespace

bool readCommandRecord(FILE* file, CommandRecord& record) {
    // A read error (a folder in the file's place, a failing disk) ends the
    // file as its end does.
    if (!file || feof(file) || ferror(file)) return false;
    uint16_t marker = CommandsFileMarker;
    uint16_t version = 0;
    // The marker is read against the constant, then passed on as it arrived: bytes 00 ff read on a
    // little-endian machine give 0xff00, which tells swapBytes that the order differs.
    readField(file, CommandsFileMarker, marker);
    readField(file, marker, version);
    readField(file, marker, record.command);
    readField(file, marker, record.target);
    char name[sizeof record.name];
    if (fread(name, sizeof name, 1, file) == 1) std::memcpy(record.name, name, sizeof name);
    // The file may hold 256 non-zero bytes here, so the terminator is set whatever was read.
    record.name[sizeof record.name - 1] = '\0';
    readField(file, marker, record.repeat);
    // feof turns true only after a read has run short, so the call after the last record gets past
    // the first check and ends here. By then a cut record may already have changed the earlier
    // fields.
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
    // Version 1 records end at hatMask; reading on would take the first marker byte of the next
    // record.
    if (version > 1) readField(file, marker, record.axisSign);
    return true;
}

bool writeCommandRecord(FILE* file, const CommandRecord& record) {
    if (!file) return false;
    // The chain stops at the first failed write, leaving a partial record in the stream.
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

CommandsFileState commandsFileState(const std::string& path) {
    // Bytes of a record of each version, and a file size no real map comes near.
    constexpr size_t VersionOneBytes = 282, VersionTwoBytes = 283;
    constexpr off_t MostBytes = 1024 * 1024;
    // Without O_NONBLOCK, opening a fifo waits for a writer. The type and size are then taken from
    // the open descriptor, so they belong to the file that is read.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // Any other failure, such as refused permission, counts as Damaged, not Missing.
    if (file < 0) return errno == ENOENT ? CommandsFileState::Missing : CommandsFileState::Damaged;
    struct stat status;
    const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
                         status.st_size <= MostBytes;
    std::string bytes;
    if (regular) {
        bytes.resize(static_cast<size_t>(status.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            // read may deliver less than asked or be interrupted by a signal, hence the loop.
            const ssize_t n = read(file, &bytes[got], bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // Drops the zero filling past the bytes really read, so it is not checked as records.
        bytes.resize(got);
    }
    close(file);
    if (!regular || bytes.empty()) return CommandsFileState::Damaged;
    // Every record opens with the marker and a version it knows, in one
    // byte order or the other, and ends inside the file.
    for (size_t at = 0; at < bytes.size();) {
        if (bytes.size() - at < 4) return CommandsFileState::Damaged;
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
        const bool little = byte(0) == 0xff && byte(1) == 0;
        const bool big = byte(0) == 0 && byte(1) == 0xff;
        if (!little && !big) return CommandsFileState::Damaged;
        const unsigned version = little ? byte(2) | byte(3) << 8 : byte(2) << 8 | byte(3);
        if (version != 1 && version != 2) return CommandsFileState::Damaged;
        // Version 1 adds up as marker and version 4, command and target 4, name 256, repeat 1, key
        // 4, axis 5, button 4 and hat 4: 282. axisSign makes it 283.
        const size_t length = version == 1 ? VersionOneBytes : VersionTwoBytes;
        if (bytes.size() - at < length) return CommandsFileState::Damaged;
        // Two version 2 records move at from 0 to 283 to 566, the exact size, which ends the loop.
        at += length;
    }
    return CommandsFileState::Sound;
}

bool commandsFileBytes(const std::vector<CommandRecord>& records, std::string& bytes) {
    char* buffer = nullptr;
    size_t length = 0;
    FILE* memory = open_memstream(&buffer, &length);
    if (!memory) return false;
    bool ok = true;
    for (const CommandRecord& record : records) ok = writeCommandRecord(memory, record) && ok;
    // The buffer and its length are final only once the stream is closed, so this comes before
    // they are used.
    ok = fclose(memory) == 0 && ok;
    bytes = ok && buffer ? std::string(buffer, length) : std::string();
    // The buffer of open_memstream is left to the caller to free, also after a failure.
    free(buffer);
    return ok;
}

bool writeCommandsFile(const std::string& path, const std::vector<CommandRecord>& records) {
    // The records are laid out in memory first, so that the file on the card
    // is replaced whole: a crash in between leaves the old map.
    std::string bytes;
    if (!commandsFileBytes(records, bytes)) return false;
    std::string problem;
    if (!replaceFile(path, bytes, &problem)) {
        logf("could not save %s: %s\n", path.c_str(), problem.c_str());
        return false;
    }
    return true;
}

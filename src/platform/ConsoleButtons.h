// The console's own buttons, read from its GPIO device: one 4-byte read
// gives the mask of the buttons held, a bit each. Each change of a bit is a
// press or a release of the joystick button the console's SDL numbers it
// with, dated by the caller's clock at the read that saw it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One bit of the device's mask and the joystick button it stands for.
struct ButtonBit {
    uint8_t bit;
    uint8_t button;
};

// Every button the device reports, in the order their changes are given.
extern const ButtonBit ConsoleButtonBits[];
extern const size_t ConsoleButtonCount;

// A button that went down or came up.
struct ButtonChange {
    uint8_t button;  // the joystick button number (res/commandsgp2x's)
    bool down;
    uint32_t at;     // milliseconds (the platform clock) of the read that saw it
};

// The changes from mask before to mask after, in the table's order, dated
// at; appended to changes. Bits outside the table are no buttons.
void appendButtonChanges(uint32_t before, uint32_t after, uint32_t at, std::vector<ButtonChange>& changes);

class ConsoleButtons {
public:
    ConsoleButtons() = default;
    ConsoleButtons(const ConsoleButtons&) = delete;
    ConsoleButtons& operator=(const ConsoleButtons&) = delete;
    ~ConsoleButtons();

    // Opens the device (O_RDWR | O_NDELAY, as the console's driver wants
    // it); false when there is none. Every button counts as up until read.
    bool open(const char* path);
    void close();
    bool isOpen() const { return device >= 0; }

    // One read of the device: what changed since the last whole mask is
    // appended to changes, dated now. Nothing to read (a stand-in with no
    // new mask) changes nothing; a mask that comes in pieces counts once
    // whole. Costs one system call when nothing changed: cheap enough to
    // call many times a frame.
    void poll(uint32_t now, std::vector<ButtonChange>& changes);
    // The buttons' mask as last read whole.
    uint32_t mask() const { return held; }

private:
    int device = -1;      // owned file descriptor, -1 when closed
    uint32_t held = 0;
    uint8_t pending[4] = {};  // the start of a mask read short
    size_t pendingBytes = 0;
};

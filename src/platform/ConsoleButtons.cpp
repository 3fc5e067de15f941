#include "ConsoleButtons.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Bit of the device's mask → the console SDL's joystick button. The only
// place that knows the device's layout (docs/handheld.md names where it is
// from): a bit found elsewhere on some console is one line here.
const ButtonBit ConsoleButtonBits[] = {
    {0, 0},    // up
    {1, 1},    // up-left
    {2, 2},    // left
    {3, 3},    // down-left
    {4, 4},    // down
    {5, 5},    // down-right
    {6, 6},    // right
    {7, 7},    // up-right
    {8, 8},    // start
    {9, 9},    // select
    {10, 10},  // L
    {11, 11},  // R
    {12, 12},  // A
    {13, 13},  // B
    {14, 14},  // X
    {15, 15},  // Y
    {16, 16},  // volume up
    {17, 17},  // volume down
    {27, 18},  // the stick pressed in
};
const size_t ConsoleButtonCount = sizeof ConsoleButtonBits / sizeof ConsoleButtonBits[0];

void appendButtonChanges(uint32_t before, uint32_t after, uint32_t at, std::vector<ButtonChange>& changes) {
    const uint32_t changed = before ^ after;
    if (changed == 0) return;
    for (const ButtonBit& entry : ConsoleButtonBits) {
        const uint32_t bit = uint32_t{1} << entry.bit;
        if (changed & bit) changes.push_back({entry.button, (after & bit) != 0, at});
    }
}

ConsoleButtons::~ConsoleButtons() { close(); }

bool ConsoleButtons::open(const char* path) {
    close();
    device = ::open(path, O_RDWR | O_NDELAY);
    return device >= 0;
}

void ConsoleButtons::close() {
    if (device >= 0) ::close(device);
    device = -1;
    held = 0;
    pendingBytes = 0;
}

void ConsoleButtons::poll(uint32_t now, std::vector<ButtonChange>& changes) {
    if (device < 0) return;
    const ssize_t got = ::read(device, pending + pendingBytes, sizeof pending - pendingBytes);
    if (got <= 0) return;
    pendingBytes += static_cast<size_t>(got);
    if (pendingBytes < sizeof pending) return;
    pendingBytes = 0;
    uint32_t mask;
    std::memcpy(&mask, pending, sizeof mask);  // the console's own byte order
    appendButtonChanges(held, mask, now, changes);
    held = mask;
}

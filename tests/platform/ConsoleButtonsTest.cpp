// The console's buttons from stand-ins for its GPIO device: a file whose
// masks are read one a poll, and a FIFO the masks arrive through later.
#include "platform/ConsoleButtons.h"
#include "platform/PlatformDevices.h"
#include "platform/SceneEvents.h"
#include "simulation/SimulatedDevices.h"
#include "support/TestFiles.h"

#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Found by the assertions' argument lookup: beside the type.
bool operator==(const ButtonChange& a, const ButtonChange& b) {
    // The time counts too: a change reported with the right button but another poll's time is
    // unequal.
    return a.button == b.button && a.down == b.down && a.at == b.at;
}

// The button is cast to int because a byte-sized integer streamed as it stands prints as a
// character, not as a number.
void PrintTo(const ButtonChange& change, std::ostream* out) {
    *out << int(change.button) << (change.down ? " down" : " up") << " at " << change.at;
}

namespace {

// The mask's four bytes in the machine's own order, as they lie in memory.
std::string maskBytes(uint32_t mask) { return std::string(reinterpret_cast<const char*>(&mask), sizeof mask); }

// The one is unsigned and 32 bits wide, so that bit(31) is a valid shift.
constexpr uint32_t bit(int n) { return uint32_t{1} << n; }

TEST(ConsoleButtons, EveryMaskReadBecomesTheChangesOfItsBitsInTheTablesOrder) {
    // Each row lists only what differs from the row before, by rising button number. In the fourth
    // row, bit 12 goes out while 8, 9, 16, 17 and 27 come on, so the release of 12 stands between
    // the presses of 9 and 16. Bit 27 is button 18, while bit 18 itself is no button.
    const struct {
        uint32_t mask;
        std::vector<std::pair<int, bool>> changes;  // button, down
    } reads[] = {
        {bit(0), {{0, true}}},                                 // up
        {bit(0) | bit(12), {{12, true}}},                      // up held, A pressed
        {bit(12), {{0, false}}},                               // up let go
        {bit(8) | bit(9) | bit(16) | bit(17) | bit(27),        // start, select, volume, the stick's click; A let go
         {{8, true}, {9, true}, {12, false}, {16, true}, {17, true}, {18, true}}},
        {bit(8) | bit(9) | bit(16) | bit(17) | bit(27), {}},   // the same mask: nothing
        {bit(8) | bit(9) | bit(16) | bit(17) | bit(27) | bit(18) | bit(26) | bit(28) | bit(31), {}},  // no buttons
        {bit(1) | bit(3) | bit(5) | bit(7) | bit(10) | bit(11) | bit(13) | bit(14) | bit(15),
         {{1, true}, {3, true}, {5, true}, {7, true}, {8, false}, {9, false}, {10, true}, {11, true}, {13, true},
          {14, true}, {15, true}, {16, false}, {17, false}, {18, false}}},
        {bit(2) | bit(4) | bit(6),
         {{1, false}, {2, true}, {3, false}, {4, true}, {5, false}, {6, true}, {7, false}, {10, false}, {11, false},
          {13, false}, {14, false}, {15, false}}},
        {0, {{2, false}, {4, false}, {6, false}}},
    };
    ScratchFolder folder;
    std::string file;
    // Nine masks of four bytes lie back to back, 36 bytes, so a poll that took more than one would
    // merge rows and fail the comparison.
    for (const auto& read : reads) file += maskBytes(read.mask);
    writeFile("gpio", file);
    ConsoleButtons buttons;
    ASSERT_TRUE(buttons.open("gpio"));
    uint32_t now = 5000;
    for (const auto& read : reads) {
        std::vector<ButtonChange> changes;
        buttons.poll(now, changes);
        std::vector<ButtonChange> expected;
        // Every change of a poll carries the time handed to that poll: 5000 for the first row,
        // 5002 for the second.
        for (const auto& [button, down] : read.changes) expected.push_back({uint8_t(button), down, now});
        EXPECT_EQ(changes, expected) << "mask " << std::hex << read.mask;
        // The mask is kept as read, including bits that belong to no button, as in the sixth row.
        EXPECT_EQ(buttons.mask(), read.mask);
        now += 2;
    }
    // The file's end: nothing more is read, and nothing changes.
    std::vector<ButtonChange> changes;
    buttons.poll(now, changes);
    EXPECT_TRUE(changes.empty());
}

TEST(ConsoleButtons, AFifoWithNothingNewChangesNothingAndAMaskInPiecesCountsOnceWhole) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo("gpio", 0600), 0);
    ConsoleButtons buttons;
    ASSERT_TRUE(buttons.open("gpio"));  // opened O_RDWR | O_NDELAY: never blocks
    // Opening a FIFO for writing alone waits until someone has it open for reading, so the buttons
    // must be opened first.
    const int writer = open("gpio", O_WRONLY);
    ASSERT_GE(writer, 0);
    std::vector<ButtonChange> changes;
    buttons.poll(10, changes);
    EXPECT_TRUE(changes.empty());
    const std::string mask = maskBytes(bit(13) | bit(4));
    // Bits 13 and 4 make 0x2010. On a little-endian machine both set bits are already in these
    // three bytes, yet neither may show before the fourth arrives.
    ASSERT_EQ(write(writer, mask.data(), 3), 3);
    buttons.poll(12, changes);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(buttons.mask(), 0u);
    ASSERT_EQ(write(writer, mask.data() + 3, 1), 1);
    buttons.poll(14, changes);
    // Both presses bear 14, the time of the poll that completed the mask, not 12, when its first
    // bytes were there.
    EXPECT_EQ(changes, (std::vector<ButtonChange>{{4, true, 14}, {13, true, 14}}));
    changes.clear();
    // Seven polls, from 16 to 28, find the FIFO empty; the held buttons are neither repeated nor
    // released.
    for (uint32_t now = 16; now < 30; now += 2) buttons.poll(now, changes);
    EXPECT_TRUE(changes.empty());
    // Bit 4 stays set, so only button 13 changes.
    const std::string released = maskBytes(bit(4));
    ASSERT_EQ(write(writer, released.data(), 4), 4);
    buttons.poll(31, changes);
    EXPECT_EQ(changes, (std::vector<ButtonChange>{{13, false, 31}}));
    close(writer);
}

TEST(ConsoleButtons, WithoutADeviceThereAreNoButtonsAndNoError) {
    ConsoleButtons buttons;
    EXPECT_FALSE(buttons.open("/no/such/GPIO"));
    std::vector<ButtonChange> changes;
    buttons.poll(1, changes);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(openConsoleButtons("/no/such/GPIO"));
    SimulatedDevices machine;
    // The shared poll must also do nothing after a failed open, leaving the event queue empty.
    pollConsoleButtons(1);
    SDL_Event event;
    EXPECT_EQ(SDL_PollEvent(&event), 0);
}

// The real event pump reads the device and queues the joystick button
// events the scenes take, in the order read.
TEST(ConsoleButtons, TheEventPumpQueuesEachChangeAsAJoystickButtonEvent) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo("gpio", 0600), 0);
    // An event left in the queue from before would fail the type check in the loop below.
    drainEvents();
    ASSERT_TRUE(openConsoleButtons("gpio"));
    const int writer = open("gpio", O_WRONLY);
    ASSERT_GE(writer, 0);
    // Both masks wait in the FIFO before the first pump. Bit 15 is pressed in one and released in
    // the other, so reading only the latest mask would lose the press.
    const std::string masks = maskBytes(bit(15) | bit(27)) + maskBytes(bit(27));
    ASSERT_EQ(write(writer, masks.data(), masks.size()), ssize_t(masks.size()));
    std::vector<std::string> seen;
    for (int poll = 0; poll < 3; ++poll) {
        devices().pumpEvents();
        SDL_Event event;
        while (devices().pollEvent(&event)) {
            ASSERT_TRUE(event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP);
            EXPECT_EQ(event.jbutton.which, 0);
            EXPECT_EQ(event.jbutton.state, event.type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED);
            seen.push_back((event.type == SDL_JOYBUTTONDOWN ? "down " : "up ") + std::to_string(event.jbutton.button));
        }
        // The bar closes each pump's events, showing that one pump takes one mask: two presses,
        // then one release, then nothing.
        seen.push_back("|");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"down 15", "down 18", "|", "up 15", "|", "|"}));
    // These buttons are held by no local object, so leaving the test would not close them as it
    // does in the tests above.
    closeConsoleButtons();
    close(writer);
}

}  // namespace

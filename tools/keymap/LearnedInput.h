// One input of the player's controller as the key-learning tool catches
// it: a key, a joystick button, a hat direction or one side of an axis.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "framework/CommandRecord.h"

// None: a step the player skipped, which binds nothing.
enum class InputKind : uint8_t { Key, Button, Hat, Axis, None };

struct LearnedInput {
    InputKind kind = InputKind::Key;
    int32_t key = 0;       // SDL key symbol
    uint8_t joystick = 0;  // joystick index of a button, hat or axis
    uint8_t index = 0;     // button, hat or axis number
    int16_t value = 0;     // hat direction bit, or the axis side (+32767 or -32767)

    bool operator==(const LearnedInput& other) const;
};

// Turns events into presses: a key or button going down, a hat moving
// from its centre to one direction, an axis pushed past the input layer's
// press limit from inside its release limit. Releases, diagonals and
// small axis motion are no presses.
class InputCatcher {
public:
    std::optional<LearnedInput> press(const SDL_Event& event);

private:
    std::map<std::pair<uint8_t, uint8_t>, int> axisSide;  // (joystick, axis): -1, 0, 1
    std::map<std::pair<uint8_t, uint8_t>, uint8_t> hatValue;
};

// Escape and the console's quit button (joystick button 8) step back.
bool isStepBack(const SDL_Event& event);

// "key a", "button 3 (pad 1)", "hat 0 up (pad 0)", "axis 1 - (pad 0)", "skipped".
std::string describe(const LearnedInput& input);

// Sets record's binding of input's kind, with the event type byte that
// marks a learned binding.
void bindInput(CommandRecord& record, const LearnedInput& input);

/*
 * Turns SDL events into single presses and turns those into screen text or record bindings.
 * InputCatcher remembers the last position of each hat and axis, because their events report
 * positions and not presses; keys and buttons need no memory. The LearnedInput it returns can be
 * compared, described and bound without the event.
 */
#include "LearnedInput.h"

#include <cstdlib>

#include "framework/Scene.h"

namespace {
constexpr int16_t AxisSideValue = 32767;
constexpr uint8_t NegativeAxisSign = 255;
}  // namespace

// Compares only the fields that the kind uses: a key ignores the joystick fields, and a button
// ignores value. Two skipped answers compare equal, so callers looking for a used input must leave
// them out.
bool LearnedInput::operator==(const LearnedInput& other) const {
    if (kind != other.kind) return false;
    if (kind == InputKind::Key) return key == other.key;
    return joystick == other.joystick && index == other.index &&
           (kind == InputKind::Button || value == other.value);
}

std::optional<LearnedInput> InputCatcher::press(const SDL_Event& event) {
    LearnedInput input;
    switch (event.type) {
        case SDL_KEYDOWN:
            // Symbol 0 is SDL's unknown key; taking it would make different unnamed keys look like
            // the same input.
            if (event.key.keysym.sym == 0) return std::nullopt;
            input.kind = InputKind::Key;
            input.key = event.key.keysym.sym;
            return input;
        case SDL_JOYBUTTONDOWN:
            input.kind = InputKind::Button;
            input.joystick = event.jbutton.which;
            input.index = event.jbutton.button;
            return input;
        case SDL_JOYHATMOTION: {
            // A hat not seen before starts at 0, which is SDL_HAT_CENTERED, so its first move can
            // count.
            uint8_t& previous = hatValue[{event.jhat.which, event.jhat.hat}];
            const uint8_t value = event.jhat.value;
            const bool fromCentre = previous == SDL_HAT_CENTERED;
            // Stored before the checks so that refused positions count as well: from centre to
            // up-right to up gives no press, because the hat was not centred just before up. It
            // must return to centre first.
            previous = value;
            const bool oneDirection = value == SDL_HAT_UP || value == SDL_HAT_RIGHT ||
                                      value == SDL_HAT_DOWN || value == SDL_HAT_LEFT;
            if (!fromCentre || !oneDirection) return std::nullopt;
            input.kind = InputKind::Hat;
            input.joystick = event.jhat.which;
            input.index = event.jhat.hat;
            input.value = value;
            return input;
        }
        case SDL_JOYAXISMOTION: {
            int& side = axisSide[{event.jaxis.which, event.jaxis.axis}];
            const int value = event.jaxis.value;
            // Only this inner range releases the axis. Between the two limits side keeps its
            // value, so a stick trembling around the press limit gives one press, not several.
            if (std::abs(value) <= AxisReleaseLimit) {
                side = 0;
                return std::nullopt;
            }
            if (std::abs(value) <= AxisPressLimit) return std::nullopt;
            const int newSide = value > 0 ? 1 : -1;
            // Only the same side is refused: a swing from right to left with no event near the
            // centre still gives a press for the left.
            if (side == newSide) return std::nullopt;  // still held
            side = newSide;
            input.kind = InputKind::Axis;
            input.joystick = event.jaxis.which;
            input.index = event.jaxis.axis;
            // The full side value replaces the measured one, so pushes of different strength
            // compare equal: 20000 and 30000, if past the press limit, both become 32767.
            input.value = static_cast<int16_t>(newSide * AxisSideValue);
            return input;
        }
        default:
            return std::nullopt;
    }
}

// The button counts on any joystick, as its number alone is compared.
bool isStepBack(const SDL_Event& event) {
    return (event.type == SDL_KEYDOWN && event.key.keysym.sym == EscapeKey) ||
           (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == QuitButton);
}

std::string describe(const LearnedInput& input) {
    const std::string pad = " (pad " + std::to_string(input.joystick) + ")";
    switch (input.kind) {
        case InputKind::Key:
            return std::string("key ") + SDL_GetKeyName(static_cast<SDLKey>(input.key));
        case InputKind::Button:
            return "button " + std::to_string(input.index) + pad;
        case InputKind::Hat: {
            // The last case needs no test, since press lets through only the four single
            // directions.
            const char* direction = input.value == SDL_HAT_UP      ? "up"
                                    : input.value == SDL_HAT_RIGHT ? "right"
                                    : input.value == SDL_HAT_DOWN  ? "down"
                                                                   : "left";
            return "hat " + std::to_string(input.index) + " " + direction + pad;
        }
        case InputKind::Axis:
            return "axis " + std::to_string(input.index) + (input.value > 0 ? " +" : " -") + pad;
        case InputKind::None: return "skipped";
    }
    return "";
}

// Fills the fields of one kind and leaves the others as they were, so a record should start fresh
// to hold a single learned binding.
void bindInput(CommandRecord& record, const LearnedInput& input) {
    switch (input.kind) {
        case InputKind::Key:
            record.key = input.key;
            break;
        case InputKind::Button:
            record.buttonEventType = ButtonEventType;
            record.buttonJoystick = input.joystick;
            record.button = input.index;
            record.buttonState = SDL_PRESSED;
            break;
        case InputKind::Hat:
            record.hatEventType = HatEventType;
            record.hatJoystick = input.joystick;
            record.hat = input.index;
            record.hatMask = static_cast<uint8_t>(input.value);
            break;
        case InputKind::Axis:
            record.axisEventType = AxisEventType;
            record.axisJoystick = input.joystick;
            record.axisIndex = input.index;
            record.axisValue = input.value;
            record.axisSign = input.value > 0 ? 1 : NegativeAxisSign;
            break;
        case InputKind::None:
            break;
    }
}

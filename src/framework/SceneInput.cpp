// The scene's input layer: SDL events become held commands of its button
// map; stick directions resolve to one command per frame.
#include "Scene.h"

#include "storage/AtomicFile.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// Drops every held entry the predicate accepts and keeps the rest in press order.
template <typename Predicate>
void eraseHeld(std::vector<CommandRecord*>& held, Predicate predicate) {
    held.erase(std::remove_if(held.begin(), held.end(), predicate), held.end());
}

// A linear search; the lists it is used on hold one frame's presses and releases.
template <typename T>
bool contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Removes every copy of value, so a record held twice leaves at once. The value is passed by copy,
// since a reference into the list could change while its elements are shifted.
template <typename T>
void eraseValue(std::vector<T>& list, T value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Keyboard stand-ins for the console's buttons, for machines without its
// joystick driver: the first candidate the map binds is used.
struct KeyButtons {
    int key;
    // Button numbers in order of preference.
    std::initializer_list<int> buttons;
};

// The order within an entry matters. The standard menu map binds UP to 0 but also uses 12 for RATE
// UP, so the Up key must try 0 first; the game map has no 0 and falls to 12.
const KeyButtons DesktopKeys[] = {
    {SDLK_UP, {0, 12}},        {SDLK_j, {0, 12}},       {SDLK_LEFT, {2, 15}},
    {SDLK_d, {2, 15}},         {SDLK_DOWN, {4, 13}},    {SDLK_f, {4, 13}},
    {SDLK_RIGHT, {6, 14}},     {SDLK_k, {6, 14}},       {SDLK_RETURN, {13}},
    {SDLK_BACKSPACE, {8}},     {SDLK_PLUS, {16}},       {SDLK_KP_PLUS, {16}},
    {SDLK_MINUS, {17}},        {SDLK_KP_MINUS, {17}},
    // SDL reports Shift+= on US and UK keyboards as '=', not '+'.
    {SDLK_EQUALS, {16}},
};

// The joystick number that key presses pretend to come from. The standard maps bind their buttons
// to joystick 0, so buttonDown finds their records.
constexpr uint8_t DesktopJoystick = 0;

}  // namespace

// Replaces the button map with the one in path. The file is opened before anything is cleared, so
// a failed open returns false and leaves the current map and its held commands as they were.
bool Scene::loadCommands(const std::string& path) {
    FILE* file = openStoredFile(path);
    if (!file) return false;
    HeldCommands.clear();  // they point into the map being replaced
    pressedThisFrame.clear();
    releasedAfterPass.clear();
    commandEdges.clear();
    commands.clear();
    CommandRecord record;
    while (readCommandRecord(file, record)) {
        // A map that uses one of the volume buttons wants it as a command, so buttonDown must stop
        // changing the volume with it.
        if (record.button == VolumeUpButton || record.button == VolumeDownButton) {
            log("sound control disabled\n");
            volumeKeysEnabled = false;
        }
        // Growing the vector may move its records, so no pointer into commands may be kept while
        // it is being filled.
        commands.push_back(record);
    }
    fclose(file);
    return true;
}

bool Scene::loadCommandsOr(const std::string& path, const std::vector<CommandRecord>& standard) {
    const CommandsFileState state = commandsFileState(path);
    // A file judged sound can still fail to load; that case falls through to the standard keys
    // too.
    if (state == CommandsFileState::Sound && loadCommands(path)) return true;
    logf("%s %s: using the standard keys; run steplane-keymap to write it again\n", path.c_str(),
         state == CommandsFileState::Missing ? "is missing" : "is damaged");
    HeldCommands.clear();  // they point into the map being replaced
    pressedThisFrame.clear();
    releasedAfterPass.clear();
    commandEdges.clear();
    // A copy, so the caller's list need not outlive the call.
    commands = standard;
    // A map loaded earlier may have switched the volume buttons off.
    volumeKeysEnabled = true;
    return false;
}

bool Scene::saveCommands(const std::string& path) { return writeCommandsFile(path, commands); }

// Handles one event taken by update(), which has set eventAt to that event's time; the edges
// recorded below are dated with it.
void Scene::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        // Shift becomes a bit of the key number, so that S and Shift+S can be bound to different
        // records.
        keyDown(event.key.keysym.sym | ((event.key.keysym.mod & KMOD_SHIFT) ? ShiftedKey : 0));
        break;
    case SDL_KEYUP: keyUp(event.key.keysym.sym); break;
    case SDL_JOYAXISMOTION:
        axisMotion(event.jaxis.which, event.jaxis.axis, event.jaxis.value);
        break;
    case SDL_JOYHATMOTION: hatMotion(event.jhat.which, event.jhat.hat, event.jhat.value); break;
    case SDL_JOYBUTTONDOWN: buttonDown(event.jbutton.which, event.jbutton.button, false); break;
    case SDL_JOYBUTTONUP: buttonUp(event.jbutton.which, event.jbutton.button, false); break;
    default: break;
    }
}

// Picks the first candidate that some record binds as a console button; learned records don't
// count, as their numbers belong to another controller.
int Scene::buttonForKey(int key) const {
    for (const KeyButtons& entry : DesktopKeys) {
        if (entry.key != key) continue;
        for (int button : entry.buttons) {
            for (const CommandRecord& record : commands) {
                if (record.button == button && !record.isLearnedButton()) return button;
            }
        }
        // With no candidate bound, the first is still returned, because some buttons act without a
        // record: Backspace gives 8, which quits.
        return *entry.buttons.begin();
    }
    return -1;
}

void Scene::keyDown(int key) {
    const int plain = key & ~ShiftedKey;
    // Symbol 0 is an unknown key: it must not press every record without a key.
    if (plain == 0) return;
    // A key with Shift presses what the map binds to it so, else what it binds to the key alone.
    bool bound = false;
    // The form with Shift is asked first and ends the search when bound. In the standard menu map
    // Shift+S presses SLOWER and not FASTER, while Shift+L has no record of its own and presses
    // LIFE.
    for (int asked : {key, plain}) {
        for (CommandRecord& record : commands) {
            if (record.key == asked) {
                holdCommand(&record);
                bound = true;
            }
        }
        if (bound) break;
    }
    // Escape quits with or without Shift, even when the map also binds it.
    if (plain == EscapeKey) {
        quit();
        return;
    }
    // A key with a record of its own doesn't also act as a console button.
    if (!bound) {
        const int button = buttonForKey(plain);
        if (button >= 0) buttonDown(DesktopJoystick, static_cast<uint8_t>(button), true);
    }
}

void Scene::keyUp(int key) {
    if (key == 0) return;
    // Shift may have come up first: the key's release lets go of it with Shift too.
    const auto boundTo = [key](const CommandRecord* record) {
        return record->key == key || record->key == (key | ShiftedKey);
    };
    bool bound = false;
    // Asks the whole map rather than the held list, so a bound key is never passed on as a console
    // button, even when nothing is held by it.
    for (const CommandRecord& record : commands) bound = bound || boundTo(&record);
    if (bound) {
        releaseHeld(boundTo);
        return;
    }
    // The press of Escape never reaches buttonDown, so its release has no button to let go of.
    if (key == EscapeKey) return;
    const int button = buttonForKey(key);
    if (button >= 0) buttonUp(DesktopJoystick, static_cast<uint8_t>(button), true);
}

void Scene::axisMotion(uint8_t joystick, uint8_t axis, int16_t value) {
    logf("axis %d %d %d\n", joystick, axis, value);
    // The product is positive only when both values have the same sign, so a record with axisValue
    // 0 never matches.
    auto sameSide = [&](const CommandRecord* record) {
        return record->axisJoystick == joystick && record->axisIndex == axis &&
               static_cast<int>(record->axisValue) * value > 0;
    };
    if (value == 0) {
        // A stick at rest holds nothing on its axis, whichever side.
        releaseHeld([&](const CommandRecord* record) {
            return record->axisJoystick == joystick && record->axisIndex == axis && record->axisValue != 0;
        });
        return;
    }
    // The two limits leave a narrow gap: 10001 presses, 9999 releases, and exactly 10000 changes
    // nothing.
    if (value >= -AxisReleaseLimit && value <= AxisReleaseLimit) {
        releaseHeld(sameSide, true);
        return;
    }
    // A stick held over keeps sending motion events; only the first one beyond the limit may
    // press.
    if (std::any_of(HeldCommands.begin(), HeldCommands.end(), sameSide)) return;
    if (std::abs(static_cast<int>(value)) <= AxisPressLimit) return;
    for (CommandRecord& record : commands) {
        if (sameSide(&record)) holdCommand(&record);
    }
}

void Scene::hatMotion(uint8_t joystick, uint8_t hat, uint8_t value) {
    logf("hat %d %d %d\n", joystick, hat, value);
    // Compares with the position as reported, before a diagonal is narrowed below. A centred hat
    // is 0, shares no bit with any mask and so releases all of this hat's records.
    releaseHeld([&](const CommandRecord* record) {
        return record->hatJoystick == joystick && record->hat == hat && (record->hatMask & value) == 0;
    });
    if (value == 0) return;
    // A diagonal counts as one direction, taken clockwise.
    switch (value) {
    case SDL_HAT_RIGHTUP: value = SDL_HAT_RIGHT; break;
    case SDL_HAT_RIGHTDOWN: value = SDL_HAT_DOWN; break;
    case SDL_HAT_LEFTDOWN: value = SDL_HAT_LEFT; break;
    case SDL_HAT_LEFTUP: value = SDL_HAT_UP; break;
    default: break;
    }
    logf("->%d\n", value);
    for (CommandRecord& record : commands) {
        if (record.hatJoystick == joystick && record.hat == hat && (record.hatMask & value) != 0) {
            holdCommand(&record);
        }
    }
}

void Scene::changeVolume(int step) {
    const int music = musicVolume(-1);
    const int channels = channelVolume(-1);
    // With a step of -12, a volume of 11 or less goes straight to 0. Adding the step to 11 would
    // give -1, the value that asks for the volume instead of setting it.
    if (step < 0 && music <= -step - 1) {
        musicVolume(0);
        channelVolume(0);
        volumeBar.show(*this, 0);
        return;
    }
    musicVolume(music + step);
    channelVolume(channels + step);
    // Reads the volume back, so the bar shows what was really set.
    volumeBar.show(*this, musicVolume(-1));
}

bool Scene::bindsLearnedButton(uint8_t joystick, uint8_t button) const {
    return std::any_of(commands.begin(), commands.end(), [&](const CommandRecord& record) {
        return record.isLearnedButton() && record.buttonJoystick == joystick && record.button == button;
    });
}

// Quit and volume act first, whatever the map binds. The number then goes one of three ways: to a
// learned record, to a console button's records above 7, or to the stick's list for
// resolveDirections.
void Scene::buttonDown(uint8_t joystick, uint8_t button, bool fromKeyboard) {
    logf("button %d %d\n", joystick, button);
    if (button == QuitButton) quit();
    if (volumeKeysEnabled) {
        if (button == VolumeUpButton) {
            log("volup\n");
            changeVolume(VolumeStep);
        } else if (button == VolumeDownButton) {
            log("voldown\n");
            changeVolume(-VolumeStep);
        }
    }
    if (!fromKeyboard && bindsLearnedButton(joystick, button)) {
        // A learned button takes its number over from the console's meaning.
        for (CommandRecord& record : commands) {
            if (record.isLearnedButton() && record.buttonJoystick == joystick && record.button == button) {
                holdCommand(&record);
            }
        }
    } else if (button > LastStickButton) {
        for (CommandRecord& record : commands) {
            if (!record.isLearnedButton() && record.buttonJoystick == joystick && record.button == button) {
                holdCommand(&record);
            }
        }
    } else {
        // Kept in press order: the last entry decides the direction, and an earlier one still down
        // takes over when it goes.
        DirectionButtons.push_back(button);
        stickPressedThisFrame.push_back(button);
        // Only numbers up to LastStickButton get here, which keeps the index within the array.
        stickPressedAt[button] = eventAt;
    }
    printf("down:%d\n", button);
    fflush(stdout);
}

// Chooses among the same three ways as buttonDown, so that a release looks where its press was
// stored.
void Scene::buttonUp(uint8_t joystick, uint8_t button, bool fromKeyboard) {
    if (!fromKeyboard && bindsLearnedButton(joystick, button)) {
        releaseHeld([&](const CommandRecord* record) {
            return record->isLearnedButton() && record->buttonJoystick == joystick && record->button == button;
        });
    } else if (button > LastStickButton) {
        releaseHeld([button](const CommandRecord* record) {
            return !record->isLearnedButton() && record->button == button;
        });
    } else {
        releaseStickButton(button);
    }
    printf("up:%d\n", button);
    fflush(stdout);
}

// Runs once a frame, between the events and the object pass, and rebuilds the stick's held records
// from the buttons that are down. With 2 held and 0 pressed after it the list is {2, 0} and 0
// wins; once 0 is released, 2 is in force again.
void Scene::resolveDirections() {
    // Learned buttons are plain buttons, held from their press to their release.
    eraseHeld(HeldCommands, [](CommandRecord* record) {
        return record->button <= LastStickButton && !record->isLearnedButton();
    });
    uint8_t direction = NoBinding;
    if (!DirectionButtons.empty() && DirectionButtons.back() % 2 == 0) {  // a diagonal yields nothing
        direction = DirectionButtons.back();
        for (CommandRecord& record : commands) {
            if (record.button == direction && !record.isLearnedButton()) HeldCommands.push_back(&record);
        }
    }
    // The held records are refilled every frame, but edges are recorded only on a change, so a
    // direction kept down yields one press.
    if (direction != resolvedDirection) {
        // The stick's records change hands when the direction does: the
        // last one's leave with this frame's last input, the new one's
        // come with its own button's press.
        for (CommandRecord& record : commands) {
            if (record.isLearnedButton()) continue;
            if (resolvedDirection != NoBinding && record.button == resolvedDirection) {
                commandEdges.push_back({&record, eventAt, false});
            }
            if (direction != NoBinding && record.button == direction) {
                // A direction can also return because a later one was released. It has no press in
                // this frame, so its edge takes the time of the last input instead of its old
                // press.
                const bool pressedNow = contains(stickPressedThisFrame, direction);
                commandEdges.push_back({&record, pressedNow ? stickPressedAt[direction] : eventAt, true});
            }
        }
        resolvedDirection = direction;
    }
    // A direction tapped within this frame's events has now had its frame.
    for (uint8_t button : stickReleasedAfterResolve) eraseValue(DirectionButtons, button);
    stickReleasedAfterResolve.clear();
    // From the next frame on, releasing these buttons takes effect at once instead of being put
    // off.
    stickPressedThisFrame.clear();
}

void Scene::holdCommand(CommandRecord* record) {
    commandEdges.push_back({record, eventAt, true});
    HeldCommands.push_back(record);
    pressedThisFrame.push_back(record);
    eraseValue(releasedAfterPass, record);  // pressed again after a release
}

// Walks backwards so that erasing entry i doesn't shift the entries still to be visited.
void Scene::releaseHeld(const std::function<bool(const CommandRecord*)>& matches, bool justOne) {
    for (size_t i = HeldCommands.size(); i-- > 0;) {
        CommandRecord* record = HeldCommands[i];
        if (!matches(record)) continue;
        // The edge is recorded now, even when the record itself stays held until releaseTaps().
        commandEdges.push_back({record, eventAt, false});
        if (contains(pressedThisFrame, record)) {
            if (!contains(releasedAfterPass, record)) releasedAfterPass.push_back(record);
        } else {
            HeldCommands.erase(HeldCommands.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (justOne) return;
    }
}

// A button pressed by this frame's events stays listed until resolveDirections has seen it;
// otherwise a quick tap would never become a direction.
void Scene::releaseStickButton(uint8_t button) {
    if (contains(stickPressedThisFrame, button)) {
        if (!contains(stickReleasedAfterResolve, button)) stickReleasedAfterResolve.push_back(button);
    } else {
        eraseValue(DirectionButtons, button);
    }
}

// Must run after the object pass, which is what the put-off releases wait for. A record that
// update() has already dropped for its repeat of 0 is simply not found.
void Scene::releaseTaps() {
    for (CommandRecord* record : releasedAfterPass) eraseValue(HeldCommands, record);
    releasedAfterPass.clear();
    pressedThisFrame.clear();
}

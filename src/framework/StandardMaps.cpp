/*
 * Builds lists of CommandRecord from literal tables, afresh on every call. The game map gives each
 * direction its own target under command 1, which is what gameButton searches for; the menu map
 * keeps target 1 throughout and varies the command instead. The order of the menu rows matters,
 * because the older menu map is cut from their front.
 */
#include "StandardMaps.h"

namespace {

struct Binding {
    const char* name;
    uint16_t target;
    uint16_t command;
    uint8_t button;
    uint8_t repeat = 1;  // 0: once per press
};

std::vector<CommandRecord> buildMap(std::initializer_list<Binding> bindings) {
    std::vector<CommandRecord> records;
    for (const Binding& binding : bindings) {
        CommandRecord record;
        record.setName(binding.name);
        record.target = binding.target;
        record.command = binding.command;
        record.button = binding.button;
        record.buttonJoystick = 0;
        record.repeat = binding.repeat;
        records.push_back(record);
    }
    return records;
}

}  // namespace

std::vector<CommandRecord> gameCommands() {
    return buildMap({{"LEFT", 1, 1, 15},
                     {"DOWN", 2, 1, 13},
                     {"UP", 3, 1, 12},
                     {"RIGHT", 4, 1, 14},
                     {"SELECT", 1, 10, 9}});
}

std::vector<CommandRecord> menuCommands() {
    return buildMap({{"LEFT", 1, 1, 2},
                     {"DOWN", 1, 4, 4},
                     {"UP", 1, 3, 0},
                     {"RIGHT", 1, 2, 6},
                     {"SELECT", 1, 10, 13},
                     // The shoulder buttons L and R: speed and life, once per press.
                     {"SPEED", 1, 12, 10, 0},
                     {"LIFE", 1, 13, 11, 0}});
}

std::vector<CommandRecord> olderMenuCommands() {
    std::vector<CommandRecord> records = menuCommands();
    // Keeps LEFT to SELECT and drops SPEED and LIFE, so a new menu row must go after the first
    // five.
    records.resize(5);
    return records;
}

uint8_t gameButton(int direction) {
    for (const CommandRecord& record : gameCommands()) {
        // SELECT shares target 1 with LEFT, so the command is compared too: direction 3 gives 12,
        // direction 5 gives NoBinding.
        if (record.target == direction && record.command == 1) return record.button;
    }
    return NoBinding;
}

#include "StandardMaps.h"

namespace {

struct Binding {
    const char* name;
    uint16_t target;
    uint16_t command;
    uint8_t button;
    uint8_t repeat = 1;  // 0: once per press
    int32_t key = 0;     // a desktop key bound beside the button; 0: none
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
        record.key = binding.key;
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
                     // The song select's options, on buttons no screen used
                     // before and on desktop keys of their own: the shoulder
                     // buttons L and R step the speed (S, Shift+S), select
                     // rounds the order (O), Y and X turn no fail and reverse
                     // on and off (L, R), A and the stick pressed in step the
                     // practice rate (P, Shift+P). The steps repeat while held.
                     {"SLOWER", 1, 12, 10, 1, ShiftedKey | 's'},
                     {"FASTER", 1, 14, 11, 1, 's'},
                     {"ORDER", 1, 15, 9, 0, 'o'},
                     {"LIFE", 1, 13, 15, 0, 'l'},
                     {"REVERSE", 1, 16, 14, 0, 'r'},
                     {"RATE UP", 1, 17, 12, 1, 'p'},
                     {"RATE DOWN", 1, 18, 18, 1, ShiftedKey | 'p'}});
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

/*
 * Holds the table of steps and builds the two button maps from the answers to it. Answers and
 * steps are matched by index alone, so the table's order ties together learnedMaps, stepUsing and
 * skipStep. Learned records go after the standard ones, and holdsLearnedMap relies on that order
 * to recognise a learned file.
 */
#include "LearnedMaps.h"

#include "framework/StandardMaps.h"
#include "menuparts/MenuList.h"
#include "charts/StepSongItem.h"

#include <cstdio>

namespace {
// Panels share this command and differ by target; menu steps share MenuTarget and differ by
// command.
constexpr uint16_t PanelCommand = 1;
constexpr uint16_t MenuTarget = 1;
}  // namespace

// Optional steps must come after Menu select, whose answer skips them, and Menu select itself must
// not be optional, or there might be no input to skip with.
const std::vector<LearnStep>& learnSteps() {
    static const std::vector<LearnStep> steps = {
        {"LEFT panel", false, DirectionLeft, PanelCommand, "LEFT", 1},
        {"DOWN panel", false, DirectionDown, PanelCommand, "DOWN", 1},
        {"UP panel", false, DirectionUp, PanelCommand, "UP", 1},
        {"RIGHT panel", false, DirectionRight, PanelCommand, "RIGHT", 1},
        {"Menu up", true, MenuTarget, MenuUp, "UP", 1},
        {"Menu down", true, MenuTarget, MenuDown, "DOWN", 1},
        {"Menu left", true, MenuTarget, MenuLeft, "LEFT", 1},
        {"Menu right", true, MenuTarget, MenuRight, "RIGHT", 1},
        {"Menu select", true, MenuTarget, MenuSelect, "SELECT", 1},
        // Once per press: held, it would leave screen after screen.
        {"Menu back", true, MenuTarget, MenuBack, "BACK", 0},
        // Held, the speed and the rate step faster and faster.
        {"Speed slower", true, MenuTarget, MenuSlower, "SLOWER", 1, true},
        {"Speed faster", true, MenuTarget, MenuFaster, "FASTER", 1, true},
        {"Song order", true, MenuTarget, MenuOrder, "ORDER", 0, true},
        {"Life", true, MenuTarget, MenuLife, "LIFE", 0, true},
        {"Reverse", true, MenuTarget, MenuReverse, "REVERSE", 0, true},
        {"Rate faster", true, MenuTarget, MenuRateUp, "RATE UP", 1, true},
        {"Rate slower", true, MenuTarget, MenuRateDown, "RATE DOWN", 1, true},
    };
    return steps;
}

LearnedMaps learnedMaps(const std::vector<LearnedInput>& inputs) {
    LearnedMaps maps{gameCommands(), menuCommands()};
    for (size_t i = 0; i < inputs.size() && i < learnSteps().size(); ++i) {
        const LearnStep& step = learnSteps()[i];
        // The skipped step still used up its index, so later answers keep their own steps.
        if (inputs[i].kind == InputKind::None) continue;
        CommandRecord record;
        record.setName(step.name);
        record.target = step.target;
        record.command = step.command;
        record.repeat = step.repeat;
        bindInput(record, inputs[i]);
        (step.menu ? maps.menu : maps.game).push_back(record);
    }
    return maps;
}

// Index must be a valid step. Only steps of the same map clash: for Menu left (6), an input used
// for Menu up returns 4, while one used for the LEFT panel gives -1, so a panel can also serve the
// menus.
int stepUsing(const std::vector<LearnedInput>& inputs, size_t index, const LearnedInput& input) {
    const bool menu = learnSteps()[index].menu;
    for (size_t i = 0; i < index && i < inputs.size(); ++i) {
        if (learnSteps()[i].menu == menu && inputs[i].kind != InputKind::None && inputs[i] == input) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

size_t skipStep() {
    const std::vector<LearnStep>& steps = learnSteps();
    for (size_t i = 0; i < steps.size(); ++i) {
        // The menu test keeps a panel step from matching if its command number equals MenuSelect.
        if (steps[i].menu && steps[i].command == MenuSelect) return i;
    }
    return 0;
}

bool holdsLearnedMap(const std::string& path, const std::vector<CommandRecord>& standard) {
    FILE* scratch = tmpfile();
    if (!scratch) return false;
    // The expected bytes come from the record writer itself, so the comparison follows its format.
    for (const CommandRecord& record : standard) writeCommandRecord(scratch, record);
    const long length = ftell(scratch);
    std::string expected(static_cast<size_t>(length > 0 ? length : 0), '\0');
    // C requires a reposition between writing and reading the same stream.
    rewind(scratch);
    const size_t written = fread(&expected[0], 1, expected.size(), scratch);
    fclose(scratch);
    if (written != expected.size()) return false;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    // One byte more than the standard map tells the two apart: for 400 standard bytes, a plain
    // file yields 400 and fails the size test, while a learned one yields 401.
    std::string start(expected.size() + 1, '\0');
    const size_t read = fread(&start[0], 1, start.size(), file);
    fclose(file);
    return read == start.size() && start.compare(0, expected.size(), expected) == 0;
}

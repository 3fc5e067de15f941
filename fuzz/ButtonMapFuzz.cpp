// Fuzz target: any bytes as a scene's commands file, loaded into its
// button map; then every binding of the map is pressed and released in
// turn (key, joystick button, hat direction, axis side), a frame of the
// scene's input layer after each event, as a controller would.
#include "MemoryFile.h"
#include "framework/Scene.h"
#include "framework/SceneObject.h"
#include "platform/Platform.h"
#include "simulation/SimulatedDevices.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Bindings pressed per input; a map of more records is still loaded whole.
constexpr size_t MaxPressedRecords = 64;

void frame(Scene& scene, SDL_Event event) {
    SDL_PushEvent(&event);
    scene.update();
}

void pressAndRelease(Scene& scene, const CommandRecord& record) {
    // A keyboard sends only the symbols SDL knows.
    if (record.key > 0 && record.key < SDLK_LAST) {
        frame(scene, keyEvent(true, record.key));
        frame(scene, keyEvent(false, record.key));
    }
    frame(scene, buttonEvent(true, record.button, record.buttonJoystick));
    frame(scene, buttonEvent(false, record.button, record.buttonJoystick));
    frame(scene, hatEvent(record.hatJoystick, record.hat, record.hatMask));
    frame(scene, hatEvent(record.hatJoystick, record.hat, 0));
    frame(scene, axisEvent(record.axisJoystick, record.axisIndex, record.axisValue));
    frame(scene, axisEvent(record.axisJoystick, record.axisIndex, 0));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!initPlatform()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SimulatedDevices machine;
    static MemoryFile file;
    if (!file.fill(data, size)) return 0;
    auto* scene = new Scene;
    scene->init();
    if (scene->loadCommands(file.path()) && !scene->commands.empty()) {
        // One object listening to the first record's target, so that held
        // commands reach an object as well.
        auto* listener = new SceneObject;
        listener->inputId = scene->commands.front().target;
        scene->addObject(listener, 0);
        const std::vector<CommandRecord> records = scene->commands;
        for (size_t i = 0; i < records.size() && i < MaxPressedRecords; ++i) pressAndRelease(*scene, records[i]);
    }
    scene->end();
    drainEvents();
    return 0;
}

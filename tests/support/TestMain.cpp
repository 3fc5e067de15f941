// Test entry: headless SDL drivers, the scene makers, the platform brought up once.
#include "app/SceneTable.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The handheld build's tests show nothing on a machine's own frame
    // buffer and read no button device.
    setenv("STEPLANE_FRAMEBUFFER", "", 1);
    setenv("STEPLANE_GPIO_DEVICE", "", 1);
    testing::InitGoogleTest(&argc, argv);
    // Listing the cases (as ctest does to find them) must print nothing else.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    installSceneMakers();
    if (!initPlatform()) return 1;
    const int result = RUN_ALL_TESTS();
    shutdownPlatform();
    return result;
}

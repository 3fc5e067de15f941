#include "Fixtures.h"

#include <cstdlib>

bool makeTone(const std::string& path, int rate, int channels, double seconds) {
    const std::string command = std::string(STEPLANE_BUILD_DIR) + "/tools/steplane-tone '" + path +
                                "' " + std::to_string(rate) + " " + std::to_string(channels) + " " +
                                std::to_string(seconds);
    return std::system(command.c_str()) == 0;
}

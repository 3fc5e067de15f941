#include "Fixtures.h"

#include <cstdlib>

std::string buildTool(const std::string& name) {
    return std::string(STEPLANE_TOOL_RUNNER) + "'" + STEPLANE_BUILD_DIR + "/tools/" + name + "'";
}

bool makeTone(const std::string& path, int rate, int channels, double seconds) {
    const std::string command = buildTool("steplane-tone") + " '" + path + "' " + std::to_string(rate) + " " +
                                std::to_string(channels) + " " + std::to_string(seconds);
    return std::system(command.c_str()) == 0;
}

#include "Fixtures.h"

#include <cstdlib>

bool toolsUnderEmulator() { return std::string(STEPLANE_TOOL_RUNNER).size() > 0; }

std::string buildTool(const std::string& name) {
    return std::string(STEPLANE_TOOL_RUNNER) + "'" + STEPLANE_BUILD_DIR + "/tools/" + name + "'";
}

bool makeTone(const std::string& path, int rate, int channels, double seconds, int serial, long commentBytes) {
    // A cross build makes its fixtures with the host's steplane-tone, when
    // it has one: encoding under the emulator takes minutes per song.
    const std::string hostTools = STEPLANE_HOST_TOOLS_DIR;
    const std::string tone = hostTools.empty() ? buildTool("steplane-tone") : "'" + hostTools + "/steplane-tone'";
    const std::string command = tone + " '" + path + "' " + std::to_string(rate) + " " + std::to_string(channels) +
                                " " + std::to_string(seconds) + " " + std::to_string(serial) + " " + std::to_string(commentBytes);
    return std::system(command.c_str()) == 0;
}

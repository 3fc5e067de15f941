/*
 * Starts the program, with a StepMenuMix as its first scene.
 */
#include "menus/StepMenuMix.h"
#include "ProgramEntry.h"

int main(int argc, char** argv) {
    return runProgram(argc, argv, [](Session& session) { new StepMenuMix(session); });
}

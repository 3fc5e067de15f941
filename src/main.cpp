/*
 * Hands the program runner a callback that constructs the mix menu.
 */
#include "menus/StepMenuMix.h"
#include "platform/ProgramEntry.h"

int main(int argc, char** argv) {
    return runProgram(argc, argv, [] { new StepMenuMix(); });
}

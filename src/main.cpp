#include "menus/StepMenuMix.h"
#include "platform/ProgramEntry.h"

int main() {
    return runProgram([] { new StepMenuMix(); });
}

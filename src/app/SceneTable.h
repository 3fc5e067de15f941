// The scenes the floors below hand over to, made here at the top, where
// the game and the menus are both known.
#pragma once

// Fills in Scenes; called once before the first scene runs (by the program
// entry, and by every harness that runs scenes).
void installSceneMakers();

// The files the game and its tools keep in res/, put right at every start:
// what a crash in the middle of a save left behind is finished or removed
// before any of them is read.
#pragma once

#include <string>

// In folder (the game's "./res", or the folder steplane-keymap writes):
// finishes the pair of commands files whose replacement a crash
// interrupted (or discards the pair whole), then removes the temporary
// files that crashes left beside the stored files; each said on the
// console.
void tidyStoredFiles(const std::string& folder = "./res");

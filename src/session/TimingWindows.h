// How far a press may be from its step for each tap judgement, in
// milliseconds either way: the game judges by them and the results
// screen shades its timing histogram's bands by them.
#pragma once

// Largest tap error, in milliseconds, of each tap judgement.
constexpr int MarvelousWindow = 21;
constexpr int PerfectWindow = 44;
constexpr int GreatWindow = 89;
constexpr int GoodWindow = 134;
constexpr int BooWindow = 179;

// The game's one source of chance.
//
// By default it is std::rand(), which the game never seeds: on one platform
// the course of a game is fixed by its commands. Tests script the values.
#pragma once

#include <functional>

// The next pseudo-random number, never negative.
int rngNext();

// Replaces the source; an empty function restores std::rand().
void rngSetSource(std::function<int()> source);

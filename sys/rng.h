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

// A fresh start: puts std::rand() back where it stands when a process
// begins. The C runtime starts the generator as if seeded with 1, so seeding
// it with 1 again gives the draws of a fresh run: for whatever loads a world
// or plays a game more than once in one process.
void rngRestart();

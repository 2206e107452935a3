// What every fuzz target shares: a fresh world for each input, a chance
// source that starts over for each input, and a check that the world is
// still whole after the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "world/world.h"

// Draws that one input may make before it counts as a loop that never ends.
inline constexpr long kMaxDrawsPerInput = 2'000'000;

// Every room a fresh locked wall (the previous input's lists released), the
// player fresh on the start cell, and the chance source back at its first
// number. The source aborts the input after kMaxDrawsPerInput draws.
void FreshWorld();

// The data files of a small world that uses every feature of each format:
// open and locked rooms, items of every type with the three gems and the
// tape, fixed and random enemies, unlock and warp switches.
extern const char* const kFixedRooms;
extern const char* const kFixedEnemies;
extern const char* const kFixedItems;
extern const char* const kFixedSwitches;

// Loads the fixed world's rooms (all the other loaders need open cells).
void LoadFixedRooms();
// Loads the whole fixed world, in start-up's order, and creates the player.
void LoadFixedWorld();

// Aborts, naming the broken limit, when any room or the player breaks the
// records' limits: text fields without their terminator, more than five
// enemies, codes out of range, an item list whose count disagrees with its
// nodes, a position off the grid.
void CheckWorld();

// The fuzzer's bytes as a string.
std::string Bytes(const std::uint8_t* data, std::size_t size);

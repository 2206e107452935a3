// The game's fixed rules that no data file changes: where every game starts,
// the gem rule, the tape that wins, the four directions and what a key does.
// The game plays by them and the world authors' toolkit reasons with them,
// so both read them here. (What a switch does is swDoJob's, world/switch.h.)
#pragma once

#include <array>

#include "world/records.h"

struct GridCell {
  int x;
  int y;
};

// Every game starts here, with FULL_HEALTH and an empty pack.
inline constexpr GridCell START_CELL{24, 24};

// The gem rule: after each command, when the player stands in the start
// room and an item of each of these names lies there, the player is put on
// GEM_LANDING, whatever is there.
inline constexpr std::array<const char*, 3> GEM_NAMES{"Ruby", "Sapphire", "Diamond"};
inline constexpr GridCell GEM_LANDING{0, 0};

// The tape rule: carrying an item of this name after a command wins the game.
inline constexpr const char* TAPE_NAME = "SecurityTape";

// The four directions by exit index (DIR_NORTH ... DIR_WEST): the word a move
// takes and the step of the position. North is x + 1, east y + 1.
struct DirectionRule {
  const char* word;
  int stepX;
  int stepY;
};
inline constexpr std::array<DirectionRule, 4> DIRECTIONS{{
    {"north", 1, 0},
    {"south", -1, 0},
    {"east", 0, 1},
    {"west", 0, -1},
}};
// The exit index of the way back: south for north, west for east.
constexpr int OppositeExit(int exit) { return exit ^ 1; }
static_assert(OppositeExit(DIR_NORTH) == DIR_SOUTH && OppositeExit(DIR_EAST) == DIR_WEST);

// Any key opens any locked room and stays in the lock it opened: unlocking
// takes it out of the pack for good.
inline constexpr bool KEY_STAYS_IN_LOCK = true;

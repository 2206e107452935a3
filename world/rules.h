// The game's fixed rules that no data file changes: where every game starts,
// the step through an exit, the gem rule, the tape that wins, the four
// directions and what a key does. The game plays by them and the world
// authors' toolkit reasons with them, so both read them here. (What a switch
// does is swDoJob's, world/switch.h.)
#pragma once

#include <array>
#include <bitset>
#include <compare>
#include <cstddef>
#include <optional>
#include <string_view>

#include "sys/text.h"
#include "world/records.h"

struct GridCell {
  int x = 0;
  int y = 0;
  auto operator<=>(const GridCell&) const = default;
};

// Every game starts here, with FULL_HEALTH and an empty pack.
inline constexpr GridCell START_CELL{24, 24};

// The gem rule: after each command, when the player stands in the start
// room and an item of each of these names lies there, the player is put on
// GEM_LANDING, whatever is there.
inline constexpr std::array<const char*, 3> GEM_NAMES{"Ruby", "Sapphire", "Diamond"};
inline constexpr GridCell GEM_LANDING{0, 0};

// Gems by their index in GEM_NAMES: which of them lie in one place (or are
// held), a bit each.
using GemSet = std::bitset<GEM_NAMES.size()>;

// The index in GEM_NAMES of the gem an item of this name is, its name
// compared as the game compares names (without regard to case); -1 for none.
constexpr int GemIndex(std::string_view name) {
  for (std::size_t gem = 0; gem < GEM_NAMES.size(); ++gem) {
    if (SameText(name, GEM_NAMES[gem])) return static_cast<int>(gem);
  }
  return -1;
}

// Whether the gem rule sends a player who stands on `cell` to GEM_LANDING:
// `lyingThere()` gives the GemSet of the items on that cell's floor, and is
// asked on START_CELL only.
template <typename Floor>
bool GemRuleFires(GridCell cell, const Floor& lyingThere) {
  return cell == START_CELL && lyingThere().all();
}

// The tape rule: carrying an item of this name after a command wins the game.
inline constexpr const char* TAPE_NAME = "SecurityTape";

// Whether an item of this name is the tape, compared as the game compares
// names.
constexpr bool IsTapeName(std::string_view name) { return SameText(name, TAPE_NAME); }

// The tape rule's test on a pack: it holds an item named TAPE_NAME.
bool HoldsTape(const List* pack);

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

// The cell one step from `cell` in the direction of exit `exit`; it may lie
// off the grid.
constexpr GridCell Neighbour(GridCell cell, int exit) {
  const DirectionRule& step = DIRECTIONS[static_cast<std::size_t>(exit)];
  return {cell.x + step.stepX, cell.y + step.stepY};
}

// The step through an exit: the exit `exit` of the room on `from` takes the
// player into the cell beyond when the room has that exit and that cell is
// on the grid and a room, not rock. Gives that cell, or none when the way is
// shut. (A locked room beyond stops the player at its door: the door's rule,
// not the step's.) `grid` is what the caller keeps of the rooms, asked
// `grid.hasExit(cell, exit)` and, for a cell on the grid only,
// `grid.isOpen(cell)`.
template <typename Grid>
constexpr std::optional<GridCell> StepThrough(const Grid& grid, GridCell from, int exit) {
  if (!grid.hasExit(from, exit)) return std::nullopt;
  const GridCell beyond = Neighbour(from, exit);
  if (!OnGrid(beyond.x, beyond.y) || !grid.isOpen(beyond)) return std::nullopt;
  return beyond;
}

// Any key opens any locked room and stays in the lock it opened: unlocking
// takes it out of the pack for good.
inline constexpr bool KEY_STAYS_IN_LOCK = true;

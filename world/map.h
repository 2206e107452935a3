// The exploration map: which cells the player has seen, drawn with the
// player's position for the "map" command. North is at the top, east right.
#pragma once

#include <cstdint>

#include "world/records.h"

// One mark per cell, marks[x][y] like the rooms: 1 seen, 0 not.
struct VisitMap {
  std::uint8_t marks[GRID_SIZE][GRID_SIZE];
  friend bool operator==(const VisitMap&, const VisitMap&) = default;
};

void CreateMap(VisitMap* map);
// Marks cell (x, y) seen; a cell off the grid is ignored.
void RoomVisited(VisitMap* map, int x, int y);
// Draws the map framed in asterisks on standard output; "X" is the player.
void PrintMap(const VisitMap* map);

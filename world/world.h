// The state of one game: the grid of rooms and the player. Both live for the
// whole run; everything that plays the game works on them.
#pragma once

#include "world/records.h"

// rooms[x][y] for every cell, open or solid.
extern Room rooms[GRID_SIZE][GRID_SIZE];
extern Player player;

// The room the player stands in, looked up afresh: a move, a warp switch or
// the gem rule may have changed the position within the turn.
Room* currentRoom();

// Every room back to a fresh locked solid cell with a new empty item list,
// releasing the list it had: for whatever builds a world more than once.
void ResetRooms();
// Releases every room's item list; the rooms then have none.
void ReleaseRooms();

#include "world/world.h"

Room rooms[GRID_SIZE][GRID_SIZE];
Player player;

Room* currentRoom() { return &rooms[player.x][player.y]; }

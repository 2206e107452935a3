#include "world/world.h"

#include "world/list.h"
#include "world/room.h"

Room rooms[GRID_SIZE][GRID_SIZE];
Player player;

Room* currentRoom() { return &rooms[player.x][player.y]; }

void ResetRooms() {
  for (auto& column : rooms) {
    for (Room& room : column) {
      ReleaseList(&room.items);
      rmCreateRoom(&room);
    }
  }
}

void ReleaseRooms() {
  for (auto& column : rooms) {
    for (Room& room : column) ReleaseList(&room.items);
  }
}

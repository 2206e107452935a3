/*
 * Empties the rooms and player in dusk_end, which must run before dusk_release removes their
 * lists.
 */
#include "game/dusk_end.h"

#include "player/player.h"
#include "world/list.h"
#include "world/room.h"
#include "world/world.h"

int dusk_end() {
  for (auto& column : rooms) {
    for (Room& room : column) rmDestroyRoom(&room);
  }
  // Items left in rooms do not affect this status.
  return Player_DESTROY(&player);
}

void dusk_release() {
  ReleaseRooms();
  ReleaseList(&player.inventory);
}

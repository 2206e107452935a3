#include "game/dusk_end.h"

#include "player/player.h"
#include "world/list.h"
#include "world/room.h"

int dusk_end() {
  for (auto& column : rooms) {
    for (Room& room : column) rmDestroyRoom(&room);
  }
  const int status = Player_DESTROY(&player);
  // The list headers live as long as the world; releasing them last leaves a
  // leak check nothing to tell apart from a real leak.
  for (auto& column : rooms) {
    for (Room& room : column) ReleaseList(&room.items);
  }
  ReleaseList(&player.inventory);
  return status;
}

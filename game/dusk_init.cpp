#include "game/dusk_init.h"

#include "data/load.h"
#include "player/player.h"
#include "world/room.h"
#include "world/world.h"

int dusk_init() {
  // All four are opened before any is read, and closed once all are loaded.
  const DataFiles files = OpenDataFiles();
  for (auto& column : rooms) {
    for (Room& room : column) rmCreateRoom(&room);
  }
  LoadWorld(files);
  Player_CREATE(&player);
  return 0;
}

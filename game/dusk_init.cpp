#include "game/dusk_init.h"

#include <string>

#include "data/load.h"
#include "player/player.h"
#include "world/room.h"
#include "world/world.h"

int dusk_init(std::string_view worldDir) {
  // All four are opened before any is read, and closed once all are loaded.
  const DataFiles files = OpenDataFiles(std::string(worldDir));
  for (auto& column : rooms) {
    for (Room& room : column) rmCreateRoom(&room);
  }
  LoadWorld(files);
  Player_CREATE(&player);
  return 0;
}

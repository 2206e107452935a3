#include "game/dusk_init.h"

#include <filesystem>
#include <memory>
#include <string>

#include "data/enread.h"
#include "data/roomread.h"
#include "data/swread.h"
#include "player/player.h"
#include "sys/console.h"
#include "world/item.h"
#include "world/room.h"

Room rooms[GRID_SIZE][GRID_SIZE];
Player player;

namespace {

std::unique_ptr<InStream> openIn(std::string_view worldDir, const char* name) {
  const std::string path = (std::filesystem::path(worldDir) / name).string();
  return OpenDataFile(path.c_str());
}

}  // namespace

int dusk_init(std::string_view worldDir) {
  // All four are opened before any is read, in this order.
  const auto& [enemiesName, roomsName, itemsName, switchesName] = DUSK_DATA_FILES;
  std::unique_ptr<InStream> enemies = openIn(worldDir, enemiesName);
  std::unique_ptr<InStream> roomFile = openIn(worldDir, roomsName);
  std::unique_ptr<InStream> items = openIn(worldDir, itemsName);
  std::unique_ptr<InStream> switches = openIn(worldDir, switchesName);

  for (auto& column : rooms) {
    for (Room& room : column) rmCreateRoom(&room);
  }
  // Rooms first: only they open cells, and random enemies avoid walls.
  RoomReader(roomFile.get());
  EnemiesReader(enemies.get());
  itemReadDataFile(items.get());
  SwitchesReader(switches.get());
  Player_CREATE(&player);

  enemies.reset();
  roomFile.reset();
  items.reset();
  switches.reset();
  return 0;
}

#include "game/dusk_init.h"

#include <memory>

#include "data/enread.h"
#include "data/roomread.h"
#include "data/swread.h"
#include "player/player.h"
#include "sys/console.h"
#include "world/item.h"
#include "world/room.h"

Room rooms[GRID_SIZE][GRID_SIZE];
Player player;

int dusk_init() {
  // All four are opened before any is read, in this order.
  std::unique_ptr<InStream> enemies = OpenDataFile("enemies3.dat");
  std::unique_ptr<InStream> roomFile = OpenDataFile("rooms1.dat");
  std::unique_ptr<InStream> items = OpenDataFile("items1.dat");
  std::unique_ptr<InStream> switches = OpenDataFile("switches3.dat");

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

#include "world/map.h"

#include <string>

#include "sys/console.h"
#include "world/world.h"

void CreateMap(VisitMap* map) {
  if (map == nullptr) return;
  *map = VisitMap{};
}

void RoomVisited(VisitMap* map, int x, int y) {
  if (map == nullptr || !OnGrid(x, y)) return;
  map->marks[x][y] = 1;
}

void PrintMap(const VisitMap* map) {
  if (map == nullptr) return;
  const std::string frame(GRID_SIZE + 2, '*');
  std::string drawing = frame + "\n";
  for (int x = GRID_SIZE - 1; x >= 0; --x) {
    drawing += '*';
    for (int y = 0; y < GRID_SIZE; ++y) {
      const bool here = x == player.x && y == player.y;
      drawing += map->marks[x][y] == 1 ? (here ? 'X' : '*') : ' ';
    }
    drawing += "*\n";
  }
  drawing += frame + "\n";
  console::draw(drawing);
}

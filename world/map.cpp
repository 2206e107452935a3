#include "world/map.h"

#include <string>

#include "player/player.h"
#include "sys/console.h"

void CreateMap(VisitMap* map) {
  if (map == nullptr) return;
  for (auto& row : *map) row.fill(0);
}

void RoomVisited(VisitMap* map, int x, int y) {
  if (map == nullptr || !OnGrid(x, y)) return;
  (*map)[x][y] = 1;
}

void PrintMap(const VisitMap* map) {
  if (map == nullptr) return;
  const std::string frame(GRID_SIZE + 2, '*');
  std::string drawing = frame + "\n";
  for (int x = GRID_SIZE - 1; x >= 0; --x) {
    drawing += '*';
    for (int y = 0; y < GRID_SIZE; ++y) {
      const bool here = x == player.x && y == player.y;
      drawing += (*map)[x][y] == 1 ? (here ? 'X' : '*') : ' ';
    }
    drawing += "*\n";
  }
  drawing += frame + "\n";
  console::say(drawing);
}

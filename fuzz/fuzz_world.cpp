#include "fuzz/fuzz_world.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "data/load.h"
#include "data/roomread.h"
#include "player/player.h"
#include "sys/console.h"
#include "sys/rng.h"
#include "world/item.h"
#include "world/list.h"
#include "world/room.h"
#include "world/world.h"

namespace {

[[noreturn]] void broken(const char* what, int x, int y) {
  std::fprintf(stderr, "world broken at (%d, %d): %s\n", x, y, what);
  std::abort();
}

template <int N>
bool terminated(const char (&field)[N]) {
  return field[N - 1] == '\0';
}

bool targetOk(int value) { return value >= -1 && value < GRID_SIZE; }

void checkList(const List* list, int x, int y) {
  if (list == nullptr) broken("no item list", x, y);
  int nodes = 0;
  const ListNode* last = nullptr;
  for (const ListNode* node = list->head; node != nullptr; node = node->next) {
    if (!terminated(node->item.name)) broken("item name without terminator", x, y);
    last = node;
    if (++nodes > LIST_MAX_ITEMS) broken("item list longer than its limit", x, y);
  }
  if (nodes != list->count) broken("item list count disagrees with its nodes", x, y);
  if (last != list->tail) broken("item list tail is not its last node", x, y);
}

void checkRoom(const Room& room, int x, int y) {
  if (!terminated(room.title) || !terminated(room.descrip)) broken("text without terminator", x, y);
  if (room.numEnemies < 0 || room.numEnemies > MAX_ENEMIES) broken("enemy count", x, y);
  for (int i = 0; i < room.numEnemies; ++i) {
    const Enemy& enemy = room.enemies[i];
    if (!terminated(enemy.name)) broken("enemy name without terminator", x, y);
    if (enemy.state < EN_DEAD || enemy.state > EN_DEAD + 2) broken("enemy state", x, y);
  }
  if (room.hasSwitch != 0) {
    const Switch& sw = room.roomSwitch;
    if (!terminated(sw.name)) broken("switch name without terminator", x, y);
    if (sw.state != SW_OFF && sw.state != SW_ON) broken("switch state", x, y);
    if (sw.job != SW_JOB_WARP && sw.job != SW_JOB_UNLOCK) broken("switch job", x, y);
    if (!targetOk(sw.unlockX) || !targetOk(sw.unlockY) || !targetOk(sw.warpX) ||
        !targetOk(sw.warpY)) {
      broken("switch target off the grid", x, y);
    }
  }
  checkList(room.items, x, y);
}

long draws = 0;
std::minstd_rand engine;

int nextDraw() {
  if (++draws > kMaxDrawsPerInput) {
    std::fprintf(stderr, "more than %ld random draws for one input: a loop that never ends\n",
                 kMaxDrawsPerInput);
    std::abort();
  }
  return static_cast<int>(engine());
}

void load(int (*loader)(InStream*), const char* bytes) {
  auto stream = MemoryStream(bytes);
  loader(stream.get());
}

}  // namespace

void FreshWorld() {
  ResetRooms();
  Player_CREATE(&player);
  // The same numbers for every input, so that a fault found once is found
  // again from its input alone.
  draws = 0;
  engine.seed();
  rngSetSource(nextDraw);
}

void LoadFixedRooms() { load(RoomReader, kFixedRooms); }

void LoadFixedWorld() {
  DataFiles files;
  files.rooms = MemoryStream(kFixedRooms);
  files.enemies = MemoryStream(kFixedEnemies);
  files.items = MemoryStream(kFixedItems);
  files.switches = MemoryStream(kFixedSwitches);
  LoadWorld(files);
  Player_CREATE(&player);
}

void CheckWorld() {
  for (int x = 0; x < GRID_SIZE; ++x) {
    for (int y = 0; y < GRID_SIZE; ++y) checkRoom(rooms[x][y], x, y);
  }
  if (!OnGrid(player.x, player.y)) broken("player off the grid", player.x, player.y);
  checkList(player.inventory, player.x, player.y);
}

std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

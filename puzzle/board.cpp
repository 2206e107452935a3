#include "puzzle/board.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "world/list.h"
#include "world/switch.h"
#include "world/world.h"

namespace puzzle {

int Board::stepThrough(int cell, int dir) const {
  const std::optional<GridCell> next = StepThrough(*this, CellOf(cell), dir);
  return next ? CellAt(*next) : kNoCell;
}

void Board::addItem(int cell, const std::string& name, int type, bool carried) {
  if (!carried)
    cells[static_cast<std::size_t>(cell)].items.push_back(static_cast<int>(items.size()));
  items.push_back({name, type, cell, GemIndex(name), IsTapeName(name), carried});
}

void Board::addEnemy(int cell, const Enemy& record) {
  std::vector<int>& here = cells[static_cast<std::size_t>(cell)].enemies;
  here.push_back(static_cast<int>(enemies.size()));
  enemies.push_back({record, cell, static_cast<int>(here.size()) - 1});
}

void Board::setSwitch(int cell, int job, int target) {
  BoardCell& room = cells[static_cast<std::size_t>(cell)];
  room.switchJob = job;
  room.switchTarget = target;
  if (job == SW_JOB_WARP && target != kNoCell) warpTargets.push_back(target);
}

void Board::finish() {
  lockCells.clear();
  for (int cell = 0; cell < kCells; ++cell) {
    BoardCell& room = cells[static_cast<std::size_t>(cell)];
    room.lock = -1;
    if (room.open && room.locked) {
      room.lock = static_cast<int>(lockCells.size());
      lockCells.push_back(cell);
    }
  }
  warpTargets.push_back(kLanding);
  std::sort(warpTargets.begin(), warpTargets.end());
  warpTargets.erase(std::unique(warpTargets.begin(), warpTargets.end()), warpTargets.end());
  for (int cell : warpTargets) {
    BoardCell& rock = cells[static_cast<std::size_t>(cell)];
    if (rock.open || !rock.locked) continue;
    rock.lock = static_cast<int>(lockCells.size());
    lockCells.push_back(cell);
  }
}

namespace {

// Calls `take(item)` for each item of `list`, in its order.
template <typename Take>
void EachItem(const List* list, Take&& take) {
  const int count = list == nullptr ? 0 : NumListItems(list);
  for (int i = 0; i < count; ++i) {
    Item item{};
    if (GetListItemByIndex(list, i, &item) != 0) take(item);
  }
}

}  // namespace

Board BoardNow() {
  Board board;
  for (int x = 0; x < GRID_SIZE; ++x) {
    for (int y = 0; y < GRID_SIZE; ++y) {
      const Room& room = rooms[x][y];
      const int cell = CellAt(x, y);
      BoardCell& out = board.cells[static_cast<std::size_t>(cell)];
      out.open = room.isWall == 0;
      out.locked = room.isLocked != 0;
      for (std::size_t dir = 0; dir < out.exits.size(); ++dir)
        out.exits[dir] = room.validExits[dir] != 0;
      out.title = std::string(FieldText(room.title));
      EachItem(room.items, [&](const Item& item) {
        board.addItem(cell, std::string(FieldText(item.name)), item.type);
      });
      for (int slot = 0; slot < room.numEnemies && slot < MAX_ENEMIES; ++slot) {
        if (room.enemies[slot].state == EN_ALIVE) board.addEnemy(cell, room.enemies[slot]);
      }
      std::int32_t targetX = SW_NO_TARGET;
      std::int32_t targetY = SW_NO_TARGET;
      if (room.hasSwitch != 0) {
        const bool aimed = swGetTarget(&room.roomSwitch, &targetX, &targetY) != 0;
        board.setSwitch(cell, room.roomSwitch.job, aimed ? CellAt(targetX, targetY) : kNoCell);
      }
    }
  }
  board.start = OnGrid(player.x, player.y) ? CellAt(player.x, player.y) : kStart;
  EachItem(player.inventory, [&](const Item& item) {
    board.addItem(board.start, std::string(FieldText(item.name)), item.type, true);
  });
  board.finish();
  return board;
}

std::optional<std::vector<int>> WalkingRoute(const Board& board, int from, int to) {
  GemSet onStart;
  for (int id : board.at(kStart).items) {
    const int gem = board.items[static_cast<std::size_t>(id)].gem;
    if (gem >= 0) onStart.set(static_cast<std::size_t>(gem));
  }
  // Breadth first from `from`: each cell reached with the step that reached it.
  std::vector<int> cameFrom(kCells, kNoCell);
  std::vector<int> exitTaken(kCells, -1);
  std::vector<int> queue{from};
  cameFrom[static_cast<std::size_t>(from)] = from;
  for (std::size_t i = 0; i < queue.size() && queue[i] != to; ++i) {
    for (int dir = 0; dir < 4; ++dir) {
      int next = board.stepThrough(queue[i], dir);
      if (next == kNoCell || board.at(next).locked) continue;
      if (GemRuleFires(CellOf(next), [&] { return onStart; })) next = kLanding;
      if (cameFrom[static_cast<std::size_t>(next)] != kNoCell) continue;
      cameFrom[static_cast<std::size_t>(next)] = queue[i];
      exitTaken[static_cast<std::size_t>(next)] = dir;
      queue.push_back(next);
    }
  }
  if (cameFrom[static_cast<std::size_t>(to)] == kNoCell) return std::nullopt;
  std::vector<int> exits;
  for (int at = to; at != from; at = cameFrom[static_cast<std::size_t>(at)]) {
    exits.push_back(exitTaken[static_cast<std::size_t>(at)]);
  }
  std::reverse(exits.begin(), exits.end());
  return exits;
}

std::string CellName(GridCell cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

std::string PlaceName(const Board& board, int cell) {
  const std::string where = CellName(CellOf(cell));
  const std::string& title = board.at(cell).title;
  return title.empty() ? where : title + " " + where;
}

std::string ThePlace(const Board& board, int cell) {
  if (board.at(cell).title.empty()) return "the room at " + CellName(CellOf(cell));
  return "the " + PlaceName(board, cell);
}

std::string EnemyNames(const Board& board, const std::vector<int>& ids) {
  std::vector<std::pair<std::string, int>> named;
  for (int id : ids) {
    const std::string name(FieldText(board.enemies[static_cast<std::size_t>(id)].record.name));
    auto found = std::find_if(named.begin(), named.end(),
                              [&](const auto& entry) { return entry.first == name; });
    if (found == named.end()) {
      named.emplace_back(name, 1);
    } else {
      ++found->second;
    }
  }
  std::string text;
  for (std::size_t i = 0; i < named.size(); ++i) {
    text += (i == 0 ? "the " : i + 1 == named.size() ? " and the " : ", the ") + named[i].first;
    if (named[i].second > 1) text += " (x" + std::to_string(named[i].second) + ")";
  }
  return text;
}

bool HasBit(const std::vector<std::uint64_t>& bits, int i) {
  const auto word = static_cast<std::size_t>(i) / 64;
  return word < bits.size() && ((bits[word] >> (i % 64)) & 1U) != 0;
}

void AddBit(std::vector<std::uint64_t>* bits, int i) {
  const auto word = static_cast<std::size_t>(i) / 64;
  if (word >= bits->size()) bits->resize(word + 1, 0);
  (*bits)[word] |= std::uint64_t{1} << (i % 64);
}

}  // namespace puzzle

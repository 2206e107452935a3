#include "tools/world/model.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "data/load.h"
#include "sys/console.h"
#include "sys/text.h"
#include "world/list.h"
#include "world/room.h"
#include "world/world.h"

namespace authoring {

namespace {

// Every room of the game's grid a fresh locked rock cell with an empty list.
void FreshGrid() {
  for (auto& column : rooms) {
    for (Room& room : column) {
      ReleaseList(&room.items);
      rmCreateRoom(&room);
    }
  }
}

void ReleaseGrid() {
  for (auto& column : rooms) {
    for (Room& room : column) ReleaseList(&room.items);
  }
}

std::vector<ModelItem> ItemsOf(const Room& room) {
  std::vector<ModelItem> items;
  for (int i = 0; i < NumListItems(room.items); ++i) {
    Item item{};
    GetListItemByIndex(room.items, i, &item);
    items.push_back({std::string(FieldText(item.name)), item.type, {}});
  }
  return items;
}

ModelRoom Snapshot(Cell cell, const Room& room) {
  ModelRoom model;
  model.cell = cell;
  model.open = room.isWall == 0;
  model.locked = room.isLocked != 0;
  model.title = FieldText(room.title);
  model.descrip = FieldText(room.descrip);
  for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
    model.exits[static_cast<std::size_t>(direction)] = room.validExits[direction] == 1;
  }
  model.items = ItemsOf(room);
  for (int i = 0; i < room.numEnemies; ++i) {
    const Enemy& enemy = room.enemies[i];
    model.enemies.push_back({std::string(FieldText(enemy.name)),
                             enemy.health,
                             enemy.strength,
                             enemy.hitPer,
                             false,
                             {},
                             {}});
  }
  if (room.hasSwitch != 0) {
    const Switch& sw = room.roomSwitch;
    ModelSwitch modelSwitch;
    modelSwitch.job = sw.job;
    const bool warp = sw.job == SW_JOB_WARP;
    const int x = warp ? sw.warpX : sw.unlockX;
    const int y = warp ? sw.warpY : sw.unlockY;
    if (x != SW_NO_TARGET && y != SW_NO_TARGET) modelSwitch.target = Cell{x, y};
    model.roomSwitch = modelSwitch;
  }
  return model;
}

}  // namespace

Model LoadModel(const std::string& dir) {
  Model model;
  model.dir = dir;
  FreshGrid();
  // The game never seeds std::rand, which is as if seeded with 1: the same
  // draws on every run, here as in the game.
  std::srand(1);
  {
    const DataFiles files = OpenDataFiles(dir);
    ConsoleCapture capture;
    LoadWorld(files);
  }
  for (int x = 0; x < GRID_SIZE; ++x) {
    for (int y = 0; y < GRID_SIZE; ++y) {
      const Cell cell{x, y};
      model.at(cell) = Snapshot(cell, rooms[x][y]);
      if (model.at(cell).open) model.openRooms.push_back(cell);
    }
  }
  ReleaseGrid();
  FreshGrid();
  return model;
}

Cell Step(Cell cell, int direction) {
  const Direction& d = kDirections[direction];
  return {cell.x + d.dx, cell.y + d.dy};
}

std::vector<Cell> CellsHolding(const Model& model, const std::string& name) {
  std::vector<Cell> cells;
  for (const ModelRoom& room : model.cells) {
    for (const ModelItem& item : room.items) {
      if (SameText(item.name, name)) cells.push_back(room.cell);
    }
  }
  return cells;
}

std::string CellName(Cell cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

Reach ComputeReach(const Model& model, const ReachOptions& options) {
  Reach reach;
  if (!OnGrid(options.start.x, options.start.y)) return reach;
  reach.cells.insert(options.start);
  for (bool grew = true; grew;) {
    const std::size_t before = reach.cells.size();
    bool keyFound = false;
    std::set<Cell> released;
    for (Cell cell : reach.cells) {
      const ModelRoom& room = model.at(cell);
      for (const ModelItem& item : room.items) keyFound = keyFound || item.type == ITEM_KEY;
      if (room.roomSwitch && room.roomSwitch->job == SW_JOB_UNLOCK && room.roomSwitch->target) {
        released.insert(*room.roomSwitch->target);
      }
    }
    std::set<Cell> next = reach.cells;
    for (Cell cell : reach.cells) {
      const ModelRoom& room = model.at(cell);
      for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
        const Cell target = Step(cell, direction);
        if (!room.exits[static_cast<std::size_t>(direction)] || !model.isOpen(target)) continue;
        if (!model.at(target).locked || keyFound || released.count(target) != 0) {
          next.insert(target);
        }
      }
      if (room.roomSwitch && room.roomSwitch->job == SW_JOB_WARP && room.roomSwitch->target &&
          OnGrid(room.roomSwitch->target->x, room.roomSwitch->target->y)) {
        next.insert(*room.roomSwitch->target);
      }
    }
    if (options.gemRule && !reach.gemRule) {
      bool all = true;
      for (const char* gem : kGemNames) {
        bool found = false;
        for (Cell cell : CellsHolding(model, gem)) found = found || next.count(cell) != 0;
        all = all && found;
      }
      if (all) {
        reach.gemRule = true;
        next.insert(kGemCell);
      }
    }
    reach.cells = std::move(next);
    if (reach.cells.size() == before) grew = false;
  }
  return reach;
}

}  // namespace authoring

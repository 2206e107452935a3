#include "authoring/model/board.h"

#include <cstddef>

#include "world/enemy.h"

namespace authoring {

namespace {

using puzzle::CellAt;

Enemy EnemyRecord(const ModelEnemy& enemy) {
  Enemy record{};
  enCreateEnemy(&record);
  enSetName(&record, enemy.name.c_str());
  enSetHealth(&record, enemy.health);
  enSetStrength(&record, enemy.strength);
  enSetHitPer(&record, enemy.hitPer);
  enSetState(&record, EN_ALIVE);
  return record;
}

void AddCell(puzzle::Board* board, const ModelRoom& room, int cell) {
  puzzle::BoardCell& out = board->cells[static_cast<std::size_t>(cell)];
  out.open = room.open;
  out.locked = room.locked;
  out.exits = room.exits;
  out.title = room.title;
  for (const ModelItem& item : room.items) board->addItem(cell, item.name, item.type);
  for (const ModelEnemy& enemy : room.enemies) board->addEnemy(cell, EnemyRecord(enemy));
  if (room.roomSwitch) {
    const auto& target = room.roomSwitch->target;
    const bool aimed = target && OnGrid(target->x, target->y);
    board->setSwitch(cell, room.roomSwitch->job,
                     aimed ? CellAt(target->x, target->y) : puzzle::kNoCell);
  }
}

}  // namespace

puzzle::Board MakeBoard(const Model& model, std::size_t loadDraws) {
  puzzle::Board board;
  board.loadDraws = loadDraws;
  for (int x = 0; x < GRID_SIZE; ++x) {
    for (int y = 0; y < GRID_SIZE; ++y) AddCell(&board, model.at(Cell{x, y}), CellAt(x, y));
  }
  board.finish();
  return board;
}

}  // namespace authoring

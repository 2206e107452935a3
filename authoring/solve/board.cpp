#include "authoring/solve/board.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "sys/console.h"
#include "sys/rng.h"
#include "sys/text.h"
#include "world/room.h"
#include "world/world.h"

namespace authoring::solver {

namespace {

constexpr std::size_t kFirstDraws = std::size_t{1} << 16;

}  // namespace

int Draws::at(std::size_t index) {
  if (index >= values_.size()) {
    // Regenerated from the start: the generator has no other way back.
    values_.resize(std::max(kFirstDraws, 2 * (index + 1)));
    rngRestart();
    for (int& value : values_) value = rngGeneratorNext();
  }
  return values_[index];
}

namespace {

template <typename T>
void EraseValue(std::vector<T>* values, T value) {
  values->erase(std::find(values->begin(), values->end(), value));
}

constexpr const char* kShortMoves[4] = {"n", "s", "e", "w"};

}  // namespace

std::string CommandText(const Board& board, const Command& command) {
  const std::string name =
      command.item >= 0 ? board.items[static_cast<std::size_t>(command.item)].name : "";
  const std::string slot = std::to_string(command.slot);
  switch (command.verb) {
    case Verb::kMove:
      return std::string(kShortMoves[command.dir]) + "\n";
    case Verb::kMoveUnlock:
      // "move DIR" reads its whole line, so the door's question gets the "y".
      return std::string("move ") + DirectionName(command.dir) + "\ny\n" + name + "\n";
    case Verb::kGet:
      return "get " + name + "\n";
    case Verb::kDrop:
      return "drop " + name + "\n";
    case Verb::kEat:
      return "eat " + name + "\n";
    case Verb::kDrink:
      return "drink " + name + "\n";
    case Verb::kUnlockHere:
      return "unlock " + name + "\n";
    case Verb::kSwitch:
      return "switch\n";
    case Verb::kHit:
      return "hit\n" + slot + "\n";
    case Verb::kThrowAt:
      return "throw " + name + "\ny\n" + slot + "\n";
    case Verb::kWait:
      break;
  }
  return "look\n";  // a wait: a command that changes nothing
}

struct Simulator::Engine {
  Room scratch{};
  ConsoleCapture console;  // the combat code's texts go nowhere
  std::size_t cursor = 0;
};

Simulator::Simulator(const Board& board, Draws& draws)
    : board_(board), draws_(draws), engine_(std::make_unique<Engine>()) {}

Simulator::~Simulator() = default;

bool Simulator::anyAlive(const Play& play, int cell) const {
  for (int id : board_.at(cell).enemies) {
    if (play.foes[static_cast<std::size_t>(id)].state == EN_ALIVE) return true;
  }
  return false;
}

bool Simulator::isLocked(const Play& play, int cell) const {
  const BoardCell& room = board_.at(cell);
  if (!room.locked) return false;
  return room.lock < 0 || !IsOpened(play, room.lock);
}

std::vector<int> Simulator::floorItems(const Play& play, int cell) const {
  std::vector<int> found;
  for (int id : board_.at(cell).items) {
    if (play.where[static_cast<std::size_t>(id)] == kAtOrigin) found.push_back(id);
  }
  for (std::int16_t id : play.dropped) {
    if (play.where[static_cast<std::size_t>(id)] == cell) found.push_back(id);
  }
  return found;
}

int Simulator::floorMatch(const Play& play, int cell, const std::string& name) const {
  for (int id : floorItems(play, cell)) {
    if (SameText(board_.items[static_cast<std::size_t>(id)].name, name)) return id;
  }
  return -1;
}

int Simulator::packMatch(const Play& play, const std::string& name) const {
  for (std::int16_t id : play.pack) {
    if (SameText(board_.items[static_cast<std::size_t>(id)].name, name)) return id;
  }
  return -1;
}

GemSet Simulator::gemsOn(const Play& play, int cell) const {
  GemSet found;
  for (int id : floorItems(play, cell)) {
    const int gem = board_.items[static_cast<std::size_t>(id)].gem;
    if (gem >= 0) found.set(static_cast<std::size_t>(gem));
  }
  return found;
}

bool Simulator::gemRuleFires(const Play& play, int cell) const {
  return GemRuleFires(CellOf(cell), [&] { return gemsOn(play, cell); });
}

bool Simulator::holdsTape(const Play& play) const {
  return std::any_of(play.pack.begin(), play.pack.end(), [&](std::int16_t id) {
    return board_.items[static_cast<std::size_t>(id)].tape;
  });
}

Outcome Simulator::start(Play* play) {
  play->cell = kStart;
  play->health = FULL_HEALTH;
  play->drawn = static_cast<std::uint32_t>(board_.loadDraws);
  play->where.assign(board_.items.size(), kAtOrigin);
  play->pack.clear();
  play->dropped.clear();
  play->foes.clear();
  for (const BoardEnemy& enemy : board_.enemies) {
    play->foes.push_back({enemy.record.health, enemy.record.state});
  }
  play->opened.assign((board_.lockCells.size() + 63) / 64, 0);
  return startTurn(play);
}

Outcome Simulator::startTurn(Play* play) {
  if (anyAlive(*play, play->cell)) enemiesAttack(play);
  return play->health > 0 ? Outcome::kGoesOn : Outcome::kDied;
}

Outcome Simulator::move(Play* play, const Command& command) {
  if (anyAlive(*play, play->cell)) return Outcome::kInvalid;
  const int target = board_.stepThrough(play->cell, command.dir);
  if (target == kNoCell) return Outcome::kInvalid;
  const bool unlocking = command.verb == Verb::kMoveUnlock;
  if (!isLocked(*play, target)) {
    if (unlocking) return Outcome::kInvalid;
    play->cell = target;
    return Outcome::kGoesOn;
  }
  if (!unlocking || command.item < 0) return Outcome::kInvalid;
  const int key = packMatch(*play, board_.items[static_cast<std::size_t>(command.item)].name);
  if (key < 0 || board_.items[static_cast<std::size_t>(key)].type != ITEM_KEY) {
    return Outcome::kInvalid;
  }
  useKey(play, key);
  AddBit(&play->opened, board_.at(target).lock);
  return Outcome::kGoesOn;  // the player stays outside
}

void Simulator::useKey(Play* play, int key) const {
  if (!KEY_STAYS_IN_LOCK) return;
  EraseValue(&play->pack, static_cast<std::int16_t>(key));
  play->where[static_cast<std::size_t>(key)] = kGone;
}

bool Simulator::consume(Play* play, const Command& command, int type) {
  const int id = packMatch(*play, board_.items[static_cast<std::size_t>(command.item)].name);
  if (id < 0 || board_.items[static_cast<std::size_t>(id)].type != type) return false;
  EraseValue(&play->pack, static_cast<std::int16_t>(id));
  play->where[static_cast<std::size_t>(id)] = kGone;
  play->health = FULL_HEALTH;
  return true;
}

Outcome Simulator::apply(Play* play, const Command& command) {
  const std::string name =
      command.item >= 0 ? board_.items[static_cast<std::size_t>(command.item)].name : "";
  switch (command.verb) {
    case Verb::kMove:
    case Verb::kMoveUnlock:
      if (move(play, command) == Outcome::kInvalid) return Outcome::kInvalid;
      break;
    case Verb::kGet: {
      const int id = floorMatch(*play, play->cell, name);
      if (id < 0) return Outcome::kInvalid;
      auto& where = play->where[static_cast<std::size_t>(id)];
      if (where != kAtOrigin) EraseValue(&play->dropped, static_cast<std::int16_t>(id));
      where = kCarried;
      play->pack.push_back(static_cast<std::int16_t>(id));
      break;
    }
    case Verb::kDrop: {
      const int id = packMatch(*play, name);
      if (id < 0) return Outcome::kInvalid;
      EraseValue(&play->pack, static_cast<std::int16_t>(id));
      play->where[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(play->cell);
      play->dropped.push_back(static_cast<std::int16_t>(id));
      break;
    }
    case Verb::kEat:
    case Verb::kDrink:
      if (!consume(play, command, command.verb == Verb::kEat ? ITEM_FOOD : ITEM_DRINK)) {
        return Outcome::kInvalid;
      }
      break;
    case Verb::kUnlockHere: {
      const int id = packMatch(*play, name);
      if (id < 0 || board_.items[static_cast<std::size_t>(id)].type != ITEM_KEY ||
          !isLocked(*play, play->cell)) {
        return Outcome::kInvalid;
      }
      useKey(play, id);
      if (board_.at(play->cell).lock >= 0) AddBit(&play->opened, board_.at(play->cell).lock);
      break;
    }
    case Verb::kSwitch: {
      const BoardCell& room = board_.at(play->cell);
      if (room.switchJob == 0 || room.switchTarget == kNoCell || anyAlive(*play, play->cell)) {
        return Outcome::kInvalid;
      }
      if (room.switchJob == SW_JOB_WARP) {
        play->cell = room.switchTarget;
      } else if (board_.at(room.switchTarget).lock >= 0) {
        AddBit(&play->opened, board_.at(room.switchTarget).lock);
      }
      break;
    }
    case Verb::kHit:
      if (!anyAlive(*play, play->cell)) return Outcome::kInvalid;
      strike(play, command.slot, false);
      break;
    case Verb::kThrowAt: {
      const int id = packMatch(*play, name);
      if (id < 0 || !anyAlive(*play, play->cell)) return Outcome::kInvalid;
      EraseValue(&play->pack, static_cast<std::int16_t>(id));
      play->where[static_cast<std::size_t>(id)] = kGone;
      if (board_.items[static_cast<std::size_t>(id)].type == ITEM_WEAPON) {
        strike(play, command.slot, true);
      }
      break;
    }
    case Verb::kWait:
      break;
  }
  if (gemRuleFires(*play, play->cell)) play->cell = kLanding;
  if (holdsTape(*play)) return Outcome::kWon;
  return startTurn(play);
}

Outcome Simulator::blow(Play* play, int slot, bool weapon) {
  if (slot >= 0) strike(play, slot, weapon);
  return startTurn(play);
}

void Simulator::loadScratch(const Play& play) {
  Room& room = engine_->scratch;
  const std::vector<int>& ids = board_.at(play.cell).enemies;
  room.numEnemies = static_cast<std::int32_t>(ids.size());
  for (int id : ids) {
    const BoardEnemy& enemy = board_.enemies[static_cast<std::size_t>(id)];
    Enemy& record = room.enemies[enemy.slot];
    record = enemy.record;
    record.health = play.foes[static_cast<std::size_t>(id)].health;
    record.state = play.foes[static_cast<std::size_t>(id)].state;
  }
  engine_->cursor = play.drawn;
  rngSetSource([this] { return draws_.at(engine_->cursor++); });
}

void Simulator::saveScratch(Play* play) const {
  rngSetSource({});
  for (int id : board_.at(play->cell).enemies) {
    const Enemy& record =
        engine_->scratch.enemies[board_.enemies[static_cast<std::size_t>(id)].slot];
    play->foes[static_cast<std::size_t>(id)] = {record.health, record.state};
  }
  play->drawn = static_cast<std::uint32_t>(engine_->cursor);
  engine_->console.clear();
}

void Simulator::enemiesAttack(Play* play) {
  loadScratch(*play);
  player.health = play->health;
  rmProcessEnemies(&engine_->scratch);
  play->health = player.health;
  saveScratch(play);
}

void Simulator::strike(Play* play, int slot, bool weapon) {
  loadScratch(*play);
  rmAttackEnemyAtIndex(&engine_->scratch, slot, weapon ? 1 : 0);
  saveScratch(play);
}

}  // namespace authoring::solver

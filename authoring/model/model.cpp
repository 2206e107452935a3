#include "authoring/model/model.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/cli/words.h"
#include "data/files.h"
#include "data/load.h"
#include "data/origin.h"
#include "sys/console.h"
#include "sys/rng.h"
#include "sys/text.h"
#include "world/list.h"
#include "world/room.h"
#include "world/switch.h"
#include "world/world.h"

namespace authoring {

namespace {

constexpr const char* kDataFiles[] = {DATA_ROOM_FILE, DATA_ENEMY_FILE, DATA_ITEM_FILE,
                                      DATA_SWITCH_FILE};

std::size_t Index(Cell cell) { return static_cast<std::size_t>(cell.x * GRID_SIZE + cell.y); }

std::vector<ModelItem> ItemsOf(const Room& room) {
  std::vector<ModelItem> items;
  for (int i = 0; i < NumListItems(room.items); ++i) {
    Item item{};
    GetListItemByIndex(room.items, i, &item);
    items.push_back({std::string(FieldText(item.name)), item.type, {}});
  }
  return items;
}

// The game's record of one cell, without origins.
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
    ModelEnemy copy;
    copy.name = FieldText(enemy.name);
    copy.health = enemy.health;
    copy.strength = enemy.strength;
    copy.hitPer = enemy.hitPer;
    model.enemies.push_back(copy);
  }
  if (room.hasSwitch != 0) {
    const Switch& sw = room.roomSwitch;
    ModelSwitch modelSwitch;
    modelSwitch.cell = cell;
    modelSwitch.job = sw.job;
    std::int32_t x = SW_NO_TARGET;
    std::int32_t y = SW_NO_TARGET;
    if (swGetTarget(&sw, &x, &y) != 0) modelSwitch.target = Cell{x, y};
    model.roomSwitch = modelSwitch;
  }
  return model;
}

Origin At(const char* file, int line) { return Origin{file, line}; }

void AddRoomOrigins(const DataOrigins& origins, Model* model) {
  for (const RoomOrigin& record : origins.rooms) {
    ModelRoom& room = model->at({record.x, record.y});
    if (room.records.empty()) {
      room.exitsOrigin = At(DATA_ROOM_FILE, record.exitsLine);
      for (std::size_t i = 0; i < room.writtenExits.size(); ++i) {
        room.writtenExits[i] = record.exits[i];
      }
    }
    room.records.push_back(At(DATA_ROOM_FILE, record.line));
    room.descripClose = At(DATA_ROOM_FILE, record.descripCloseLine);
    room.delimiter = record.delimiter;
    if (record.lock != 0 && room.lockOrigin.line == 0) {
      room.lockOrigin = At(DATA_ROOM_FILE, record.lockLine);
    }
  }
}

void AddItemOrigins(const DataOrigins& origins, Model* model) {
  std::vector<std::size_t> next(model->cells.size(), 0);
  for (const ItemOrigin& item : origins.items) {
    const Cell cell{item.x, item.y};
    std::vector<ModelItem>& items = model->at(cell).items;
    std::size_t& index = next[Index(cell)];
    if (index < items.size()) items[index++].origin = At(DATA_ITEM_FILE, item.line);
  }
}

void AddEnemyOrigins(const DataOrigins& origins, Model* model) {
  std::vector<std::size_t> next(model->cells.size(), 0);
  for (const EnemyOrigin& enemy : origins.enemies) {
    const Cell cell{enemy.x, enemy.y};
    std::vector<ModelEnemy>& enemies = model->at(cell).enemies;
    std::size_t& index = next[Index(cell)];
    if (index >= enemies.size()) continue;
    ModelEnemy& placed = enemies[index++];
    placed.random = enemy.random;
    placed.origin = At(DATA_ENEMY_FILE, enemy.line);
    placed.record = At(DATA_ENEMY_FILE, enemy.recordLine);
  }
  for (const EnemyRecordOrigin& record : origins.enemyRecords) {
    model->enemyRecords.push_back({record.name, record.health, record.hitPer, record.splitDecimal,
                                   record.count, record.letter, At(DATA_ENEMY_FILE, record.line),
                                   At(DATA_ENEMY_FILE, record.hitLine),
                                   At(DATA_ENEMY_FILE, record.countLine)});
  }
  for (const LostEnemyOrigin& lost : origins.lostEnemies) {
    model->lostEnemies.push_back({lost.name,
                                  {lost.x, lost.y},
                                  At(DATA_ENEMY_FILE, lost.line),
                                  At(DATA_ENEMY_FILE, lost.recordLine)});
  }
  for (const RangeOrigin& range : origins.ranges) {
    EnemyRange modelRange;
    modelRange.name = range.name;
    modelRange.count = range.count;
    modelRange.yLow = range.yLow;
    modelRange.yHigh = range.yHigh;
    modelRange.xLow = range.xLow;
    modelRange.xHigh = range.xHigh;
    modelRange.placed = range.placed;
    modelRange.fullRoomDraws = range.fullRoomDraws;
    modelRange.origin = At(DATA_ENEMY_FILE, range.line);
    modelRange.record = At(DATA_ENEMY_FILE, range.recordLine);
    model->ranges.push_back(modelRange);
  }
}

// The switch lines in file order; the last one for a room is its switch. A
// refused target leaves the one before of the same kind, as the loader's
// one scratch switch does.
void AddSwitchOrigins(const DataOrigins& origins, Model* model) {
  std::optional<Cell> unlockTarget;
  std::optional<Cell> warpTarget;
  for (const SwitchOrigin& line : origins.switches) {
    ModelSwitch placed;
    placed.cell = {line.x, line.y};
    placed.job = line.job;
    placed.writtenTarget = {line.targetX, line.targetY};
    placed.targetTaken = line.targetTaken;
    placed.origin = At(DATA_SWITCH_FILE, line.line);
    std::optional<Cell>& kept = line.job == SW_JOB_WARP ? warpTarget : unlockTarget;
    if (line.targetTaken) {
      kept = placed.writtenTarget;
      // An unlock target of (-1, -1) is no target.
      if (line.targetX == SW_NO_TARGET || line.targetY == SW_NO_TARGET) kept.reset();
    }
    placed.target = kept;
    model->switchLines.push_back(placed);
  }
  if (origins.switchEnd.warpCountLine != 0) {
    model->warpCount = At(DATA_SWITCH_FILE, origins.switchEnd.warpCountLine);
    model->warpCountValue = origins.switchEnd.warpCount;
  }
  if (origins.switchEnd.unreadLine != 0) {
    model->unreadSwitchText = At(DATA_SWITCH_FILE, origins.switchEnd.unreadLine);
  }
  for (const ModelSwitch& line : model->switchLines) {
    std::optional<ModelSwitch>& roomSwitch = model->at(line.cell).roomSwitch;
    if (roomSwitch) roomSwitch = line;
  }
}

void AddReports(const DataOrigins& origins, Model* model) {
  for (const DataReport& report : origins.reports) {
    // The folder-named line after a missing file's message: the model lists
    // missing files by themselves.
    if (report.line == 0) continue;
    model->reports.push_back({report.kind, At(report.file.c_str(), report.line), report.problem});
  }
}

// Lines that end in a carriage return before their line feed, read byte by
// byte as the loaders read.
void FindCarriageReturns(const std::string& dir, Model* model) {
  for (const char* name : kDataFiles) {
    const std::string path = dir.empty() ? std::string(name) : dir + "/" + name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;
    const std::unique_ptr<InStream> stream = OpenDataFile(path.c_str());
    if (!stream) continue;
    CarriageReturns found{name, 0, 0};
    int previous = END_OF_INPUT;
    for (int c = stream->get(); c != END_OF_INPUT; c = stream->get()) {
      if (c == '\n' && previous == '\r' && found.lines++ == 0) found.firstLine = stream->line() - 1;
      previous = c;
    }
    if (found.lines > 0) model->carriageReturns.push_back(found);
  }
}

void FindMissingFiles(const std::string& dir, const DataFiles& files, Model* model) {
  const std::pair<const char*, const InStream*> opened[] = {
      {DATA_ROOM_FILE, files.rooms.get()},
      {DATA_ENEMY_FILE, files.enemies.get()},
      {DATA_ITEM_FILE, files.items.get()},
      {DATA_SWITCH_FILE, files.switches.get()}};
  for (const auto& [name, stream] : opened) {
    const std::string path = dir.empty() ? std::string(name) : dir + "/" + name;
    std::error_code error;
    if (stream == nullptr) {
      model->missingFiles.push_back(name);
    } else if (!std::filesystem::is_regular_file(path, error)) {
      model->unreadableFiles.push_back(name);
    }
  }
  if (model->missingFiles.empty()) return;
  std::error_code error;
  const std::filesystem::path folder(dir.empty() ? std::string(".") : dir);
  for (auto entry = std::filesystem::directory_iterator(folder, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    std::error_code ignored;
    if (entry->is_regular_file(ignored)) {
      model->folderFiles.push_back(entry->path().filename().string());
    }
  }
}

}  // namespace

bool EnemyRange::valid() const {
  auto pair = [](int low, int high) { return 0 <= low && low < high && high <= GRID_SIZE; };
  return pair(yLow, yHigh) && pair(xLow, xHigh);
}

Model LoadModel(const std::string& folder) {
  // "worlds/mine/" is named "worlds/mine" in every finding.
  const std::string dir = TrimmedFolder(folder);
  Model model;
  model.dir = dir;
  ResetRooms();
  // The random placements draw as in a fresh run of the game.
  rngRestart();
  // What the loaders find comes as records; what they print is for players.
  DataOrigins origins;
  {
    const DataFiles files = OpenDataFiles(dir);
    FindMissingFiles(dir, files, &model);
    ConsoleCapture quiet;
    SetOriginRecorder(&origins);
    LoadWorld(files);
    SetOriginRecorder(nullptr);
  }
  for (int x = 0; x < GRID_SIZE; ++x) {
    for (int y = 0; y < GRID_SIZE; ++y) {
      const Cell cell{x, y};
      model.at(cell) = Snapshot(cell, rooms[x][y]);
      if (model.at(cell).open) model.openRooms.push_back(cell);
    }
  }
  ReleaseRooms();
  AddRoomOrigins(origins, &model);
  AddItemOrigins(origins, &model);
  AddEnemyOrigins(origins, &model);
  AddSwitchOrigins(origins, &model);
  AddReports(origins, &model);
  FindCarriageReturns(dir, &model);
  return model;
}

std::string MissingFileText(const std::string& file, bool here) {
  return std::string("cannot be opened (missing, or not readable)") +
         (here ? " in the current folder" : "") + "; " + WithoutDataFile(file);
}

std::string UnreadableFileText(const std::string& file) {
  return std::string("is not a plain file (a folder?); the game reads nothing from it: ") +
         WithoutDataFile(file);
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

std::string GemNames() {
  return Series(std::vector<std::string>(GEM_NAMES.begin(), GEM_NAMES.end()));
}

namespace {

// A breadth-first walk over the open rooms. A locked room next to a reached
// one waits until a key or its switch turns up; the gem rule opens (0, 0)
// once a room of each gem has been reached.
class Walk {
 public:
  Walk(const Model& model, bool gemRule) : model_(model), gemRule_(gemRule) {
    for (const char* gem : GEM_NAMES) gemCells_.push_back(CellsHolding(model, gem));
  }

  Reach from(Cell start) {
    if (model_.isOpen(start)) {
      enter(start);
    } else if (OnGrid(start.x, start.y)) {
      reach_.cells.insert(start);  // the player stands there all the same
    }
    while (!queue_.empty()) {
      const Cell cell = queue_.front();
      queue_.pop_front();
      visit(cell);
    }
    return reach_;
  }

 private:
  void enter(Cell cell) {
    if (!model_.isOpen(cell) || !reach_.cells.insert(cell).second) return;
    queue_.push_back(cell);
  }

  bool mayEnter(Cell cell) const {
    return !model_.at(cell).locked || reach_.keyFound || reach_.released.count(cell) != 0;
  }

  void visit(Cell cell) {
    const ModelRoom& room = model_.at(cell);
    for (const ModelItem& item : room.items) {
      if (item.type == ITEM_KEY && !reach_.keyFound) {
        reach_.keyFound = true;
        for (Cell waiting : waiting_) enter(waiting);
        waiting_.clear();
      }
    }
    if (room.roomSwitch && room.roomSwitch->target) {
      const Cell target = *room.roomSwitch->target;
      if (room.roomSwitch->job == SW_JOB_WARP) {
        enter(target);
      } else if (reach_.released.insert(target).second && waiting_.erase(target) != 0) {
        enter(target);
      }
    }
    for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
      const std::optional<Cell> next = StepThrough(model_, cell, direction);
      if (!next) continue;
      if (mayEnter(*next)) {
        enter(*next);
      } else if (reach_.cells.count(*next) == 0) {
        waiting_.insert(*next);
      }
    }
    noteGems(cell);
  }

  void noteGems(Cell cell) {
    if (!gemRule_ || reach_.gemRule) return;
    for (std::size_t gem = 0; gem < gemCells_.size(); ++gem) {
      for (Cell holder : gemCells_[gem]) gemSeen_[gem] = gemSeen_[gem] || holder == cell;
    }
    if (!gemSeen_.all()) return;
    reach_.gemRule = true;
    enter(kGemCell);
  }

  const Model& model_;
  bool gemRule_;
  std::vector<std::vector<Cell>> gemCells_;
  GemSet gemSeen_;  // a room holding it has been reached
  std::deque<Cell> queue_;
  std::set<Cell> waiting_;  // locked rooms next to reached ones
  Reach reach_;
};

}  // namespace

Reach ComputeReach(const Model& model, const ReachOptions& options) {
  return Walk(model, options.gemRule).from(options.start);
}

std::set<Cell> CellsReaching(const Model& model, const Reach& from,
                             const std::vector<Cell>& targets) {
  // The moves of the walk, turned round: for each open room, the rooms one
  // move leads into it from.
  std::map<Cell, std::vector<Cell>> into;
  auto unlocked = [&](Cell cell) {
    return !model.at(cell).locked || from.keyFound || from.released.count(cell) != 0;
  };
  for (Cell cell : model.openRooms) {
    const ModelRoom& room = model.at(cell);
    for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
      const std::optional<Cell> next = StepThrough(model, cell, direction);
      if (next && unlocked(*next)) into[*next].push_back(cell);
    }
    if (room.roomSwitch && room.roomSwitch->job == SW_JOB_WARP && room.roomSwitch->target &&
        model.isOpen(*room.roomSwitch->target)) {
      into[*room.roomSwitch->target].push_back(cell);
    }
  }
  if (from.gemRule && model.isOpen(kGemCell)) into[kGemCell].push_back(kStartCell);
  std::set<Cell> reaching;
  std::deque<Cell> queue;
  for (Cell target : targets) {
    if (model.isOpen(target) && reaching.insert(target).second) queue.push_back(target);
  }
  while (!queue.empty()) {
    const Cell cell = queue.front();
    queue.pop_front();
    const auto found = into.find(cell);
    if (found == into.end()) continue;
    for (Cell before : found->second) {
      if (reaching.insert(before).second) queue.push_back(before);
    }
  }
  return reaching;
}

}  // namespace authoring

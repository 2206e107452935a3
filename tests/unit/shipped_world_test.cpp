// The shipped world, worlds/duskmire, loaded through the game's own loaders
// and checked as a map: every room can be reached, every exit leads
// somewhere, every lock can be opened, every text fits its field and every
// description ends with a line that names the room's real exits, in the
// order north, south, east, west: "Exits: north, east.".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/load.h"
#include "support.h"
#include "sys/console.h"
#include "world/item.h"
#include "world/list.h"
#include "world/room.h"
#include "world/world.h"

namespace {

using Cell = std::pair<int, int>;

constexpr Cell kStart{24, 24};
constexpr Cell kGemTarget{0, 0};
constexpr const char* kGems[] = {"Ruby", "Sapphire", "Diamond"};
constexpr const char* kTape = "SecurityTape";
constexpr const char* kDirectionNames[] = {"north", "south", "east", "west"};
constexpr int kStepX[] = {1, -1, 0, 0};
constexpr int kStepY[] = {0, 0, 1, -1};
constexpr int kMinimumRooms = 80;

std::string worldPath(const std::string& name) { return std::string(DUSK_WORLD_DIR) + "/" + name; }

Room& roomAt(Cell cell) { return rooms[cell.first][cell.second]; }

bool isOpen(Cell cell) { return OnGrid(cell.first, cell.second) && roomAt(cell).isWall == 0; }

std::vector<Cell> openRooms() {
  std::vector<Cell> cells;
  for (int x = 0; x < GRID_SIZE; ++x) {
    for (int y = 0; y < GRID_SIZE; ++y) {
      if (rooms[x][y].isWall == 0) cells.emplace_back(x, y);
    }
  }
  return cells;
}

std::vector<Item> itemsIn(Cell cell) {
  std::vector<Item> items;
  const List* list = roomAt(cell).items;
  for (int i = 0; i < NumListItems(list); ++i) {
    Item item{};
    GetListItemByIndex(list, i, &item);
    items.push_back(item);
  }
  return items;
}

std::string nameOf(const Item& item) { return std::string(FieldText(item.name)); }

// The cells where an item of that name lies (the name as stored, exactly).
std::vector<Cell> cellsHolding(const std::string& name) {
  std::vector<Cell> cells;
  for (Cell cell : openRooms()) {
    for (const Item& item : itemsIn(cell)) {
      if (nameOf(item) == name) cells.push_back(cell);
    }
  }
  return cells;
}

std::string describeCell(Cell cell) {
  return "(" + std::to_string(cell.first) + ", " + std::to_string(cell.second) + ") " +
         std::string(FieldText(roomAt(cell).title));
}

// The line a description must end with for the room's exits.
std::string exitsLine(const Room& room) {
  std::string line = "Exits: ";
  bool first = true;
  for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
    if (room.validExits[direction] != 1) continue;
    if (!first) line += ", ";
    line += kDirectionNames[direction];
    first = false;
  }
  return line + ".";
}

std::string lastLine(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  const std::size_t start = text.rfind('\n');
  return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

// What the player can reach from the start: walking through exits (into a
// locked room once a key has been found or a switch that opens it reached),
// warp switches, and the gems lying together in the start room.
class Reach {
 public:
  explicit Reach(bool withGemRule) : withGemRule_(withGemRule) {}

  std::set<Cell> from(Cell start) {
    reached_ = {start};
    for (bool grew = true; grew;) grew = step();
    return reached_;
  }

 private:
  bool step() {
    const std::size_t before = reached_.size();
    bool keyFound = false;
    std::set<Cell> released;  // locked rooms a reached unlock switch opens
    for (Cell cell : reached_) {
      for (const Item& item : itemsIn(cell)) keyFound = keyFound || item.type == ITEM_KEY;
      const Room& room = roomAt(cell);
      if (room.hasSwitch != 0 && room.roomSwitch.job == SW_JOB_UNLOCK) {
        released.emplace(room.roomSwitch.unlockX, room.roomSwitch.unlockY);
      }
    }
    std::set<Cell> next = reached_;
    for (Cell cell : reached_) {
      const Room& room = roomAt(cell);
      for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
        const Cell target{cell.first + kStepX[direction], cell.second + kStepY[direction]};
        if (room.validExits[direction] != 1 || !isOpen(target)) continue;
        if (roomAt(target).isLocked == 0 || keyFound || released.count(target) != 0) {
          next.insert(target);
        }
      }
      if (room.hasSwitch != 0 && room.roomSwitch.job == SW_JOB_WARP) {
        next.emplace(room.roomSwitch.warpX, room.roomSwitch.warpY);
      }
    }
    if (withGemRule_ && gemsWithin(next)) next.insert(kGemTarget);
    reached_ = std::move(next);
    return reached_.size() != before;
  }

  static bool gemsWithin(const std::set<Cell>& cells) {
    for (const char* gem : kGems) {
      bool found = false;
      for (Cell cell : cellsHolding(gem)) found = found || cells.count(cell) != 0;
      if (!found) return false;
    }
    return true;
  }

  bool withGemRule_;
  std::set<Cell> reached_;
};

class ShippedWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FreshWorld();
    const DataFiles files = OpenDataFiles(DUSK_WORLD_DIR);
    allFilesOpened_ = files.enemies && files.rooms && files.items && files.switches;
    ConsoleCapture capture;
    LoadWorld(files);
    loadErrors_ = capture.err();
  }

  static void TearDownTestSuite() { FreshWorld(); }

  static bool allFilesOpened_;
  static std::string loadErrors_;
};

bool ShippedWorld::allFilesOpened_ = false;
std::string ShippedWorld::loadErrors_;

TEST_F(ShippedWorld, LoadsWithoutComplaintAndHasEnoughRooms) {
  EXPECT_TRUE(allFilesOpened_);
  EXPECT_EQ(loadErrors_, "");
  EXPECT_GE(openRooms().size(), static_cast<std::size_t>(kMinimumRooms));
  EXPECT_TRUE(isOpen(kStart));
  EXPECT_EQ(roomAt(kStart).isLocked, 0);
  EXPECT_TRUE(isOpen(kGemTarget));
}

// A text that fills its whole field may have been cut by the loader, so every
// text of the shipped world stays at least one character short of it.
TEST_F(ShippedWorld, EveryTextFitsItsField) {
  for (Cell cell : openRooms()) {
    const Room& room = roomAt(cell);
    SCOPED_TRACE(describeCell(cell));
    EXPECT_GT(FieldText(room.title).size(), 0u);
    EXPECT_LT(FieldText(room.title).size(), static_cast<std::size_t>(TITLE_LEN - 1));
    EXPECT_LT(FieldText(room.descrip).size(), static_cast<std::size_t>(DESCRIP_LEN - 1));
    for (const Item& item : itemsIn(cell)) {
      EXPECT_LT(nameOf(item).size(), static_cast<std::size_t>(NAME_LEN - 1)) << nameOf(item);
    }
    for (int i = 0; i < room.numEnemies; ++i) {
      EXPECT_GT(FieldText(room.enemies[i].name).size(), 0u);
      EXPECT_LT(FieldText(room.enemies[i].name).size(), static_cast<std::size_t>(NAME_LEN - 1));
    }
    if (room.hasSwitch != 0) {
      EXPECT_LT(FieldText(room.roomSwitch.name).size(), static_cast<std::size_t>(NAME_LEN - 1));
    }
  }
}

TEST_F(ShippedWorld, EveryDescriptionEndsNamingTheRoomsExits) {
  for (Cell cell : openRooms()) {
    const Room& room = roomAt(cell);
    const std::string_view text = FieldText(room.descrip);
    SCOPED_TRACE(describeCell(cell));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(lastLine(text), exitsLine(room));
  }
}

TEST_F(ShippedWorld, EveryExitLeadsIntoAnOpenRoomAndNoRoomIsATrap) {
  for (Cell cell : openRooms()) {
    const Room& room = roomAt(cell);
    SCOPED_TRACE(describeCell(cell));
    bool wayOut = room.hasSwitch != 0 && room.roomSwitch.job == SW_JOB_WARP;
    for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
      if (room.validExits[direction] != 1) continue;
      wayOut = true;
      EXPECT_TRUE(isOpen({cell.first + kStepX[direction], cell.second + kStepY[direction]}))
          << "the exit " << kDirectionNames[direction] << " leads into a wall or off the grid";
    }
    EXPECT_TRUE(wayOut) << "no exit and no warp switch";
  }
}

TEST_F(ShippedWorld, EnemiesStandOnlyInOpenRooms) {
  int placed = 0;
  for (int x = 0; x < GRID_SIZE; ++x) {
    for (int y = 0; y < GRID_SIZE; ++y) {
      if (rooms[x][y].numEnemies == 0) continue;
      placed += rooms[x][y].numEnemies;
      EXPECT_EQ(rooms[x][y].isWall, 0) << "enemy in the wall at (" << x << ", " << y << ")";
    }
  }
  EXPECT_GT(placed, 0);
}

TEST_F(ShippedWorld, SwitchesTargetRealRooms) {
  int warps = 0;
  int unlocks = 0;
  for (Cell cell : openRooms()) {
    const Room& room = roomAt(cell);
    if (room.hasSwitch == 0) continue;
    SCOPED_TRACE(describeCell(cell));
    if (room.roomSwitch.job == SW_JOB_WARP) {
      ++warps;
      EXPECT_TRUE(isOpen({room.roomSwitch.warpX, room.roomSwitch.warpY}));
    } else {
      ++unlocks;
      const Cell target{room.roomSwitch.unlockX, room.roomSwitch.unlockY};
      ASSERT_TRUE(isOpen(target));
      EXPECT_EQ(roomAt(target).isLocked, 1) << "the switch would open an open door";
    }
  }
  EXPECT_GE(warps, 1);
  EXPECT_GE(unlocks, 1);
}

// Keys fit every lock and stay in the lock they open. Every locked room that
// no switch opens has a key of its own, and not one more: the doors that a
// switch opens say so, and a key spent on one of them leaves another door
// shut for good. That is the trap of this world, so it must stay a real one.
TEST_F(ShippedWorld, EveryLockThatNoSwitchOpensHasExactlyOneKey) {
  std::set<Cell> switchOpens;
  for (Cell cell : openRooms()) {
    const Room& room = roomAt(cell);
    if (room.hasSwitch != 0 && room.roomSwitch.job == SW_JOB_UNLOCK) {
      switchOpens.emplace(room.roomSwitch.unlockX, room.roomSwitch.unlockY);
    }
  }
  int keys = 0;
  int lockedForKeys = 0;
  for (Cell cell : openRooms()) {
    if (roomAt(cell).isLocked != 0 && switchOpens.count(cell) == 0) ++lockedForKeys;
    for (const Item& item : itemsIn(cell)) keys += item.type == ITEM_KEY ? 1 : 0;
  }
  EXPECT_GE(switchOpens.size(), 1u);
  EXPECT_GE(lockedForKeys, 1);
  EXPECT_EQ(keys, lockedForKeys);
}

TEST_F(ShippedWorld, EveryOpenRoomCanBeReachedFromTheStart) {
  const std::set<Cell> reached = Reach(true).from(kStart);
  for (Cell cell : openRooms()) {
    EXPECT_EQ(reached.count(cell), 1u) << describeCell(cell) << " cannot be reached";
  }
}

TEST_F(ShippedWorld, TheGemsAreTheOnlyWayToTheTape) {
  for (const char* gem : kGems) ASSERT_EQ(cellsHolding(gem).size(), 1u) << gem;
  const std::vector<Cell> tape = cellsHolding(kTape);
  ASSERT_EQ(tape.size(), 1u);

  const std::set<Cell> withoutGems = Reach(false).from(kStart);
  for (const char* gem : kGems) EXPECT_EQ(withoutGems.count(cellsHolding(gem)[0]), 1u) << gem;
  EXPECT_EQ(withoutGems.count(kGemTarget), 0u);
  EXPECT_EQ(withoutGems.count(tape[0]), 0u);
  EXPECT_EQ(Reach(true).from(kStart).count(tape[0]), 1u);
}

std::string fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(ShippedWorldWalkthrough, PlaysTheShippedFilesUnchanged) {
  for (const char* name : {"rooms1.dat", "items1.dat", "enemies3.dat", "switches3.dat"}) {
    const std::string shipped = fileBytes(worldPath(name));
    EXPECT_FALSE(shipped.empty()) << name;
    // Compared whole, not printed: a difference is found with diff, not here.
    EXPECT_TRUE(fileBytes(std::string(DUSK_WALKTHROUGH_CASE_DIR) + "/" + name) == shipped)
        << name << " of the walkthrough case differs from the shipped world";
  }
}

}  // namespace

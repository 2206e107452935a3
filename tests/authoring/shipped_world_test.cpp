// What is particular to the shipped world, worlds/duskmire: the rules every
// world must keep are `duskmire-world check`'s (world/shipped_world_passes_
// check runs it on this world); these are the shipped world's own design.
// Its descriptions end with a line naming the room's exits, in the order
// north, south, east, west ("Exits: north, east."); no text comes near the
// end of its field; every locked room that no switch opens has a key of its
// own and not one more, so a key spent on a door a switch opens leaves
// another shut for good (the world's trap, hinted in its texts); and the gems
// are the only way to the SecurityTape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/model/model.h"
#include "data/files.h"
#include "scratch_folder.h"

namespace {

using authoring::Cell;
using authoring::CellsHolding;
using authoring::ComputeReach;
using authoring::Model;
using authoring::ModelRoom;

constexpr std::size_t kMinimumRooms = 80;

const Model& Shipped() {
  static const Model model = authoring::LoadModel(DUSK_WORLD_DIR);
  return model;
}

std::string Describe(const ModelRoom& room) {
  return authoring::CellName(room.cell) + " " + room.title;
}

// The line a description must end with for the room's exits.
std::string ExitsLine(const ModelRoom& room) {
  std::string line = "Exits: ";
  bool first = true;
  for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
    if (!room.exits[static_cast<std::size_t>(direction)]) continue;
    if (!first) line += ", ";
    line += authoring::DirectionName(direction);
    first = false;
  }
  return line + ".";
}

std::string LastLine(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  const std::size_t start = text.rfind('\n');
  return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

TEST(ShippedWorld, IsLargeEnoughAndHasTheGemRoom) {
  EXPECT_GE(Shipped().openRooms.size(), kMinimumRooms);
  EXPECT_TRUE(Shipped().isOpen(authoring::kGemCell));
  EXPECT_FALSE(Shipped().at(authoring::kStartCell).locked);
}

TEST(ShippedWorld, EveryDescriptionEndsNamingTheRoomsExits) {
  for (Cell cell : Shipped().openRooms) {
    const ModelRoom& room = Shipped().at(cell);
    SCOPED_TRACE(Describe(room));
    ASSERT_FALSE(room.descrip.empty());
    EXPECT_EQ(room.descrip.back(), '\n');
    EXPECT_EQ(LastLine(room.descrip), ExitsLine(room));
  }
}

// A text that fills its whole field may have been cut by the loader, so every
// text of the shipped world stays at least one character short of it.
TEST(ShippedWorld, EveryTextStaysShortOfItsField) {
  for (Cell cell : Shipped().openRooms) {
    const ModelRoom& room = Shipped().at(cell);
    SCOPED_TRACE(Describe(room));
    EXPECT_LT(room.title.size(), static_cast<std::size_t>(TITLE_LEN - 1));
    EXPECT_LT(room.descrip.size(), static_cast<std::size_t>(DESCRIP_LEN - 1));
    for (const auto& item : room.items) {
      EXPECT_LT(item.name.size(), static_cast<std::size_t>(NAME_LEN - 1)) << item.name;
    }
    for (const auto& enemy : room.enemies) {
      EXPECT_LT(enemy.name.size(), static_cast<std::size_t>(NAME_LEN - 1)) << enemy.name;
    }
  }
}

TEST(ShippedWorld, EveryLockThatNoSwitchOpensHasExactlyOneKeyAndSwitchesOfBothKinds) {
  std::vector<Cell> switchOpens;
  int warps = 0;
  int unlocks = 0;
  for (Cell cell : Shipped().openRooms) {
    const ModelRoom& room = Shipped().at(cell);
    if (!room.roomSwitch) continue;
    if (room.roomSwitch->job == SW_JOB_WARP) {
      ++warps;
    } else {
      ++unlocks;
      if (room.roomSwitch->target) switchOpens.push_back(*room.roomSwitch->target);
    }
  }
  int keys = 0;
  int lockedForKeys = 0;
  for (Cell cell : Shipped().openRooms) {
    const ModelRoom& room = Shipped().at(cell);
    const bool opensBySwitch =
        std::find(switchOpens.begin(), switchOpens.end(), cell) != switchOpens.end();
    lockedForKeys += room.locked && !opensBySwitch ? 1 : 0;
    for (const auto& item : room.items) keys += item.type == ITEM_KEY ? 1 : 0;
  }
  EXPECT_GE(lockedForKeys, 1);
  EXPECT_EQ(keys, lockedForKeys);
  EXPECT_GE(warps, 1);
  EXPECT_GE(unlocks, 1);
}

TEST(ShippedWorld, TheGemsAreTheOnlyWayToTheTape) {
  for (const char* gem : GEM_NAMES) {
    ASSERT_EQ(CellsHolding(Shipped(), gem).size(), 1u) << gem;
  }
  const std::vector<Cell> tape = CellsHolding(Shipped(), TAPE_NAME);
  ASSERT_EQ(tape.size(), 1u);

  const authoring::Reach withoutGems = ComputeReach(Shipped(), {.gemRule = false});
  for (const char* gem : GEM_NAMES) {
    EXPECT_EQ(withoutGems.cells.count(CellsHolding(Shipped(), gem)[0]), 1u) << gem;
  }
  EXPECT_EQ(withoutGems.cells.count(authoring::kGemCell), 0u);
  EXPECT_EQ(withoutGems.cells.count(tape[0]), 0u);
  EXPECT_EQ(ComputeReach(Shipped()).cells.count(tape[0]), 1u);
}

TEST(ShippedWorldWalkthrough, PlaysTheShippedFilesUnchanged) {
  for (const char* name : {DATA_ROOM_FILE, DATA_ITEM_FILE, DATA_ENEMY_FILE, DATA_SWITCH_FILE}) {
    const std::string shipped = FileBytes(std::string(DUSK_WORLD_DIR) + "/" + name);
    EXPECT_FALSE(shipped.empty()) << name;
    // Compared whole, not printed: a difference is found with diff, not here.
    EXPECT_TRUE(FileBytes(std::string(DUSK_WALKTHROUGH_CASE_DIR) + "/" + name) == shipped)
        << name << " of the walkthrough case differs from the shipped world";
  }
}

}  // namespace

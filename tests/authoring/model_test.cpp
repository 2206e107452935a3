// The world model on the small test world (tests/authoring/small): where every
// record came from, and the routes a player can take.
#include "authoring/model/model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/check/check.h"
#include "data/load.h"
#include "data/origin.h"
#include "small_world.h"
#include "sys/console.h"
#include "sys/rng.h"
#include "world/world.h"

namespace {

using authoring::Cell;
using authoring::ComputeReach;
using authoring::LoadModel;
using authoring::Model;
using authoring::Origin;

const std::string kSmall = std::string(DUSK_AUTHORING_TEST_DIR) + "/small";

std::string Where(const Origin& origin) { return origin.file + ":" + std::to_string(origin.line); }

TEST(WorldModel, KnowsTheLineOfEveryRecord) {
  const Model model = LoadModel(kSmall);
  EXPECT_TRUE(model.missingFiles.empty());
  EXPECT_TRUE(model.reports.empty());
  EXPECT_EQ(model.openRooms.size(), 7u);

  const authoring::ModelRoom& study = model.at({25, 25});
  EXPECT_TRUE(study.open);
  EXPECT_TRUE(study.locked);
  EXPECT_EQ(study.title, "Study");
  ASSERT_EQ(study.records.size(), 1u);
  EXPECT_EQ(Where(study.records[0]), "rooms1.dat:19");
  EXPECT_EQ(Where(study.exitsOrigin), "rooms1.dat:24");
  EXPECT_EQ(Where(study.lockOrigin), "rooms1.dat:25");
  ASSERT_EQ(study.items.size(), 1u);
  EXPECT_EQ(Where(study.items[0].origin), "items1.dat:13");

  const authoring::ModelRoom& shed = model.at({24, 23});
  ASSERT_EQ(shed.items.size(), 2u);
  EXPECT_EQ(shed.items[0].name, "RustyKey");
  EXPECT_EQ(shed.items[0].type, ITEM_KEY);
  EXPECT_EQ(Where(shed.items[1].origin), "items1.dat:4");

  const authoring::ModelRoom& garden = model.at({24, 25});
  ASSERT_EQ(garden.enemies.size(), 1u);
  EXPECT_FALSE(garden.enemies[0].random);
  EXPECT_EQ(Where(garden.enemies[0].origin), "enemies3.dat:5");
  EXPECT_EQ(Where(garden.enemies[0].record), "enemies3.dat:1");
  ASSERT_TRUE(garden.roomSwitch.has_value());
  EXPECT_EQ(garden.roomSwitch->job, SW_JOB_UNLOCK);
  EXPECT_EQ(garden.roomSwitch->target, (Cell{25, 25}));
  EXPECT_EQ(Where(garden.roomSwitch->origin), "switches3.dat:2");

  ASSERT_EQ(model.ranges.size(), 1u);
  const authoring::EnemyRange& bats = model.ranges[0];
  EXPECT_EQ(bats.name, "Bat");
  EXPECT_EQ(bats.placed, 2);
  EXPECT_EQ(Where(bats.origin), "enemies3.dat:10");
  int drawn = 0;
  for (const authoring::ModelRoom& room : model.cells) {
    for (const authoring::ModelEnemy& enemy : room.enemies) {
      if (!enemy.random) continue;
      ++drawn;
      EXPECT_EQ(Where(enemy.origin), "enemies3.dat:10");
      EXPECT_TRUE(room.cell.x >= 24 && room.cell.x <= 25 && room.cell.y >= 23 && room.cell.y <= 25);
    }
  }
  EXPECT_EQ(drawn, 2);

  ASSERT_EQ(model.switchLines.size(), 3u);
  EXPECT_EQ(model.at({0, 0}).roomSwitch->target, (Cell{24, 24}));
  EXPECT_EQ(Where(model.at({0, 0}).roomSwitch->origin), "switches3.dat:5");
}

// The same file draws the same random cells every time, as the game does.
TEST(WorldModel, DrawsTheSameRandomPlacementsOnEveryLoad) {
  const Model first = LoadModel(kSmall);
  const Model second = LoadModel(kSmall);
  for (std::size_t i = 0; i < first.cells.size(); ++i) {
    EXPECT_EQ(first.cells[i].enemies.size(), second.cells[i].enemies.size());
  }
}

// Five random copies into the two rooms of a range, one of them full
// already: draws that meet it are drawn again, and the game says so on
// standard error for each. The model counts them, so no message is left
// unexplained.
TEST(WorldModel, CountsRandomDrawsThatMeetAFullRoom) {
  WorldFiles files = GoodWorld();
  files.enemies =
      "Rat\n5\n1 0.5\n5 s\n25 24\n25 24\n25 24\n25 24\n25 24\n"
      "Bat\n5\n1 0.5\n5 r\n24 25 24 26\n";
  const ScratchFolder world(files);
  const Model model = LoadModel(world.dir());
  ASSERT_EQ(model.ranges.size(), 1u);
  EXPECT_EQ(model.ranges[0].placed, 5);
  EXPECT_EQ(model.at({24, 24}).enemies.size(), 5u);
  EXPECT_GT(model.ranges[0].fullRoomDraws, 0);
  const std::vector<authoring::Finding> findings = authoring::CheckWorld(model);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].severity, authoring::Severity::kNote);
  EXPECT_NE(findings[0].text.find("met a room that already held five enemies"), std::string::npos);
}

TEST(WorldModel, ReachFollowsExitsKeysSwitchesWarpsAndTheGems) {
  const Model model = LoadModel(kSmall);
  const authoring::Reach all = ComputeReach(model);
  EXPECT_EQ(all.cells.size(), 7u);
  EXPECT_TRUE(all.keyFound);
  EXPECT_TRUE(all.gemRule);
  EXPECT_EQ(all.released.count({25, 25}), 1u);

  const authoring::Reach noGems = ComputeReach(model, {.gemRule = false});
  EXPECT_EQ(noGems.cells.count(authoring::kGemCell), 0u);
  EXPECT_EQ(noGems.cells.size(), 6u);

  // From the pit the only way is its warp switch back to the yard.
  const authoring::Reach fromPit = ComputeReach(model, {.gemRule = false, .start = {23, 24}});
  EXPECT_EQ(fromPit.cells.size(), 6u);

  const std::set<Cell> toTape = authoring::CellsReaching(model, all, {{25, 25}});
  EXPECT_EQ(toTape.size(), 7u);
}

// The lines a load prints that its records account for: each report, the
// room-full message of each lost enemy and of each random draw that met a
// full room, the setter's message for each refused switch target, and the
// fixed message of each loader whose file did not open.
std::multiset<std::string> RecordedLines(const DataOrigins& origins, const DataFiles& files) {
  std::multiset<std::string> lines;
  for (const DataReport& report : origins.reports) {
    lines.insert((report.line > 0 ? report.file + ":" + std::to_string(report.line) : report.file) +
                 ": " + report.problem);
  }
  const std::string full = "The room cannot hold any more enemies!";
  for (std::size_t i = 0; i < origins.lostEnemies.size(); ++i) lines.insert(full);
  for (const RangeOrigin& range : origins.ranges) {
    for (int i = 0; i < range.fullRoomDraws; ++i) lines.insert(full);
  }
  for (const SwitchOrigin& line : origins.switches) {
    if (line.targetTaken) continue;
    lines.insert(line.job == SW_JOB_WARP ? "Invalid coordinates passed to swSetWarpXY!"
                                         : "Invalid coordinates passed to swSetUnlockXY!");
  }
  if (!files.rooms) lines.insert("Invalid data file passed to RoomReader!");
  if (!files.enemies) lines.insert("Invalid data file passed to EnemiesReader!");
  if (!files.items) lines.insert("Invalid data file passed to itemReadDataFile!");
  if (!files.switches) lines.insert("Invalid data file passed to SwitchesReader!");
  return lines;
}

// The toolkit learns what the loaders found from their records alone: every
// line they print while loading one of the transcript cases' worlds (every
// broken form among them) is one a record accounts for.
TEST(WorldModel, EveryLineTheLoadersPrintHasARecord) {
  namespace fs = std::filesystem;
  int worlds = 0;
  for (const auto& entry :
       fs::directory_iterator(fs::path(DUSK_WALKTHROUGH_CASE_DIR).parent_path())) {
    const fs::path folder =
        fs::exists(entry.path() / "world") ? entry.path() / "world" : entry.path();
    ++worlds;
    ResetRooms();
    rngRestart();
    DataOrigins origins;
    std::string printed;
    std::multiset<std::string> recorded;
    {
      const DataFiles files = OpenDataFiles(folder.string());
      ConsoleCapture capture;
      SetOriginRecorder(&origins);
      LoadWorld(files);
      SetOriginRecorder(nullptr);
      printed = capture.out() + capture.err();
      recorded = RecordedLines(origins, files);
    }
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
      if (line == "Generating random enemy posisition(s)...DONE!") continue;
      const auto found = recorded.find(line);
      if (found == recorded.end()) {
        ADD_FAILURE() << folder << " prints with no record: " << line;
      } else {
        recorded.erase(found);
      }
    }
  }
  ReleaseRooms();
  EXPECT_GT(worlds, 40);
}

}  // namespace

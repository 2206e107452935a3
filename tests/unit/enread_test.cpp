#include "data/enread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"
#include "sys/console.h"
#include "world/enemy.h"
#include "world/room.h"
#include "world/world.h"

namespace {

constexpr const char* kGenerating = "Generating random enemy posisition(s)...";
constexpr const char* kFull = "The room cannot hold any more enemies!\n";

// The names in a room's used enemy slots, in slot order.
std::vector<std::string> EnemyNames(int x, int y) {
  std::vector<std::string> names;
  const Room& room = rooms[x][y];
  for (int i = 0; i < room.numEnemies; ++i) names.emplace_back(FieldText(room.enemies[i].name));
  return names;
}

// Opens cell (x, y) as an unlocked room.
void OpenRoom(int x, int y) {
  rmSetWall(&rooms[x][y], 0);
  rmUnlock(&rooms[x][y]);
}

void FillRoom(int x, int y) {
  Enemy filler;
  enCreateEnemy(&filler);
  for (int i = 0; i < MAX_ENEMIES; ++i) rmAddEnemy(&rooms[x][y], &filler);
}

struct Loaded {
  int result;
  std::string out;
  std::string err;
};

class EnemyFile : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld(); }

  static Loaded load(const std::string& bytes) {
    ConsoleCapture capture;
    const int result = EnemiesReader(MemoryStream(bytes).get());
    return {result, capture.out(), capture.err()};
  }
};

using Names = std::vector<std::string>;

TEST_F(EnemyFile, SkeletonFixedAndGiantRatsDrawnAtRandom) {
  OpenRoom(24, 25);
  OpenRoom(23, 24);
  OpenRoom(10, 20);
  OpenRoom(30, 40);
  FillRoom(30, 40);
  // Rat 1: (3, 7) is a wall, redrawn silently, then (10, 20). Rat 2: the
  // full (30, 40) says so and is redrawn, then 60 % 50 and 70 % 50 give
  // (10, 20) again. Rat 3: (24, 25), beside the skeleton. x is drawn first.
  ScriptedRng rng({3, 7, 10, 20, 30, 40, 60, 70, 24, 25});
  const Loaded loaded = load(
      "Skeleton\n40\n5 0.8\n2 s\n24 25\n23 24\n"
      "Giant Rat\n10\n2 0.5\n3 r\n0 50 0 50\n\n\n");
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(rng.drawn(), 10U);
  EXPECT_EQ(loaded.out, std::string(kGenerating) + "DONE!\n");
  EXPECT_EQ(loaded.err, kFull);
  EXPECT_EQ(EnemyNames(24, 25), (Names{"Skeleton", "Giant Rat"}));
  EXPECT_EQ(EnemyNames(23, 24), Names{"Skeleton"});
  EXPECT_EQ(EnemyNames(10, 20), (Names{"Giant Rat", "Giant Rat"}));
  EXPECT_EQ(rooms[30][40].numEnemies, MAX_ENEMIES);

  const Enemy& skeleton = rooms[23][24].enemies[0];
  EXPECT_EQ(skeleton.health, 40);
  EXPECT_EQ(skeleton.strength, 5);
  EXPECT_DOUBLE_EQ(skeleton.hitPer, 0.8);
  const Enemy& rat = rooms[24][25].enemies[1];
  EXPECT_EQ(rat.health, 10);
  EXPECT_EQ(rat.strength, 2);
  EXPECT_DOUBLE_EQ(rat.hitPer, 0.5);
  EXPECT_EQ(rat.state, EN_ALIVE);
  EXPECT_EQ(rat.code, EN_CODE);
}

TEST_F(EnemyFile, RangeLineGivesYBeforeXButXIsDrawnFirst) {
  OpenRoom(41, 5);
  ScriptedRng rng({1, 7});  // x = 40 + 1 % 2, y = 5 + 7 % 1
  const Loaded loaded = load("Bat\n3\n1 1\n1 r\n5 6 40 42\n");
  EXPECT_EQ(rng.drawn(), 2U);
  EXPECT_EQ(EnemyNames(41, 5), Names{"Bat"});
  EXPECT_EQ(loaded.err, "");
}

TEST_F(EnemyFile, SingleCellRangeTakesEveryCopy) {
  OpenRoom(10, 24);
  ScriptedRng rng({0, 0, 5, 9, 123, 456});
  const Loaded loaded = load("Rat\n1\n1 1\n3 r\n24 25 10 11\n");
  EXPECT_EQ(rng.drawn(), 6U);
  EXPECT_EQ(EnemyNames(10, 24), (Names{"Rat", "Rat", "Rat"}));
  EXPECT_EQ(loaded.out, std::string(kGenerating) + "DONE!\n");
}

TEST_F(EnemyFile, CopiesBeyondTheRangesFreeSlotsAreDroppedWithoutDrawing) {
  OpenRoom(10, 24);
  Enemy other;
  enCreateEnemy(&other);
  rmAddEnemy(&rooms[10][24], &other);
  rmAddEnemy(&rooms[10][24], &other);
  ScriptedRng rng({1, 0, 1, 0, 1, 0});  // three copies fit in (10, 24), two draws each
  const Loaded loaded = load("Rat\n1\n1 1\n5 r\n24 25 9 12\n");
  EXPECT_EQ(rng.drawn(), 6U);
  EXPECT_EQ(rooms[10][24].numEnemies, MAX_ENEMIES);
  EXPECT_EQ(loaded.out, std::string(kGenerating) + "DONE!\n");
  EXPECT_EQ(loaded.err,
            "enemies3.dat:5: no open room of the range has a free enemy slot left; 2 of 5 "
            "enemies dropped\n");
}

TEST_F(EnemyFile, RectangleOfWallsDrawsNothing) {
  ScriptedRng rng({});
  const Loaded loaded = load("Rat\n1\n1 1\n2 r\n0 50 0 50\nBat\n2\n1 1\n1 s\n3 3\n");
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.out, std::string(kGenerating) + "DONE!\n");
  EXPECT_EQ(loaded.err,
            "enemies3.dat:5: no open room of the range has a free enemy slot left; 2 of 2 "
            "enemies dropped\n");
  EXPECT_EQ(EnemyNames(3, 3), Names{"Bat"});  // fixed cells ignore walls
}

TEST_F(EnemyFile, HugeCountStopsOnceTheRangeIsFull) {
  OpenRoom(2, 3);
  int next = 0;
  rngSetSource([&next] { return next++; });  // sweeps every cell sooner or later
  const Loaded loaded = load("Rat\n1\n1 1\n99999999999 r\n0 50 0 50\n");
  rngSetSource({});
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(rooms[2][3].numEnemies, MAX_ENEMIES);
  EXPECT_EQ(loaded.err,
            "enemies3.dat:5: no open room of the range has a free enemy slot left; 2147483642 of "
            "2147483647 enemies dropped\n");
}

TEST_F(EnemyFile, BadRangesPlaceNothingAndDrawNothing) {
  // y low, y high, x low, x high; each pair must be 0 <= low < high <= 50.
  for (const char* range : {"0 0 0 50", "10 5 0 50", "0 51 0 50", "-1 5 0 50", "0 50 20 20",
                            "0 50 30 10", "0 50 0 51", "0 50 -3 4"}) {
    SCOPED_TRACE(range);
    FreshWorld();
    OpenRoom(0, 0);
    ScriptedRng rng({});
    const Loaded loaded =
        load(std::string("Rat\n1\n1 1\n2 r\n") + range + "\nBat\n2\n1 1\n1 s\n0 0\n");
    EXPECT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.out, std::string(kGenerating) + "DONE!\n");
    EXPECT_EQ(loaded.err, std::string("enemies3.dat:5: range ") + range +
                              " is not y low, y high, x low, x high with 0 <= low < high <= 50; "
                              "no enemy placed\n");
    EXPECT_EQ(EnemyNames(0, 0), Names{"Bat"});
  }
}

TEST_F(EnemyFile, CountBelowOneOrAnotherLetterReadsNoPlacementLines) {
  ScriptedRng rng({});
  const Loaded loaded = load(
      "Ghost\n5\n1 1\n0 s\n"
      "Wraith\n5\n1 1\n-2 r\n"
      "Imp\n5\n1 1\n2 x\n"
      "Bat\n3\n1 1\n1 s\n2 2\n");
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.out, "");
  EXPECT_EQ(loaded.err, "");
  EXPECT_EQ(EnemyNames(2, 2), Names{"Bat"});
  int placed = 0;
  for (const auto& column : rooms) {
    for (const Room& room : column) placed += room.numEnemies;
  }
  EXPECT_EQ(placed, 1);
}

TEST_F(EnemyFile, FixedPlacementsFillRoomsAndSkipCellsOffTheGrid) {
  FillRoom(6, 6);
  const Loaded loaded = load("Orc\n30\n4 1\n4 s\n6 6\n50 2\n7 -1\n7 7\n");
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.err, std::string(kFull) +
                            "enemies3.dat:6: placement (50, 2) is off the 50 x 50 grid; placement "
                            "skipped\n"
                            "enemies3.dat:7: placement (7, -1) is off the 50 x 50 grid; placement "
                            "skipped\n");
  EXPECT_EQ(rooms[6][6].numEnemies, MAX_ENEMIES);
  EXPECT_EQ(EnemyNames(7, 7), Names{"Orc"});
  EXPECT_DOUBLE_EQ(rooms[7][7].enemies[0].hitPer, 1.0);  // "1" is a hit factor too
}

TEST_F(EnemyFile, NameIsTheWholeLineCutToThirty) {
  const std::string thirty = "Lord of the Flies and the Rats";  // 30 characters
  const Loaded loaded =
      load("  " + thirty + "\n9\n1 0\n1 s\n1 1\n" + thirty + "!!!\n9\n1 0\n1 s\n1 1\n");
  EXPECT_EQ(loaded.err,
            "enemies3.dat:6: enemy name longer than 30 characters; cut to its first 30\n");
  EXPECT_EQ(EnemyNames(1, 1), (Names{thirty, thirty}));
}

// Only blanks, tabs and line feeds lie between records: the CR of a CR LF
// line end after a record starts the next one, named "\r", whose health is
// the next line's text; the report names the CR LF line end as the cause.
TEST_F(EnemyFile, ACarriageReturnBetweenRecordsStartsARecord) {
  OpenRoom(24, 24);
  const Loaded loaded =
      load("Rat\r\n1\r\n0 0\r\n1 s\r\n24 24\r\nBat\r\n1\r\n0 0\r\n1 s\r\n24 24\r\n");
  EXPECT_EQ(loaded.result, 0);
  EXPECT_EQ(loaded.err,
            "enemies3.dat:6: expected the enemy's health, a number; loading stopped here\n"
            "enemies3.dat:6: this line ends in a carriage return: the file has Windows line ends "
            "(CR LF); save it with line feeds only\n");
  EXPECT_EQ(EnemyNames(24, 24), Names{"Rat\r"});
}

TEST_F(EnemyFile, NoStreamIsToldOnStandardOutput) {
  ConsoleCapture capture;
  EXPECT_EQ(EnemiesReader(nullptr), 0);
  EXPECT_EQ(capture.out(), "Invalid data file passed to EnemiesReader!\n");
  EXPECT_EQ(capture.err(), "");
}

}  // namespace

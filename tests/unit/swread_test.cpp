/*
 * Feeds switch files to SwitchesReader as text in memory and checks which rooms of the global grid
 * end up with a switch. A file holds a name shared by all its switches, a count and that many
 * unlock lines, then a count and that many warp lines; each line gives the room's x and y followed
 * by the target's. Problems in single lines go to standard error while the load goes on and still
 * returns 1.
 */
#include "data/swread.h"

#include <gtest/gtest.h>

#include <string>

#include "support.h"
#include "sys/console.h"
#include "world/room.h"
#include "world/world.h"

namespace {

struct Loaded {
  int result;
  std::string err;
};

// Holds just the values that differ between switches; ExpectSwitch checks the shared name and the
// off state itself.
struct Expected {
  int job;
  int unlockX, unlockY, warpX, warpY;
};

void ExpectSwitch(int x, int y, const Expected& expected) {
  // Adds the room to each failure message, since several switches are checked by the same lines
  // below.
  SCOPED_TRACE("switch in (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  const Room& room = rooms[x][y];
  ASSERT_EQ(room.hasSwitch, 1);
  EXPECT_EQ(FieldText(room.roomSwitch.name), "Lever");
  EXPECT_EQ(room.roomSwitch.state, SW_OFF);
  EXPECT_EQ(room.roomSwitch.job, expected.job);
  EXPECT_EQ(room.roomSwitch.unlockX, expected.unlockX);
  EXPECT_EQ(room.roomSwitch.unlockY, expected.unlockY);
  EXPECT_EQ(room.roomSwitch.warpX, expected.warpX);
  EXPECT_EQ(room.roomSwitch.warpY, expected.warpY);
}

// Adds up the flags, which works as a count because hasSwitch is 1 where a switch was placed and 0
// elsewhere.
int SwitchCount() {
  int count = 0;
  for (const auto& column : rooms) {
    for (const Room& room : column) count += room.hasSwitch;
  }
  return count;
}

class SwitchFile : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld(); }

  static Loaded load(const std::string& bytes) {
    ConsoleCapture capture;
    // The temporary stream lives until the end of this full expression, long enough for the call
    // but no longer.
    const int result = SwitchesReader(MemoryStream(bytes).get());
    EXPECT_EQ(capture.out(), "");
    return {result, capture.err()};
  }
};

TEST_F(SwitchFile, LeverExamplePlacesTwoUnlockSwitchesAndOneWarp) {
  const Loaded loaded = load("Lever 2\n24 26 30 30\n10 10 12 14\n1\n30 30 24 24\n");
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.err, "");
  EXPECT_EQ(SwitchCount(), 3);
  ExpectSwitch(24, 26, {SW_JOB_UNLOCK, 30, 30, -1, -1});
  ExpectSwitch(10, 10, {SW_JOB_UNLOCK, 12, 14, -1, -1});
  ExpectSwitch(30, 30, {SW_JOB_WARP, -1, -1, 24, 24});
}

TEST_F(SwitchFile, NoLinesOfEitherKindPlaceNothing) {
  const Loaded loaded = load("Lever 0\n0\n");
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.err, "");
  EXPECT_EQ(SwitchCount(), 0);
}

// A count of -1 is taken like 0, so the 2 after it is already the warp count. Reading stops after
// two warp lines, and the line for (5, 5) is left alone.
TEST_F(SwitchFile, OnlyWarpSwitchesAndNothingReadAfterTheLast) {
  const Loaded loaded = load("Lever -1 2\n1 1 2 2\n3 3 4 4\n5 5 6 6\nnot read at all \x01\x02");
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.err, "");
  EXPECT_EQ(SwitchCount(), 2);
  ExpectSwitch(1, 1, {SW_JOB_WARP, -1, -1, 2, 2});
  ExpectSwitch(3, 3, {SW_JOB_WARP, -1, -1, 4, 4});
}

// A later line replaces the switch as a whole: the warp switch shows unlock target -1, not the 2
// of the line before.
TEST_F(SwitchFile, TheLastLineForARoomWins) {
  const Loaded loaded = load("Lever 2\n5 5 1 1\n5 5 2 2\n1\n5 5 3 3\n");
  EXPECT_EQ(loaded.err, "");
  EXPECT_EQ(SwitchCount(), 1);
  ExpectSwitch(5, 5, {SW_JOB_WARP, -1, -1, 3, 3});
}

TEST_F(SwitchFile, RefusedTargetKeepsTheTargetOfTheLineBefore) {
  // Unlock targets may be -1 (none); warp targets must be on the grid.
  const Loaded loaded = load("Lever 3\n1 1 50 0\n2 2 7 8\n3 3 -2 0\n2\n4 4 -1 0\n5 5 0 50\n");
  // Room (3, 3) has its own target (-2, 0) refused and so inherits (7, 8) from the line for (2,
  // 2). Room (1, 1) has no line before it and stays at -1. The warp part starts clean, so (7, 8)
  // does not carry over into it.
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.err,
            "Invalid coordinates passed to swSetUnlockXY!\n"
            "Invalid coordinates passed to swSetUnlockXY!\n"
            "Invalid coordinates passed to swSetWarpXY!\n"
            "Invalid coordinates passed to swSetWarpXY!\n");
  ExpectSwitch(1, 1, {SW_JOB_UNLOCK, -1, -1, -1, -1});
  ExpectSwitch(2, 2, {SW_JOB_UNLOCK, 7, 8, -1, -1});
  ExpectSwitch(3, 3, {SW_JOB_UNLOCK, 7, 8, -1, -1});
  ExpectSwitch(4, 4, {SW_JOB_WARP, -1, -1, -1, -1});
  ExpectSwitch(5, 5, {SW_JOB_WARP, -1, -1, -1, -1});
}

TEST_F(SwitchFile, RoomOffTheGridSkipsItsLineWhole) {
  // The skipped line's target does not reach the switches after it.
  const Loaded loaded = load("Lever 2\n50 1 9 9\n2 2 -1 -1\n1\n-1 0 3 3\n");
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.err,
            "switches3.dat:2: switch room (50, 1) is off the 50 x 50 grid; line skipped\n"
            "switches3.dat:5: switch room (-1, 0) is off the 50 x 50 grid; line skipped\n");
  EXPECT_EQ(SwitchCount(), 1);
  ExpectSwitch(2, 2, {SW_JOB_UNLOCK, -1, -1, -1, -1});
}

TEST_F(SwitchFile, NameIsCutToThirty) {
  // Seven times Lever makes 35 letters, of which six times Lever remain. The surplus must be
  // consumed, or the counts after it would be misread. The numbers also show that line breaks are
  // not needed between them.
  const Loaded loaded = load("LeverLeverLeverLeverLeverLeverLever 1 1 1 2 2 0");
  EXPECT_EQ(loaded.err,
            "switches3.dat:1: switch name longer than 30 characters; cut to its first 30\n");
  EXPECT_EQ(FieldText(rooms[1][1].roomSwitch.name), "LeverLeverLeverLeverLeverLever");
}

// Without a stream the result is 0, unlike the 1 returned for a file with bad lines.
TEST_F(SwitchFile, NoStreamIsTold) {
  ConsoleCapture capture;
  EXPECT_EQ(SwitchesReader(nullptr), 0);
  EXPECT_EQ(capture.err(), "Invalid data file passed to SwitchesReader!\n");
}

}  // namespace

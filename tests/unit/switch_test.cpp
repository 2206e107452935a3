/*
 * Checks the switch record and the two jobs it can do, unlocking a room and warping the player.
 * The functions take a plain record pointer and mostly answer 1 for done and 0 for refused, with
 * the reason on standard error. Many tests use a fixture that resets the global player and creates
 * a new switch; they then set fields and read them back, or throw the switch and compare the
 * printed text with the room or player it changed. Rooms are globals too, so a test that looks at
 * a room's lock resets that room first.
 */
#include "world/switch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "support.h"
#include "sys/console.h"
#include "world/world.h"

namespace {

// Walks the whole name array, so leftover bytes behind the first zero fail as well. A coordinate
// of -1 stands for no target.
void ExpectFresh(const Switch& sw) {
  for (const char byte : sw.name) EXPECT_EQ(byte, '\0');
  EXPECT_EQ(sw.state, SW_OFF);
  EXPECT_EQ(sw.job, SW_JOB_UNLOCK);
  EXPECT_EQ(sw.unlockX, -1);
  EXPECT_EQ(sw.unlockY, -1);
  EXPECT_EQ(sw.warpX, -1);
  EXPECT_EQ(sw.warpY, -1);
}

// Warp tests move the global player, so the player is reset before each test; otherwise the checks
// for the start cell (24, 24) would depend on the test order.
class SwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshPlayer();
    ASSERT_EQ(swCreateSwitch(&sw), 1);
  }

  // Turns the switch on and lets it do its job; what that printed.
  std::string thrown() {
    // The capture starts before the state is set, so a complaint from swSetState would be noticed
    // too. Doing the job turns the switch off again, which is why each throw has to begin by
    // turning it on and why one test can call this several times.
    ConsoleCapture capture;
    EXPECT_EQ(swSetState(&sw, SW_ON), 1);
    EXPECT_EQ(swDoJob(&sw), 1);
    EXPECT_EQ(swGetState(&sw), SW_OFF);
    EXPECT_EQ(capture.err(), "");
    return capture.out();
  }

  Switch sw{};
};

TEST(SwitchRecord, ANewSwitchIsAnOffUnlockSwitchWithoutTargets) {
  Switch sw;
  // Junk in every byte makes a field that swCreateSwitch leaves unwritten show up as a wrong
  // value; zeroed memory could hide it.
  std::memset(&sw, 0x5a, sizeof sw);
  ASSERT_EQ(swCreateSwitch(&sw), 1);
  ExpectFresh(sw);
}

// Each field is first moved away from its new value, so the reset of every one is really tested.
// Destroying resets the record in place, and the record stays readable afterwards.
TEST_F(SwitchTest, DestroyingPutsBackTheNewValues) {
  swSetName(&sw, "Lever");
  swSetJob(&sw, SW_JOB_WARP);
  swSetState(&sw, SW_ON);
  swSetUnlockXY(&sw, 1, 2);
  swSetWarpXY(&sw, 3, 4);
  ASSERT_EQ(swDestroySwitch(&sw), 1);
  ExpectFresh(sw);
}

TEST_F(SwitchTest, NamesAreCutToThirtyAndCopiedOutWhole) {
  ASSERT_EQ(swSetName(&sw, std::string(31, 'L').c_str()), 1);
  char name[NAME_LEN];
  // The filler exposes a copy that forgets the terminating zero: the 30 letters would then be
  // followed by x characters.
  std::memset(name, 'x', sizeof name);
  ASSERT_EQ(swGetName(&sw, name), 1);
  EXPECT_EQ(std::string(name), std::string(30, 'L'));
}

TEST_F(SwitchTest, OnlyRealJobsAndStatesAreAccepted) {
  ConsoleCapture capture;
  // A refused value must leave the old one standing, so the job is read back after the failed
  // call.
  EXPECT_EQ(swSetJob(&sw, 501), 0);
  EXPECT_EQ(swGetJob(&sw), SW_JOB_UNLOCK);
  EXPECT_EQ(capture.err(), "Invalid job passed to swSetJob!\n");
  EXPECT_EQ(swSetJob(&sw, SW_JOB_WARP), 1);
  EXPECT_EQ(swGetJob(&sw), SW_JOB_WARP);
  EXPECT_EQ(swSetJob(&sw, SW_JOB_UNLOCK), 1);
  // Drops the message about the job, so that the next comparison sees only the one about the
  // state.
  capture.clear();
  EXPECT_EQ(swSetState(&sw, 502), 0);
  EXPECT_EQ(swGetState(&sw), SW_OFF);
  EXPECT_EQ(capture.err(), "Invalid state passed to swSetState!\n");
  EXPECT_EQ(swSetState(&sw, SW_ON), 1);
  EXPECT_EQ(swGetState(&sw), SW_ON);
  EXPECT_EQ(swSetState(&sw, SW_OFF), 1);
  EXPECT_EQ(capture.out(), "");
}

// Tries both edges of each axis on a grid that runs from 0 to 49. Unlock targets go one lower, to
// -1, which clears the target; for a warp target -1 is already refused. The bad rows spoil one
// coordinate at a time, so a check that is missing for x or y alone is caught.
TEST_F(SwitchTest, UnlockTargetsMayBeMinusOneButWarpTargetsMustLieOnTheGrid) {
  const struct {
    std::function<int(Switch*, int, int)> set;
    int x, y;
    bool accepted;
    const char* message;
  } table[] = {
      {swSetUnlockXY, -1, -1, true, ""},
      {swSetUnlockXY, 49, 49, true, ""},
      {swSetUnlockXY, -2, 0, false, "Invalid coordinates passed to swSetUnlockXY!\n"},
      {swSetUnlockXY, 50, 0, false, "Invalid coordinates passed to swSetUnlockXY!\n"},
      {swSetUnlockXY, 0, -2, false, "Invalid coordinates passed to swSetUnlockXY!\n"},
      {swSetUnlockXY, 0, 50, false, "Invalid coordinates passed to swSetUnlockXY!\n"},
      {swSetWarpXY, 0, 0, true, ""},
      {swSetWarpXY, 49, 49, true, ""},
      {swSetWarpXY, -1, 0, false, "Invalid coordinates passed to swSetWarpXY!\n"},
      {swSetWarpXY, 0, 50, false, "Invalid coordinates passed to swSetWarpXY!\n"},
      {swSetWarpXY, 50, 0, false, "Invalid coordinates passed to swSetWarpXY!\n"},
      {swSetWarpXY, 0, -1, false, "Invalid coordinates passed to swSetWarpXY!\n"},
  };
  for (const auto& row : table) {
    swCreateSwitch(&sw);
    swSetUnlockXY(&sw, 7, 8);
    swSetWarpXY(&sw, 7, 8);
    // Both targets hold (7, 8) before the call. When (50, 0) is refused, the valid 0 must not be
    // stored either, so the whole record is compared with this copy.
    const Switch before = sw;
    ConsoleCapture capture;
    EXPECT_EQ(row.set(&sw, row.x, row.y), row.accepted ? 1 : 0) << row.x << "," << row.y;
    EXPECT_EQ(capture.err(), row.message);
    if (!row.accepted) {
      EXPECT_EQ(std::memcmp(&before, &sw, sizeof sw), 0);
    }
  }
  // Four different numbers reveal swapped axes or a setter that writes the other job's target.
  swSetUnlockXY(&sw, 12, 14);
  swSetWarpXY(&sw, 3, 4);
  EXPECT_EQ(sw.unlockX, 12);
  EXPECT_EQ(sw.unlockY, 14);
  EXPECT_EQ(sw.warpX, 3);
  EXPECT_EQ(sw.warpY, 4);
}

// Goes through the null arguments one call at a time. Setters and actions answer 0, while swGetJob
// and swGetState answer -1 because their result is itself the value asked for.
TEST(SwitchWithoutSwitch, EveryOperationReportsItOnStandardError) {
  char name[NAME_LEN];
  Switch sw{};
  const struct {
    std::function<int()> call;
    int result;
    std::string message;
  } table[] = {
      {[] { return swCreateSwitch(nullptr); }, 0,
       "Invalid switch pointer passed to swCreateSwitch!\n"},
      {[] { return swDestroySwitch(nullptr); }, 0,
       "Invalid switch pointer passed to swDestroySwitch!\n"},
      {[] { return swSetName(nullptr, "x"); }, 0, "Invalid switch pointer passed to swSetName!\n"},
      {[&] { return swSetName(&sw, nullptr); }, 0, "Invalid name passed to swSetName!\n"},
      {[&] { return swGetName(nullptr, name); }, 0,
       "Invalid switch pointer passed to swGetName!\n"},
      {[&] { return swGetName(&sw, nullptr); }, 0, "Invalid name passed to swGetName!\n"},
      {[] { return swSetJob(nullptr, SW_JOB_WARP); }, 0,
       "Invalid switch pointer passed to swSetJob!\n"},
      {[] { return swGetJob(nullptr); }, -1, "Invalid switch pointer passed to swGetJob!\n"},
      {[] { return swSetState(nullptr, SW_ON); }, 0,
       "Invalid switch pointer passed to swSetState!\n"},
      {[] { return swGetState(nullptr); }, -1, "Invalid switch pointer passed to swGetState!\n"},
      {[] { return swSetUnlockXY(nullptr, 1, 1); }, 0,
       "Invalid switch pointer passed to swSetUnlockXY!\n"},
      {[] { return swSetWarpXY(nullptr, 1, 1); }, 0,
       "Invalid switch pointer passed to swSetWarpkXY!\n"},
      {[] { return swDoJob(nullptr); }, 0, "Invalid switch pointer passed to swDoJob!\n"},
      {[] {
         std::int32_t x = 0;
         std::int32_t y = 0;
         return swGetTarget(nullptr, &x, &y);
       },
       0, "Invalid switch pointer passed to swGetTarget!\n"},
  };
  for (const auto& row : table) {
    // A new capture for each row keeps the messages of earlier rows out of the comparison.
    ConsoleCapture capture;
    EXPECT_EQ(row.call(), row.result) << row.message;
    EXPECT_EQ(capture.err(), row.message);
    EXPECT_EQ(capture.out(), "");
  }
}

// Being off is not an error: the call still answers 1. The target is valid and locked, so the
// state alone keeps the room shut.
TEST_F(SwitchTest, ASwitchThatIsOffDoesNothing) {
  Room& target = rooms[10][12];
  FreshRoom(&target);
  swSetUnlockXY(&sw, 10, 12);
  ConsoleCapture capture;
  EXPECT_EQ(swDoJob(&sw), 1);
  EXPECT_EQ(capture.out() + capture.err(), "");
  EXPECT_EQ(swGetState(&sw), SW_OFF);
  EXPECT_EQ(rmIsLocked(&target), 1);
}

// The message is built from the room's title, hence the title set here. The second throw finds the
// room open, changes only the wording and must not lock it again.
TEST_F(SwitchTest, AnUnlockSwitchOpensItsRoomOnceAndThenSaysSo) {
  Room& target = rooms[10][12];
  FreshRoom(&target);
  rmSetTitle(&target, "Dusty Vault");
  swSetUnlockXY(&sw, 10, 12);
  EXPECT_EQ(thrown(), "Dusty Vault has been unlocked!\n");
  EXPECT_EQ(rmIsLocked(&target), 0);
  EXPECT_EQ(thrown(), "Dusty Vault has already been unlocked!\n");
  EXPECT_EQ(rmIsLocked(&target), 0);
}

// The first index of rooms is x and the second is y, so this cell is x 0, y 49. Neither the lock
// nor the solid cell stops the warp, and it costs no health.
TEST_F(SwitchTest, AWarpSwitchMovesThePlayerWhateverTheCellHolds) {
  FreshRoom(&rooms[0][49]);  // a locked solid cell
  swSetJob(&sw, SW_JOB_WARP);
  swSetWarpXY(&sw, 0, 49);
  EXPECT_EQ(thrown(), "\n<< SWOOSH!!! >> \n\n");
  EXPECT_EQ(player.x, 0);
  EXPECT_EQ(player.y, 49);
  EXPECT_EQ(player.health, FULL_HEALTH);
}

TEST_F(SwitchTest, AJobWithoutATargetOnlyTurnsTheSwitchOff) {
  // Fresh switches carry -1 targets; a half-set one still has none.
  EXPECT_EQ(thrown(), "");
  swSetJob(&sw, SW_JOB_WARP);
  EXPECT_EQ(thrown(), "");
  EXPECT_EQ(player.x, 24);
  EXPECT_EQ(player.y, 24);
  // One missing coordinate is enough to void the target: (3, -1) must be ignored, since using it
  // would index outside the rooms array.
  sw.unlockX = 3;  // y still -1
  swSetJob(&sw, SW_JOB_UNLOCK);
  EXPECT_EQ(thrown(), "");
}

// The target is the job's: the unlock cell or the warp cell, and none while
// either number is off the grid.
TEST_F(SwitchTest, TheTargetIsTheCellOfTheSwitchsJob) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  EXPECT_EQ(swGetTarget(&sw, &x, &y), 0);
  swSetUnlockXY(&sw, 3, 4);
  swSetWarpXY(&sw, 5, 6);
  EXPECT_EQ(swGetTarget(&sw, &x, &y), 1);
  EXPECT_EQ(std::pair(x, y), std::pair(3, 4));
  swSetJob(&sw, SW_JOB_WARP);
  EXPECT_EQ(swGetTarget(&sw, &x, &y), 1);
  EXPECT_EQ(std::pair(x, y), std::pair(5, 6));
  // Written straight into the field, because swSetWarpXY accepts only numbers on the grid and
  // would leave the 6 in place.
  sw.warpY = SW_NO_TARGET;
  EXPECT_EQ(swGetTarget(&sw, &x, &y), 0);
}

// Calls the job functions without a switch, so they have to check the bounds themselves. Off the
// grid they do nothing, print nothing and still answer 1.
TEST_F(SwitchTest, TheJobsNeverReachOffTheGrid) {
  ConsoleCapture capture;
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {50, 0}, {0, 50}, {-1, -1}}) {
    EXPECT_EQ(swUnlockRoom(x, y), 1);
    EXPECT_EQ(swWarp(x, y), 1);
  }
  EXPECT_EQ(capture.out() + capture.err(), "");
  EXPECT_EQ(player.x, 24);
  EXPECT_EQ(player.y, 24);
}

}  // namespace

/*
 * Exercises the room operations through their C interface and pins return values, stored fields
 * and the exact text on both output streams. The fixture owns one room that is created before a
 * test body runs and whose item list is released after it. Console output is caught by a scoped
 * capture, and random numbers come from a script, so damage can be worked out by hand. Both
 * objects must exist before the call they observe. One test also uses the global grid, because a
 * switch acts on a room named by its coordinates.
 */
#include "world/room.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "support.h"
#include "sys/console.h"
#include "world/enemy.h"
#include "world/item.h"
#include "world/list.h"
#include "world/switch.h"
#include "world/world.h"

namespace {

// Googletest builds a new fixture object for each test, so changes to the room or its item list
// don't carry over through the member.
class RoomTest : public ::testing::Test {
 protected:
  // An ASSERT that fails here keeps the test body from running, so no test works on a half-made
  // room. The player is reset as well, because enemy attacks lower a health value that lives
  // outside the fixture.
  void SetUp() override {
    ASSERT_EQ(rmCreateRoom(&room), 1);
    FreshPlayer();
  }
  // The list is reached through a pointer in the room, so destroying the fixture object alone
  // would not free it.
  void TearDown() override { ReleaseList(&room.items); }

  // A failed ASSERT leaves only this helper, not the calling test, though the test is still marked
  // as failed.
  void addItem(const char* name) {
    const Item item = MakeItem(name, 'k');
    ASSERT_EQ(rmAddItem(&room, &item), 1);
  }
  // The strength is fixed at 5, which the attack test relies on for its damage figures. Tests that
  // need another strength write it into the slot afterwards.
  void addEnemy(const char* name, int health = 100, double hitPer = 0.0) {
    const Enemy enemy = MakeEnemy(name, health, 5, hitPer);
    ASSERT_EQ(rmAddEnemy(&room, &enemy), 1);
  }
  // Uses a capture of its own, so it returns only this listing even when the caller is already
  // capturing. EXPECT is used because ASSERT can't appear in a function that returns a value.
  std::string printedItems() {
    ConsoleCapture capture;
    rmPrintItems(&room);
    EXPECT_EQ(capture.err(), "");
    return capture.out();
  }

  Room room{};
};

// Looks at each byte instead of stopping at the first terminator, so old text left behind an early
// zero is found. A string comparison would miss it.
bool AllZero(const char* bytes, int size) {
  for (int i = 0; i < size; ++i) {
    if (bytes[i] != '\0') return false;
  }
  return true;
}

TEST_F(RoomTest, ANewRoomIsALockedSolidCellWithNothingInIt) {
  EXPECT_EQ(room.isWall, 1);
  EXPECT_EQ(room.isLocked, 1);
  EXPECT_EQ(room.isVisited, 0);
  EXPECT_EQ(room.hasSwitch, 0);
  EXPECT_EQ(room.numEnemies, 0);
  for (const int exit : room.validExits) EXPECT_EQ(exit, 0);
  EXPECT_TRUE(AllZero(room.title, TITLE_LEN));
  EXPECT_TRUE(AllZero(room.descrip, DESCRIP_LEN));
  ASSERT_NE(room.items, nullptr);
  EXPECT_EQ(EmptyList(room.items), 1);
  EXPECT_EQ(room.roomSwitch.state, SW_OFF);
  EXPECT_EQ(room.roomSwitch.job, SW_JOB_UNLOCK);
  // Coordinates start at -1, which is no cell of the grid, so a new switch doesn't point at a real
  // room by accident.
  EXPECT_EQ(room.roomSwitch.unlockX, -1);
  EXPECT_EQ(room.roomSwitch.warpY, -1);
  // Unused slots already read as alive with health 1. Only numEnemies tells whether a slot is in
  // use, and code that looks at the state alone would see enemies in an empty room.
  for (const Enemy& enemy : room.enemies) {
    EXPECT_EQ(enemy.state, EN_ALIVE);
    EXPECT_EQ(enemy.health, 1);
  }
}

// Fields are first set to values a new room doesn't have, so a field that creation skipped would
// keep its old value and fail below.
TEST_F(RoomTest, CreatingAgainResetsEveryField) {
  room.isWall = 0;
  room.isVisited = 1;
  room.hasSwitch = 1;
  room.numEnemies = 3;
  room.validExits[2] = 1;
  std::memset(room.title, 'x', sizeof room.title);
  std::memset(room.descrip, 'x', sizeof room.descrip);
  room.enemies[4].state = EN_DEAD;
  // The old list is released before creating again, since TearDown can free only the list the room
  // points to at the end.
  ReleaseList(&room.items);
  ASSERT_EQ(rmCreateRoom(&room), 1);
  EXPECT_EQ(room.isWall, 1);
  EXPECT_EQ(room.isVisited, 0);
  EXPECT_EQ(room.hasSwitch, 0);
  EXPECT_EQ(room.numEnemies, 0);
  EXPECT_EQ(room.validExits[2], 0);
  EXPECT_TRUE(AllZero(room.title, TITLE_LEN));
  EXPECT_TRUE(AllZero(room.descrip, DESCRIP_LEN));
  EXPECT_EQ(room.enemies[4].state, EN_ALIVE);
}

// Needs no fixture, as there is no room. Each operation must return 0 and name itself in the
// message, so a new room operation belongs in this table too.
TEST(RoomWithoutRoom, EveryOperationReportsItOnStandardError) {
  // These arguments are valid pointers, which leaves the null room as the only thing to complain
  // about.
  Item item{};
  Switch sw{};
  Enemy enemy{};
  char buffer[DESCRIP_LEN] = {};
  const struct {
    const char* name;
    // Wrapping the calls gives them one signature despite their different parameters. rmPrintItems
    // returns nothing, so its row uses the comma operator to supply the 0.
    std::function<int()> call;
  } table[] = {
      {"rmCreateRoom", [&] { return rmCreateRoom(nullptr); }},
      {"rmDestroyRoom", [&] { return rmDestroyRoom(nullptr); }},
      {"rmSetTitle", [&] { return rmSetTitle(nullptr, "t"); }},
      {"rmGetTitle", [&] { return rmGetTitle(nullptr, buffer); }},
      {"rmSetDescrip", [&] { return rmSetDescrip(nullptr, "d"); }},
      {"rmGetDescrip", [&] { return rmGetDescrip(nullptr, buffer); }},
      {"rmIsWall", [&] { return rmIsWall(nullptr); }},
      {"rmSetWall", [&] { return rmSetWall(nullptr, 0); }},
      {"rmIsLocked", [&] { return rmIsLocked(nullptr); }},
      {"rmLock", [&] { return rmLock(nullptr); }},
      {"rmUnlock", [&] { return rmUnlock(nullptr); }},
      {"rmIsVisited", [&] { return rmIsVisited(nullptr); }},
      {"rmVisit", [&] { return rmVisit(nullptr); }},
      {"rmHasSwitch", [&] { return rmHasSwitch(nullptr); }},
      {"rmSetValidExit", [&] { return rmSetValidExit(nullptr, 0); }},
      {"rmIsValidExit", [&] { return rmIsValidExit(nullptr, 0); }},
      {"rmAddItem", [&] { return rmAddItem(nullptr, &item); }},
      {"rmGetItem", [&] { return rmGetItem(nullptr, &item); }},
      {"rmItemIsInRoom", [&] { return rmItemIsInRoom(nullptr, "x"); }},
      {"rmPrintItems", [&] { return rmPrintItems(nullptr), 0; }},
      {"rmSetSwitch", [&] { return rmSetSwitch(nullptr, &sw); }},
      {"rmSetSwitchState", [&] { return rmSetSwitchState(nullptr, SW_ON); }},
      {"rmSwitchDoJob", [&] { return rmSwitchDoJob(nullptr); }},
      {"rmAddEnemy", [&] { return rmAddEnemy(nullptr, &enemy); }},
      {"rmEnemyIsAlive", [&] { return rmEnemyIsAlive(nullptr, 0); }},
      {"rmProcessEnemies", [&] { return rmProcessEnemies(nullptr); }},
      {"rmAttackEnemyAtIndex", [&] { return rmAttackEnemyAtIndex(nullptr, 0, 0); }},
  };
  ScriptedRng rng({});
  for (const auto& row : table) {
    // A capture per row keeps the messages apart, so each is compared alone with its own
    // operation's name.
    ConsoleCapture capture;
    EXPECT_EQ(row.call(), 0) << row.name;
    EXPECT_EQ(capture.err(), std::string("Invalid room pointer passed to ") + row.name + "!\n");
    EXPECT_EQ(capture.out(), "");
  }
}

// Here the room is valid and the second argument is null. The message must name that argument and
// the operation, and the result is 0.
TEST_F(RoomTest, MissingTextsItemsSwitchesAndEnemiesAreReportedOnStandardError) {
  const struct {
    std::function<int()> call;
    std::string message;
  } table[] = {
      {[&] { return rmSetTitle(&room, nullptr); }, "Invalid title passed to rmSetTitle!\n"},
      {[&] { return rmGetTitle(&room, nullptr); }, "Invalid title passed to rmGetTitle!\n"},
      {[&] { return rmSetDescrip(&room, nullptr); },
       "Invalid description passed to rmSetDescrip!\n"},
      {[&] { return rmGetDescrip(&room, nullptr); },
       "Invalid description passed to rmGetDescrip!\n"},
      {[&] { return rmAddItem(&room, nullptr); }, "Invalid item passed to rmAddItem!\n"},
      {[&] { return rmGetItem(&room, nullptr); }, "Invalid item passed to rmGetItem!\n"},
      {[&] { return rmSetSwitch(&room, nullptr); },
       "Invalid switch pointer passed to rmSetSwitch!\n"},
      {[&] { return rmAddEnemy(&room, nullptr); }, "Invalid enemy passed to rmAddEnemy!\n"},
  };
  for (const auto& row : table) {
    ConsoleCapture capture;
    EXPECT_EQ(row.call(), 0) << row.message;
    EXPECT_EQ(capture.err(), row.message);
    EXPECT_EQ(capture.out(), "");
  }
  ConsoleCapture capture;
  // Only the presence of a message is required for a null name; its wording is left open.
  EXPECT_EQ(rmItemIsInRoom(&room, nullptr), 0);
  EXPECT_NE(capture.err(), "");
  // The refused switch and enemy must leave no trace: the flag is still clear and no slot was
  // taken.
  EXPECT_EQ(room.hasSwitch, 0);
  EXPECT_EQ(room.numEnemies, 0);
}

TEST_F(RoomTest, TextsAreCutToTheirFieldsAndCopiedOutWhole) {
  ASSERT_EQ(rmSetTitle(&room, std::string(40, 't').c_str()), 1);
  char title[TITLE_LEN];
  // Filling the buffer with 'x' first makes a missing terminator visible. Of the 40 characters 30
  // remain, and index 30 must hold the zero.
  std::memset(title, 'x', sizeof title);
  ASSERT_EQ(rmGetTitle(&room, title), 1);
  EXPECT_EQ(std::string(title), std::string(30, 't'));
  EXPECT_TRUE(AllZero(title + 30, 1));

  ASSERT_EQ(rmSetDescrip(&room, std::string(2100, 'd').c_str()), 1);
  ASSERT_EQ(rmSetDescrip(&room, "Short.\n"), 1);  // clears what the long one left
  static char descrip[DESCRIP_LEN];
  std::memset(descrip, 'x', sizeof descrip);
  ASSERT_EQ(rmGetDescrip(&room, descrip), 1);
  EXPECT_EQ(std::string(descrip), "Short.\n");
  // "Short.\n" is 7 characters, so everything from index 7 on must be zero. This shows that the
  // getter overwrites the whole buffer, and that nothing of the earlier 2000 characters is left in
  // the field.
  EXPECT_TRUE(AllZero(descrip + 7, DESCRIP_LEN - 7));

  ASSERT_EQ(rmSetDescrip(&room, std::string(2100, 'd').c_str()), 1);
  EXPECT_EQ(std::string(room.descrip), std::string(2000, 'd'));
}

TEST_F(RoomTest, FlagsAreStoredAndAnswered) {
  EXPECT_EQ(rmSetWall(&room, 0), 1);
  EXPECT_EQ(rmIsWall(&room), 0);
  // A caller that compares the answer with 1 would miss this wall; testing for non-zero finds it.
  EXPECT_EQ(rmSetWall(&room, 7), 1);  // stored unchanged
  EXPECT_EQ(rmIsWall(&room), 7);
  EXPECT_EQ(rmUnlock(&room), 1);
  EXPECT_EQ(rmIsLocked(&room), 0);
  EXPECT_EQ(rmLock(&room), 1);
  EXPECT_EQ(rmIsLocked(&room), 1);
  EXPECT_EQ(rmIsVisited(&room), 0);
  EXPECT_EQ(rmVisit(&room), 1);
  EXPECT_EQ(rmIsVisited(&room), 1);
  EXPECT_EQ(rmHasSwitch(&room), 0);
}

TEST_F(RoomTest, ExitsOpenOneByOneAndBadIndexesAreReported) {
  ASSERT_EQ(rmSetValidExit(&room, DIR_EAST), 1);
  EXPECT_EQ(rmIsValidExit(&room, DIR_NORTH), 0);
  EXPECT_EQ(rmIsValidExit(&room, DIR_EAST), 1);
  ASSERT_EQ(rmSetValidExit(&room, DIR_WEST), 1);
  EXPECT_EQ(rmIsValidExit(&room, DIR_WEST), 1);
  // Valid directions are 0 to 3, so 4 and -1 are the nearest values outside. Both calls share a
  // capture, which also fixes the order of the messages.
  for (const int bad : {4, -1, 1000}) {
    ConsoleCapture capture;
    EXPECT_EQ(rmSetValidExit(&room, bad), 0);
    EXPECT_EQ(rmIsValidExit(&room, bad), 0);
    EXPECT_EQ(capture.err(),
              "Invalid direction passed to rmSetValidExit!\n"
              "Invalid direction passed to rmIsValidExit!\n");
  }
}

// The wording changes with the count: one item takes "is", two are joined by "and" without a
// comma, and from three on a comma also stands before "and". Items are listed in the order they
// were added.
TEST_F(RoomTest, TheItemListingReadsLikeASentence) {
  const struct {
    std::vector<const char*> items;
    std::string listing;
  } table[] = {
      {{}, "There are no items in the room.\n"},
      {{"Lamp"}, "In the room is one item: \n\nLamp.\n"},
      {{"Lamp", "Key"}, "In the room are 2 items: \n\nLamp and Key.\n"},
      {{"Lamp", "Key", "Sword"}, "In the room are 3 items: \n\nLamp, Key, and Sword.\n"},
      {{"A", "B", "C", "D"}, "In the room are 4 items: \n\nA, B, C, and D.\n"},
  };
  for (const auto& row : table) {
    // Without a new room for each row, the items of the previous row would still be listed.
    FreshRoom(&room);
    for (const char* name : row.items) addItem(name);
    EXPECT_EQ(printedItems(), row.listing);
  }
}

TEST_F(RoomTest, GettingAnItemTakesTheFirstMatchOutWithItsStoredNameAndType) {
  const Item lamp = MakeItem("Lamp", 'w');
  ASSERT_EQ(rmAddItem(&room, &lamp), 1);
  addItem("Key");
  // Names match regardless of case, here "LAMP" against the stored "Lamp".
  EXPECT_EQ(rmItemIsInRoom(&room, "LAMP"), 1);
  EXPECT_EQ(NumListItems(room.items), 2);  // asking changes nothing

  ConsoleCapture capture;
  // The same Item is both question and answer: its name is looked up, then name and type are
  // overwritten with the stored ones. The type passed in plays no part in the match, since 'f'
  // still finds the weapon.
  Item key = MakeItem("lamp", 'f');
  ASSERT_EQ(rmGetItem(&room, &key), 1);
  EXPECT_STREQ(key.name, "Lamp");
  EXPECT_EQ(key.type, ITEM_WEAPON);
  EXPECT_EQ(rmItemIsInRoom(&room, "lamp"), 0);
  // A missing item gives 0 without a message, as the empty error capture at the end confirms. It
  // is an ordinary answer, not misuse.
  EXPECT_EQ(rmGetItem(&room, &key), 0);
  EXPECT_EQ(printedItems(), "In the room is one item: \n\nKey.\n");
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "");
}

TEST_F(RoomTest, AFullItemListIsReported) {
  const Item pebble = MakeItem("Pebble", 'g');
  // The list takes 32767 items, and the next one is refused with 0 and a message. ASSERT ends the
  // test at the first early refusal instead of reporting thousands of them.
  for (int i = 0; i < 32767; ++i) ASSERT_EQ(rmAddItem(&room, &pebble), 1);
  ConsoleCapture capture;
  EXPECT_EQ(rmAddItem(&room, &pebble), 0);
  EXPECT_EQ(capture.err(), "There was an error adding the item to the list!\n");
  EXPECT_EQ(capture.out(), "");
}

TEST_F(RoomTest, SwitchOperationsNeedASwitchInTheRoom) {
  ConsoleCapture capture;
  // A room without a switch refuses both operations, and its switch field keeps the off state.
  EXPECT_EQ(rmSetSwitchState(&room, SW_ON), 0);
  EXPECT_EQ(rmSwitchDoJob(&room), 0);
  EXPECT_EQ(capture.err(), "There is no switch in this room!\nThere is no switch in this room!\n");
  EXPECT_EQ(room.roomSwitch.state, SW_OFF);
}

TEST_F(RoomTest, AThrownSwitchRunsItsJobOnceAndTurnsOff) {
  // The switch finds its target by coordinates in the global grid, so the room to unlock has to
  // lie there and not in the fixture. A fresh room is locked, which makes the unlocking visible.
  Room& target = rooms[30][30];
  FreshRoom(&target);
  rmSetTitle(&target, "Vault");
  Switch lever{};
  swCreateSwitch(&lever);
  swSetUnlockXY(&lever, 30, 30);
  ASSERT_EQ(rmSetSwitch(&room, &lever), 1);
  EXPECT_EQ(rmHasSwitch(&room), 1);
  swSetUnlockXY(&lever, 1, 1);  // the room holds its own copy

  ConsoleCapture capture;
  // The room passes the state on, so the complaint about a bad value names swSetState and not the
  // room function.
  EXPECT_EQ(rmSetSwitchState(&room, 502), 0);
  EXPECT_EQ(capture.err(), "Invalid state passed to swSetState!\n");
  EXPECT_EQ(rmSetSwitchState(&room, SW_ON), 1);
  // Doing the job prints the target's title, unlocks it and turns the room's switch off again.
  // Unlocking (30, 30) also proves that the later change to (1, 1) didn't reach the copy.
  EXPECT_EQ(rmSwitchDoJob(&room), 1);
  EXPECT_EQ(capture.out(), "Vault has been unlocked!\n");
  EXPECT_EQ(rmIsLocked(&target), 0);
  EXPECT_EQ(room.roomSwitch.state, SW_OFF);

  Switch warp{};
  swCreateSwitch(&warp);
  swSetJob(&warp, SW_JOB_WARP);
  ASSERT_EQ(rmSetSwitch(&room, &warp), 1);  // replaces the first
  EXPECT_EQ(room.roomSwitch.job, SW_JOB_WARP);
}

TEST_F(RoomTest, ARoomHoldsFiveEnemiesAsCopies) {
  Enemy rat = MakeEnemy("Rat", 10, 1, 0.0);
  for (int i = 0; i < MAX_ENEMIES; ++i) ASSERT_EQ(rmAddEnemy(&room, &rat), 1);
  // Renaming the source afterwards shows that the slots hold copies, so a caller may reuse one
  // Enemy for several rooms or slots.
  enSetName(&rat, "Bat");
  EXPECT_STREQ(room.enemies[0].name, "Rat");
  ConsoleCapture capture;
  // The sixth enemy is refused, and the count stays at 5.
  EXPECT_EQ(rmAddEnemy(&room, &rat), 0);
  EXPECT_EQ(capture.err(), "The room cannot hold any more enemies!\n");
  EXPECT_EQ(room.numEnemies, 5);
  EXPECT_STREQ(room.enemies[4].name, "Rat");
}

TEST_F(RoomTest, OnlyUsedSlotsWithLivingEnemiesCountAsAlive) {
  addEnemy("Rat");
  addEnemy("Bat");
  room.enemies[1].state = EN_DEAD;
  ConsoleCapture capture;
  EXPECT_EQ(rmEnemyIsAlive(&room, 0), 1);
  EXPECT_EQ(rmEnemyIsAlive(&room, 1), 0);
  EXPECT_EQ(rmEnemyIsAlive(&room, 2), 0);  // a fresh slot looks alive but is not in use
  // Indexes outside the array are answered with 0 and no message, unlike bad directions for exits.
  EXPECT_EQ(rmEnemyIsAlive(&room, -1), 0);
  EXPECT_EQ(rmEnemyIsAlive(&room, 5), 0);
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(rmAnyEnemyAlive(&room), 1);
  // With both used slots dead the answer is 0, although the unused slots still carry the alive
  // state.
  room.enemies[0].state = EN_DEAD;
  EXPECT_EQ(rmAnyEnemyAlive(&room), 0);
}

TEST_F(RoomTest, DeadEnemiesAreSkippedAndEveryLivingOneAttacks) {
  addEnemy("Rat");
  addEnemy("Bat", 100, 1.0);
  addEnemy("Owl", 100, 1.0);
  room.enemies[0].state = EN_DEAD;
  room.enemies[1].strength = 600;
  // Two numbers are drawn per attack, and the second is added to the strength: the bat does 600 +
  // 0, the owl 5 + 3 = 8. The player starts with 500 health, which gives -100 and then -108. The
  // dead rat draws nothing, so four numbers are used. The printed enemy number is the slot index,
  // counted from 0.
  ScriptedRng rng({99, 0, 50, 3});
  ConsoleCapture capture;
  ASSERT_EQ(rmProcessEnemies(&room), 1);
  // The owl still attacks after the bat has brought the health below 0.
  EXPECT_EQ(capture.out(),
            "Enemy number 1:Bat attacks, and does 600 damage to you!\n"
            "You have -100 health remaining.\n\n"
            "Enemy number 2:Owl attacks, and does 8 damage to you!\n"
            "You have -108 health remaining.\n\n");
  EXPECT_EQ(rng.drawn(), 4U);
  EXPECT_EQ(capture.err(), "");
}

TEST_F(RoomTest, ThePlayersAttackOnABadSlotOrADeadEnemyDrawsNothing) {
  addEnemy("Rat");
  addEnemy("Giant Bat");
  room.enemies[1].state = EN_DEAD;
  ScriptedRng rng({});
  // Slots 0 and 1 are taken, so 2 is the first free one. The result is 1 even though nobody was
  // hit; it doesn't tell a caller whether the attack landed.
  for (const int index : {3, 2, -1}) {
    ConsoleCapture capture;
    EXPECT_EQ(rmAttackEnemyAtIndex(&room, index, 0), 1);
    EXPECT_EQ(capture.err(), "There is no enemy at index " + std::to_string(index) + "!\n");
    EXPECT_EQ(capture.out(), "");
  }
  ConsoleCapture capture;
  EXPECT_EQ(rmAttackEnemyAtIndex(&room, 1, 1), 1);
  // A dead target is reported to the player on standard output, while a bad slot goes to standard
  // error.
  EXPECT_EQ(capture.out(), "The Giant Bat is already dead!\n");
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(rng.drawn(), 0U);
  EXPECT_EQ(room.enemies[0].health, 100);
}

TEST_F(RoomTest, FistsDealFiftyAndWeaponsTwoHundredFiftyPlusTheBonus) {
  addEnemy("Rat", 1000);
  // The first attack passes 0 for fists and draws 7: 50 + 7 = 57. The second passes a weapon
  // value, draws 199 and does 349, which is 99 above 250. Starting at 1000, the rat survives both
  // with 594.
  ScriptedRng rng({7, 199});
  ConsoleCapture capture;
  EXPECT_EQ(rmAttackEnemyAtIndex(&room, 0, 0), 1);
  EXPECT_EQ(rmAttackEnemyAtIndex(&room, 0, 5), 1);
  EXPECT_EQ(capture.out(), "The Rat suffers 57 damage!\nThe Rat suffers 349 damage!\n");
  EXPECT_EQ(room.enemies[0].health, 1000 - 57 - 349);
  EXPECT_EQ(rng.drawn(), 2U);
}

TEST_F(RoomTest, DestroyingARoomWithoutItemsChangesNothing) {
  rmSetTitle(&room, "Hall");
  rmSetWall(&room, 0);
  rmUnlock(&room);
  rmSetValidExit(&room, DIR_NORTH);
  addEnemy("Rat");
  ConsoleCapture capture;
  // With an empty item list the call returns 0, prints nothing and leaves the room as it was. The
  // 0 here means there was nothing to destroy.
  EXPECT_EQ(rmDestroyRoom(&room), 0);
  EXPECT_STREQ(room.title, "Hall");
  EXPECT_EQ(room.isWall, 0);
  EXPECT_EQ(room.isLocked, 0);
  EXPECT_EQ(room.validExits[DIR_NORTH], 1);
  EXPECT_STREQ(room.enemies[0].name, "Rat");
  EXPECT_EQ(capture.out() + capture.err(), "");
}

TEST_F(RoomTest, DestroyingARoomWithItemsClearsItButKeepsVisitedAndTheEnemyCount) {
  rmSetTitle(&room, "Hall");
  rmSetDescrip(&room, "A hall.\n");
  rmSetWall(&room, 0);
  rmUnlock(&room);
  rmVisit(&room);
  rmSetValidExit(&room, DIR_SOUTH);
  Switch lever{};
  swCreateSwitch(&lever);
  swSetName(&lever, "Lever");
  rmSetSwitch(&room, &lever);
  addEnemy("Rat");
  // Marked dead so that the reset to the alive state can be seen below.
  room.enemies[0].state = EN_DEAD;
  // This one item makes the difference from the test above: with it, destroying the room really
  // clears it.
  addItem("Lamp");
  EXPECT_EQ(rmDestroyRoom(&room), 1);
  EXPECT_EQ(EmptyList(room.items), 1);
  EXPECT_TRUE(AllZero(room.title, TITLE_LEN));
  EXPECT_TRUE(AllZero(room.descrip, DESCRIP_LEN));
  EXPECT_EQ(room.isWall, 1);
  EXPECT_EQ(room.isLocked, 1);
  EXPECT_EQ(room.validExits[DIR_SOUTH], 0);
  EXPECT_EQ(room.hasSwitch, 0);
  EXPECT_EQ(room.roomSwitch.name[0], '\0');
  EXPECT_EQ(room.enemies[0].state, EN_ALIVE);
  EXPECT_EQ(room.enemies[0].name[0], '\0');
  EXPECT_EQ(room.isVisited, 1);
  // The count outlives the slots it counts, so slot 0 is still in use but now holds a nameless,
  // living enemy. To empty a room completely, create it again.
  EXPECT_EQ(room.numEnemies, 1);
}

}  // namespace

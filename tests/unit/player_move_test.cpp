/*
 * Checks Player_MOVE, first for open rooms and then for the dialogue that a locked door starts.
 * North and south change x, east and west change y, and a result of 1 means the player has moved.
 * A living enemy is looked for before the direction is even understood; exits and walls are judged
 * after that. A locked target leads to a question and perhaps a key name read from the console,
 * and even a successful unlocking leaves the player in place until the next move.
 */
#include <gtest/gtest.h>

#include <string>

#include "play_world.h"
#include "world/world.h"

namespace {

using PlayerMove = PlayWorld;

TEST_F(PlayerMove, RefusedAtTheEdgeOfTheGridWhateverTheExits) {
  struct Case {
    int x;
    int y;
    const char* direction;
    const char* refusal;
  };
  // Coordinates run from 0 to 49. North of x = 49 would be 50 and south of x = 0 would be -1, so
  // each row aims just outside the grid although the room has all four exits.
  const Case cases[] = {
      {49, 10, "north", "You cannot go North!\n"},
      {0, 10, "south", "You cannot go South!\n"},
      {10, 49, "east", "You cannot go East!\n"},
      {10, 0, "west", "You cannot go West!\n"},
  };
  for (const Case& c : cases) {
    open(c.x, c.y, "Edge", "nsew");
    player.x = c.x;
    player.y = c.y;
    ConsoleCapture capture;
    EXPECT_EQ(Player_MOVE(c.direction), 0) << c.direction;
    EXPECT_EQ(capture.out(), c.refusal);
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(player.x, c.x);
    EXPECT_EQ(player.y, c.y);
  }
}

TEST_F(PlayerMove, ExitsBelongToTheRoomBeingLeft) {
  open(24, 24, "Hall", "n");
  open(25, 24, "Attic", "");  // no way back south
  // East of (24, 24) is (24, 25). Its west exit leads back to the hall, but the hall itself has no
  // east exit, so the way is closed from this side.
  open(24, 25, "Yard", "w");  // its west exit does not open the hall's east
  ConsoleCapture capture;
  EXPECT_EQ(Player_MOVE("east"), 0);
  EXPECT_EQ(capture.out(), "You cannot go East!\n");
  EXPECT_EQ(Player_MOVE("north"), 1);
  EXPECT_EQ(player.x, 25);
  EXPECT_EQ(Player_MOVE("south"), 0);
  // The capture was not cleared, so the first refusal is still in the text. The successful move
  // between them printed nothing.
  EXPECT_EQ(capture.out(), "You cannot go East!\nYou cannot go South!\n");
  EXPECT_EQ(player.x, 25);
  EXPECT_EQ(player.y, 24);
}

TEST_F(PlayerMove, AWallIsRefusedEvenThroughAnExit) {
  // The exit exists, but (24, 23) was not opened and is still a wall. The refusal reads the same
  // as for a missing exit.
  open(24, 24, "Hall", "w");
  ConsoleCapture capture;
  EXPECT_EQ(Player_MOVE("West"), 0);
  EXPECT_EQ(capture.out(), "You cannot go West!\n");
  EXPECT_EQ(player.y, 24);
}

TEST_F(PlayerMove, ALivingEnemyInAnySlotBlocksEveryText) {
  for (int slot = 0; slot < MAX_ENEMIES; ++slot) {
    SetUp();
    Room& hall = open(24, 24, "Hall", "n");
    open(25, 24, "Attic");
    // Dead enemies fill the slots before the living one: for slot 2, slots 0 and 1 hold bones and
    // the rat lands in slot 2. This shows that the search does not stop at the first dead enemy.
    for (int i = 0; i < slot; ++i) addEnemy(hall, "Bones", 0, false);
    addEnemy(hall, "Rat", 10);
    ConsoleCapture capture;
    EXPECT_EQ(Player_MOVE("north"), 0) << "slot " << slot;
    // "up" is no direction, yet the answer is about the beast, so enemies are checked before the
    // word.
    EXPECT_EQ(Player_MOVE("up"), 0);
    EXPECT_EQ(capture.out(),
              "You cannot leave with the beast in the room!"
              "You cannot leave with the beast in the room!");
    EXPECT_EQ(player.x, 24);
    TearDown();
  }
}

TEST_F(PlayerMove, DeadEnemiesLetThePlayerGo) {
  Room& hall = open(24, 24, "Hall", "n");
  open(25, 24, "Attic");
  addEnemy(hall, "Rat", 0, false);
  addEnemy(hall, "Bat", 0, false);
  EXPECT_EQ(Player_MOVE("north"), 1);
  EXPECT_EQ(player.x, 25);
}

TEST_F(PlayerMove, OnlyWholeDirectionWordsAreDirections) {
  open(24, 24, "Hall", "nsew");
  // The single letter "n" is refused here, so a caller that accepts it as a command must pass
  // "north". Leading spaces and longer words are refused too.
  for (const char* text : {"n", "up", "", "northward", " north"}) {
    ConsoleCapture capture;
    EXPECT_EQ(Player_MOVE(text), 0) << text;
    EXPECT_EQ(capture.out(), "\nNot a valid direction") << text;
    EXPECT_EQ(player.x, 24);
  }
}

// The player at (24, 24) faces a locked room to the north.
class LockedDoor : public PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    open(24, 24, "Hall", "n");
    open(25, 24, "Vault", "", /*locked=*/true);
  }

  static bool vaultLocked() { return rmIsLocked(&rooms[25][24]) != 0; }
};

// This question is asked once; after an unusable answer the wording of kAgain is used instead.
constexpr const char* kLocked =
    "That door is locked in that direction!\n"
    "\nDo you want to unlock it? y or n >>";
constexpr const char* kAgain =
    "\nPlease answer y or n!\n"
    "Do you want to unlock the door? y or n >>";
constexpr const char* kKeyPrompt = "\nEnter key name: ";
constexpr const char* kUnlocked = "\nYou have unlocked the door!";

TEST_F(LockedDoor, DialogueAnswers) {
  struct Case {
    const char* typed;
    std::string out;
    bool opened;
    const char* left;  // what stays unread
  };
  const std::string key30(30, 'k');
  // An answer is one character, and white space counts as one. So "yes\n" takes the "y" and reads
  // "es" as the key name, while "no\n" leaves "o\n". The key name skips white space before it and
  // ends at the next, which is consumed: "y  BRASSKEY second\n" leaves "second\n".
  const Case cases[] = {
      {"n\n", kLocked, false, "\n"},
      {"N", kLocked, false, ""},
      // After a one-word command its line end is the first answer.
      {"\nn\n", std::string(kLocked) + kAgain, false, "\n"},
      {"Y\nbrasskey\nlook\n", std::string(kLocked) + kKeyPrompt + kUnlocked, true, "look\n"},
      {"x\nn\n", std::string(kLocked) + kAgain + kAgain, false, "\n"},
      {" \tn", std::string(kLocked) + kAgain + kAgain, false, ""},
      {"yes\n", std::string(kLocked) + kKeyPrompt + "es is not in your inventory!\n", false, ""},
      {"no\n", kLocked, false, "o\n"},
      {"y  BRASSKEY second\n", std::string(kLocked) + kKeyPrompt + kUnlocked, true, "second\n"},
      {"y\n\n  brasskey", std::string(kLocked) + kKeyPrompt + kUnlocked, true, ""},
      // End of input counts as "n"; after "y" it leaves the door shut.
      {"", kLocked, false, ""},
      {"x", std::string(kLocked) + kAgain, false, ""},
      {"y\n", std::string(kLocked) + kKeyPrompt, false, ""},
  };
  for (const Case& c : cases) {
    // A successful row spends the key and opens the vault, so both are set up again for the next
    // one.
    SetUp();
    give("BrassKey", 'k');
    ConsoleCapture capture(c.typed);
    // The result is 0 even when the door was opened, since unlocking is not a move.
    EXPECT_EQ(Player_MOVE("north"), 0) << c.typed;
    EXPECT_EQ(capture.out(), c.out) << c.typed;
    EXPECT_EQ(capture.err(), "") << c.typed;
    EXPECT_EQ(!vaultLocked(), c.opened) << c.typed;
    // The key is gone exactly when the door was opened; a refusal or the end of input leaves it in
    // the pack.
    EXPECT_EQ(held().empty(), c.opened) << c.typed;
    EXPECT_EQ(unread(), c.left) << c.typed;
    EXPECT_EQ(player.x, 24);
    EXPECT_EQ(player.y, 24);
    TearDown();
  }
}

TEST_F(LockedDoor, TheKeyOpensTheTargetNotTheRoomLeft) {
  rmLock(&rooms[24][24]);  // a locked room the player stands in, as after a warp
  give("BrassKey", 'k');
  ConsoleCapture capture("y brasskey\n");
  Player_MOVE("NORTH");
  EXPECT_FALSE(vaultLocked());
  // Player_UNLOCK acts on the room the player stands in, but this dialogue must act on the one
  // ahead. Mixing them up would spend the key on the hall and leave the vault shut.
  EXPECT_EQ(rmIsLocked(&rooms[24][24]), 1);
  EXPECT_EQ(Player_MOVE("north"), 1);  // the same move now enters
  EXPECT_EQ(player.x, 25);
}

TEST_F(LockedDoor, AKeyNameIsCutToThirtyCharactersAndConsumedWhole) {
  // Of 35 letters, 30 are kept and looked up and the other 5 are read and dropped. Left unread,
  // those 5 would be taken for the next command.
  const std::string typed = std::string(35, 'k');
  ConsoleCapture capture("y" + typed + "\nlook\n");
  Player_MOVE("north");
  EXPECT_EQ(capture.out(), std::string(kLocked) + kKeyPrompt + std::string(30, 'k') +
                               " is not in your inventory!\n");
  EXPECT_EQ(unread(), "look\n");
}

TEST_F(LockedDoor, ANonKeyIsRefusedByTheUnlockRules) {
  give("Apple", 'f');
  ConsoleCapture capture("y\napple\n");
  Player_MOVE("north");
  // These are the same two messages that Player_UNLOCK gives for an item that is no key. The apple
  // is kept and the vault stays locked.
  EXPECT_EQ(capture.out(), std::string(kLocked) + kKeyPrompt +
                               "apple is not a key!\n\nYou don't have a key in your inventory!");
  EXPECT_TRUE(vaultLocked());
  EXPECT_EQ(held(), std::vector<std::string>{"Apple"});
}

}  // namespace

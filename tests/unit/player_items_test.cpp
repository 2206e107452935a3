/*
 * Exercises the actions that move items between room and pack, use them up, throw switches and
 * list what is there. Tests fill the room and pack through the PlayWorld helpers, call one or more
 * actions, and compare the printed text with the names left in both lists. Names match without
 * regard to case, but the stored spelling and type stay with the item as it moves. The order of
 * names matters in these checks: what is put down goes last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_world.h"
#include "world/world.h"

namespace {

using Names = std::vector<std::string>;

class PlayerItems : public PlayWorld {
 protected:
  // The hall must be opened after the base SetUp, which resets all rooms. The player already
  // stands on this cell, so here() is also the room the actions work on.
  void SetUp() override {
    PlayWorld::SetUp();
    open(24, 24, "Hall", "n");
  }
  static Room& here() { return rooms[24][24]; }
};

constexpr const char* kTaken =
    "\nYou have taken the item from the room and put it in your inventory!";

TEST_F(PlayerItems, GetTakesTheFirstMatchAsStored) {
  place(here(), "Ruby", 'g');
  place(here(), "Lamp", 'g');
  // A second match in other capitals. The first one, "Ruby", is taken, and this one keeps its
  // place behind the lamp.
  place(here(), "RUBY", 'w');
  ConsoleCapture capture;
  Player_GET("rUBY");
  EXPECT_EQ(capture.out(), kTaken);
  EXPECT_EQ(held(), Names{"Ruby"});
  EXPECT_EQ(names(here().items), (Names{"Lamp", "RUBY"}));
  // The lookup goes by name, so the 'k' type given here does not hinder the match. The call
  // overwrites it with the stored type, which is then checked.
  Item ruby = MakeItem("ruby", 'k');
  ASSERT_EQ(GetListItemByKey(player.inventory, &ruby), 1);
  EXPECT_EQ(ruby.type, ITEM_G);
}

TEST_F(PlayerItems, GetOfAMissingItem) {
  place(here(), "Lamp", 'g');
  ConsoleCapture capture;
  Player_GET("lantern");
  // The message repeats the name as the player typed it.
  EXPECT_EQ(capture.out(), "I see no lantern here! Have you ever considered glasses?\n");
  EXPECT_TRUE(held().empty());
  EXPECT_EQ(names(here().items), Names{"Lamp"});
}

TEST_F(PlayerItems, GetWithAFullPackLeavesTheItemInTheRoom) {
  for (int i = 0; i < LIST_MAX_ITEMS; ++i) give("Pebble", 'g');
  place(here(), "Lamp", 'g');
  place(here(), "Rope", 'g');
  ConsoleCapture capture;
  Player_GET("lamp");
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(NumListItems(player.inventory), LIST_MAX_ITEMS);
  // The lamp started first and is now last: it was taken out of the room, did not fit in the pack
  // and was put back at the end. None of this prints a message.
  EXPECT_EQ(names(here().items), (Names{"Rope", "Lamp"}));
}

TEST_F(PlayerItems, DropPutsTheItemLastInTheRoom) {
  place(here(), "Lamp", 'g');
  give("Sword", 'w');
  give("Rope", 'g');
  ConsoleCapture capture;
  Player_DROP("SWORD");
  // The first drop emptied the pack of swords, so this one is refused and the room does not gain a
  // second.
  Player_DROP("sword");
  EXPECT_EQ(capture.out(),
            "\nYou just dropped that item in the room!"
            "sword is not in your inventory!\n");
  EXPECT_EQ(held(), Names{"Rope"});
  EXPECT_EQ(names(here().items), (Names{"Lamp", "Sword"}));
  Item sword = MakeItem("sword", 'k');
  ASSERT_EQ(GetListItemByKey(here().items, &sword), 1);
  EXPECT_EQ(sword.type, ITEM_WEAPON);
}

TEST_F(PlayerItems, EatingAndDrinking) {
  struct Case {
    void (*action)(const char*);
    const char* name;
    const char* out;
    bool usedUp;
  };
  // Food can only be eaten and drink only be drunk; a wrong kind stays in the pack. An item not
  // held gives a different message, whichever action is used.
  const Case cases[] = {
      {Player_EAT, "APPLE",
       "\nYou have regained full health from the food!\nThat's one less thing in your inventory!",
       true},
      {Player_DRINK, "water",
       "\nYou have regained full health from the drink!\nThat's one less thing in your inventory!",
       true},
      {Player_EAT, "water", "\nYou can't eat that!", false},
      {Player_DRINK, "apple", "\nYou can't drink that!", false},
      {Player_EAT, "Sword", "\nYou can't eat that!", false},
      {Player_EAT, "bread", "bread is not in your inventory!\n", false},
      {Player_DRINK, "Wine", "Wine is not in your inventory!\n", false},
  };
  for (const Case& c : cases) {
    SetUp();
    give("Apple", 'f');
    give("Water", 'd');
    give("Sword", 'w');
    // A low start value makes a refill visible and shows that a refusal leaves health alone.
    player.health = 7;
    ConsoleCapture capture;
    c.action(c.name);
    EXPECT_EQ(capture.out(), c.out) << c.name;
    // Three items were given, so a successful action leaves two.
    EXPECT_EQ(held().size(), c.usedUp ? 2u : 3u) << c.name;
    EXPECT_EQ(player.health, c.usedUp ? FULL_HEALTH : 7) << c.name;
    TearDown();
  }
}

TEST_F(PlayerItems, EatingAtFullHealthUsesTheFoodUp) {
  give("Apple", 'f');
  ConsoleCapture capture;
  Player_EAT("apple");
  // Full health is no reason to refuse, so the apple is spent without any gain.
  EXPECT_EQ(player.health, FULL_HEALTH);
  EXPECT_TRUE(held().empty());
}

TEST_F(PlayerItems, UseEatsFoodTriesKeysAndIgnoresTheRest) {
  give("Apple", 'f');
  give("Key", 'k');
  give("Water", 'd');
  give("Sword", 'w');
  player.health = 3;
  ConsoleCapture capture;
  // Using a drink or a weapon does nothing and says nothing; the water is still held at the end.
  Player_USE("water");
  Player_USE("SWORD");
  EXPECT_EQ(capture.out(), "");
  Player_USE("key");  // the room the player stands in is open
  Player_USE("apple");
  Player_USE("pear");
  EXPECT_EQ(capture.out(),
            "\nRoom is already unlocked!"
            "\nYou have regained full health from the food!"
            "\nThat's one less thing in your inventory!"
            "pear is not in your inventory!\n");
  // The key survives because the room was already open; it would be spent by opening a locked one.
  EXPECT_EQ(held(), (Names{"Key", "Water", "Sword"}));
  EXPECT_EQ(player.health, FULL_HEALTH);
}

TEST_F(PlayerItems, UnlockWorksOnTheRoomThePlayerStandsIn) {
  rmLock(&here());  // as after a warp into a locked room
  give("Apple", 'f');
  give("IronKey", 'k');
  give("BrassKey", 'k');
  ConsoleCapture capture;
  Player_UNLOCK("apple");
  Player_UNLOCK("ruby");
  // Neither a held item that is no key nor an item not held has opened the room.
  EXPECT_EQ(rmIsLocked(&here()), 1);
  Player_UNLOCK("BRASSKEY");
  // Both keys fit the same room, as no key is tied to a door. The brass key was spent on opening
  // it, so the iron key finds it open and is kept.
  Player_UNLOCK("ironkey");
  EXPECT_EQ(capture.out(),
            "apple is not a key!\n\nYou don't have a key in your inventory!"
            "ruby is not in your inventory!\n"
            "\nYou have unlocked the door!"
            "\nRoom is already unlocked!");
  EXPECT_EQ(rmIsLocked(&here()), 0);
  EXPECT_EQ(held(), (Names{"Apple", "IronKey"}));
}

TEST_F(PlayerItems, SwitchChecksTheSwitchFirstThenLivingEnemies) {
  addEnemy(here(), "Rat", 10);
  ConsoleCapture capture;
  // The living rat is present, yet the missing switch is what gets reported, so that check comes
  // first.
  EXPECT_EQ(Player_SWITCH(), 0);
  addSwitch(here(), SW_JOB_WARP, 3, 4);
  EXPECT_EQ(Player_SWITCH(), 0);
  EXPECT_EQ(capture.out(),
            "\nThere's no switch in the room!"
            "The switch is blocked by the enemy!\n");
  EXPECT_EQ(player.x, 24);
  // A blocked switch has no effect: the player was not warped and the state is unchanged.
  EXPECT_EQ(here().roomSwitch.state, SW_OFF);
}

TEST_F(PlayerItems, SwitchesOfBothKindsCanBeThrownAgainAndAgain) {
  addEnemy(here(), "Rat", 0, /*alive=*/false);  // the dead do not block
  open(30, 30, "Vault", "", /*locked=*/true);
  addSwitch(here(), SW_JOB_UNLOCK, 30, 30);
  ConsoleCapture capture;
  EXPECT_EQ(Player_SWITCH(), 1);
  // Throwing it again still returns 1, though the vault is already open. The switch stays SW_OFF
  // afterwards, so nothing stops a third throw.
  EXPECT_EQ(Player_SWITCH(), 1);
  EXPECT_EQ(capture.out(), "Vault has been unlocked!\nVault has already been unlocked!\n");
  EXPECT_EQ(rmIsLocked(&rooms[30][30]), 0);
  EXPECT_EQ(here().roomSwitch.state, SW_OFF);

  capture.clear();
  // Replaces the unlock switch in the same room. The warp goes to (3, 4), a cell this test has not
  // opened, so exits and walls do not limit it.
  addSwitch(here(), SW_JOB_WARP, 3, 4);
  EXPECT_EQ(Player_SWITCH(), 1);
  EXPECT_EQ(capture.out(), "\n<< SWOOSH!!! >> \n\n");
  EXPECT_EQ(player.x, 3);
  EXPECT_EQ(player.y, 4);
}

TEST_F(PlayerItems, LookShowsTitleDescriptionSwitchAndItems) {
  rmSetDescrip(&here(), "Dust everywhere.\n");
  ConsoleCapture capture;
  Player_LOOK();
  place(here(), "Lamp", 'g');
  place(here(), "Rope", 'g');
  Player_LOOK();
  addSwitch(here(), SW_JOB_WARP, 0, 0);
  // Without its item list the room reads as one with no items. The switch line comes before the
  // item text.
  DestroyList(&here().items);
  Player_LOOK();
  EXPECT_EQ(capture.out(),
            "Hall\nDust everywhere.\n\n"
            "\nYou take a look at the room and notice the following..."
            "There are no items in the room.\n"
            "Hall\nDust everywhere.\n\n"
            "\nYou take a look at the room and notice the following..."
            "In the room are 2 items: \n\nLamp and Rope.\n"
            "Hall\nDust everywhere.\n\n"
            "\nYou take a look at the room and notice the following..."
            "\nA switch\n"
            "There are no items in the room.\n");
}

TEST_F(PlayerItems, InventoryListings) {
  // The index is the number of items held. Two names are joined by "and" alone; from three on, a
  // comma also stands before the "and".
  const std::vector<std::string> expected = {
      "\nThere are no items in the you inventory.",
      "You have one item: \n\nRuby.\n",
      "You have 2 items: \n\nRuby and Lamp.\n",
      "You have 3 items: \n\nRuby, Lamp, and Sword.\n",
      "You have 4 items: \n\nRuby, Lamp, Sword, and Apple.\n",
  };
  const char* pack[] = {"Ruby", "Lamp", "Sword", "Apple"};
  for (std::size_t n = 0; n < expected.size(); ++n) {
    // The pack is not emptied between rounds: each one adds a single item to those already there.
    if (n > 0) give(pack[n - 1], 'g');
    ConsoleCapture capture;
    Player_INV();
    EXPECT_EQ(capture.out(), expected[n]) << n << " items";
  }
}

TEST_F(PlayerItems, InventoryWithoutAListIsReported) {
  // A released list is not the same as an empty one: it is reported on the error stream, and the
  // listing prints nothing.
  ReleaseList(&player.inventory);
  ConsoleCapture capture;
  Player_INV();
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "\nInvalid player pointer passed!");
}

}  // namespace

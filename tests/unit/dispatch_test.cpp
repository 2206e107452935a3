#include <gtest/gtest.h>

#include <string>

#include "parse/parse.h"
#include "play_world.h"
#include "world/world.h"

namespace {

class Dispatch : public PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    open(24, 24, "Crossroads", "nsew");
    open(25, 24, "North Room");
    open(23, 24, "South Room");
    open(24, 25, "East Room");
    open(24, 23, "West Room");
    CreateMap(&map_);
    RoomVisited(&map_, 24, 24);
  }

  int call(const std::string& verb, const char* object = "") {
    return Command_Call(verb, object, &map_);
  }

  VisitMap map_{};
};

TEST_F(Dispatch, EveryMovementVerbAsksForItsStepInAnyCase) {
  struct Case {
    const char* verb;
    const char* object;
    int x;
    int y;
  };
  const Case cases[] = {
      {"n", "", 25, 24},         {"N", "", 25, 24},         {"north", "", 25, 24},
      {"NORTH", "", 25, 24},     {"move", "north", 25, 24}, {"move", "NORTH", 25, 24},
      {"Move", "North", 25, 24}, {"s", "", 23, 24},         {"South", "", 23, 24},
      {"e", "", 24, 25},         {"EAST", "", 24, 25},      {"w", "", 24, 23},
      {"west", "", 24, 23},      {"move", "wEsT", 24, 23},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    player.x = 24;
    player.y = 24;
    EXPECT_EQ(call(c.verb, c.object), 1) << c.verb << " " << c.object;
    EXPECT_EQ(player.x, c.x) << c.verb << " " << c.object;
    EXPECT_EQ(player.y, c.y) << c.verb << " " << c.object;
    EXPECT_EQ(capture.out(), "") << c.verb << " " << c.object;
  }
}

TEST_F(Dispatch, MoveHandsItsObjectOnWhole) {
  ConsoleCapture capture;
  EXPECT_EQ(call("move", "up"), 1);
  EXPECT_EQ(call("move", "n"), 1);
  EXPECT_EQ(capture.out(), "\nNot a valid direction\nNot a valid direction");
  EXPECT_EQ(player.x, 24);
}

TEST_F(Dispatch, FixedRepliesChangeNothing) {
  struct Case {
    const char* verb;
    const char* reply;
  };
  const Case cases[] = {
      {"status", "You aren't dead yet...your status is LUCKY, ha, ha, ha...\n"},
      {"STATUS", "You aren't dead yet...your status is LUCKY, ha, ha, ha...\n"},
      {"jump", "You jumpped. Nothing happened. You feel silly now don't you?!\n"},
      {"sleep", "There's no bed here!\n"},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    EXPECT_EQ(call(c.verb), 1) << c.verb;
    EXPECT_EQ(capture.out(), c.reply) << c.verb;
    EXPECT_EQ(player.health, FULL_HEALTH);
  }
}

TEST_F(Dispatch, AnyOtherWordGetsTheFallbackAndZero) {
  // "quit" is the reader's business and never reaches a table entry.
  for (const char* word : {"fly", "quit", "looks", "", "inventory"}) {
    ConsoleCapture capture;
    EXPECT_EQ(call(word), 0) << word;
    EXPECT_EQ(capture.out(), "\nYou must start a sentence with an action Player!") << word;
  }
}

TEST_F(Dispatch, ObjectVerbsHandTheirObjectToTheirAction) {
  Room& here = rooms[24][24];
  place(here, "Apple", 'f');
  place(here, "Water", 'd');
  place(here, "Rope", 'g');
  ConsoleCapture capture;
  EXPECT_EQ(call("GET", "apple"), 1);
  EXPECT_EQ(call("get", "water"), 1);
  EXPECT_EQ(call("get", "rope"), 1);
  EXPECT_EQ(call("Eat", "APPLE"), 1);
  EXPECT_EQ(call("drink", "water"), 1);
  EXPECT_EQ(call("drop", "rope"), 1);
  EXPECT_EQ(call("use", "nothing"), 1);
  EXPECT_EQ(call("unlock", "nothing"), 1);
  EXPECT_EQ(call("throw", "nothing"), 1);
  EXPECT_EQ(capture.out(),
            "\nYou have taken the item from the room and put it in your inventory!"
            "\nYou have taken the item from the room and put it in your inventory!"
            "\nYou have taken the item from the room and put it in your inventory!"
            "\nYou have regained full health from the food!"
            "\nThat's one less thing in your inventory!"
            "\nYou have regained full health from the drink!"
            "\nThat's one less thing in your inventory!"
            "\nYou just dropped that item in the room!"
            "nothing is not in your inventory!\n"
            "nothing is not in your inventory!\n"
            "nothing is not in your inventory!\n");
  EXPECT_EQ(names(here.items), std::vector<std::string>{"Rope"});
}

TEST_F(Dispatch, VerbsWithoutObjectReachTheirAction) {
  ConsoleCapture capture;
  for (const char* verb : {"look", "L", "inv", "I", "health", "switch", "hit", "kick"}) {
    EXPECT_EQ(call(verb, "ignored"), 1) << verb;
  }
  EXPECT_EQ(capture.out(),
            "Crossroads\n\n"
            "\nYou take a look at the room and notice the following..."
            "There are no items in the room.\n"
            "Crossroads\n\n"
            "\nYou take a look at the room and notice the following..."
            "There are no items in the room.\n"
            "\nThere are no items in the you inventory."
            "\nThere are no items in the you inventory."
            "\nYou have 500 health left"
            "\nThere's no switch in the room!");
}

TEST_F(Dispatch, MapDrawsTheVisitMapWithThePlayer) {
  ConsoleCapture capture;
  EXPECT_EQ(call("MAP"), 1);
  const std::string& out = capture.out();
  ASSERT_EQ(out.size(), 52u * 53u);
  // Row x = 24 is the 26th inner line, the 27th line of the drawing.
  const std::string row = out.substr(26 * 53, 53);
  EXPECT_EQ(row, "*" + std::string(24, ' ') + "X" + std::string(25, ' ') + "*\n");
}

}  // namespace

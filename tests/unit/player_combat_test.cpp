/*
 * Runs the hit, kick, throw and health actions against a hall with one dead and one living enemy,
 * with both the typed answers and the random draws scripted. Each action is checked by its printed
 * text, the bat's health, the draws used and the input it left unread. A test scripts its draws
 * and input before acting and inspects them before TearDown, which discards the random source.
 * Throwing costs the player the item whatever the answer or the target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_world.h"
#include "world/world.h"

namespace {

constexpr const char* kHitPrompt = "Enter the number of the enemy you want to hit>>";
// Printed as soon as a number has been asked for, before the target is checked, so it also appears
// when the number names no enemy.
constexpr const char* kFist = "You attack, hitting the enemy with your fist!\n";
constexpr const char* kKickPrompt = "Enter the number of the enemy you want to kick>>";
constexpr const char* kKick = "You attack, giving the enemy a hard kick!\n";
constexpr const char* kQuestion = "Do you want to throw it at the enemy?  (y/n) :> ";
constexpr const char* kAim = "Enter the number of the enemy you want to throw it at>>";
constexpr const char* kThrown = "You throw the object at the enemy!\n";
constexpr const char* kGone = "The item has been thrown, now it is gone.\n";

// Slot 0 holds a dead rat, slot 1 a living bat with 500 health.
class Combat : public PlayWorld {
 protected:
  // The base SetUp must run first: it resets the world, which would wipe out a hall opened
  // earlier. The order of the two addEnemy calls fixes the slot numbers that the tests type.
  void SetUp() override {
    PlayWorld::SetUp();
    open(24, 24, "Hall");
    addEnemy(here(), "Rat", 0, /*alive=*/false);
    addEnemy(here(), "Bat", 500);
  }
  static Room& here() { return rooms[24][24]; }
  static int batHealth() { return here().enemies[1].health; }
};

// The dead rat alone does not count as a target. The empty script makes any random draw fail the
// test.
TEST_F(Combat, NoLivingEnemyMeansNoQuestionAndNoRead) {
  here().enemies[1].state = EN_DEAD;
  scriptDraws({});
  ConsoleCapture capture("1\n");
  EXPECT_EQ(Player_HIT(), 0);
  EXPECT_EQ(Player_KICK(), 0);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(unread(), "1\n");
}

// Damage is 50 plus the draw: a draw of 7 deals 57 and takes the bat from 500 to 443. A missing or
// dead target uses no draw.
TEST_F(Combat, TheEnemyNumberRule) {
  struct Case {
    const char* typed;
    std::vector<int> draws;
    std::string out;
    std::string err;
    int batHealth;
    const char* left;
  };
  const std::string asked = std::string(kHitPrompt) + "\n" + kFist;
  // White space before the number is skipped and the one character after it is consumed, so "1
  // 2\n" leaves "2\n". With "abc\n" no number is found and that one character is the "a".
  const Case cases[] = {
      // "hit 1" on one line: the number is on the rest of the command line.
      {" 1\nlook\n", {7}, asked + "The Bat suffers 57 damage!\n", "", 443, "look\n"},
      {"\n\n\t1\n", {0}, asked + "The Bat suffers 50 damage!\n", "", 450, ""},
      {"1 2\n", {0}, asked + "The Bat suffers 50 damage!\n", "", 450, "2\n"},
      {"7\n", {}, asked, "There is no enemy at index 7!\n", 500, ""},
      {"-1\n", {}, asked, "There is no enemy at index -1!\n", 500, ""},
      {"0\n", {}, asked + "The Rat is already dead!\n", "", 500, ""},
      // A word: the number stays -1 and only its first letter goes.
      {"abc\n", {}, asked, "There is no enemy at index -1!\n", 500, "bc\n"},
      {"", {}, asked, "There is no enemy at index -1!\n", 500, ""},
  };
  for (const Case& c : cases) {
    // A hit changes the bat, so each row starts from a new world. The test framework also calls
    // SetUp and TearDown around the whole test, so both must stand being repeated.
    SetUp();
    scriptDraws(c.draws);
    ConsoleCapture capture(c.typed);
    EXPECT_EQ(Player_HIT(), 0);
    EXPECT_EQ(capture.out(), c.out) << c.typed;
    EXPECT_EQ(capture.err(), c.err) << c.typed;
    // The draws must match exactly: a surplus in the script fails here, and a draw beyond it fails
    // in the scripted source. It must come before TearDown, which releases that source.
    EXPECT_EQ(drawn(), c.draws.size()) << c.typed;
    EXPECT_EQ(batHealth(), c.batHealth) << c.typed;
    EXPECT_EQ(unread(), c.left) << c.typed;
    TearDown();
  }
}

TEST_F(Combat, AKickDealsWhatAFistDealsAndCanKill) {
  here().enemies[1].health = 60;
  // 50 + 10 = 60 damage, exactly the health left, so reaching zero is enough to die.
  scriptDraws({10});
  ConsoleCapture capture("1\n");
  EXPECT_EQ(Player_KICK(), 0);
  EXPECT_EQ(capture.out(), std::string(kKickPrompt) + "\n" + kKick +
                               "The Bat suffers 60 damage!\nYou have defeated the Bat!\n\n");
  EXPECT_EQ(here().enemies[1].state, EN_DEAD);
}

TEST_F(Combat, ThrowOfAnItemNotHeld) {
  ConsoleCapture capture("y\n1\n");
  // The pack is checked before anything is asked, so both answers stay unread although a living
  // bat is there.
  Player_THROW("knife");
  EXPECT_EQ(capture.out(), "knife is not in your inventory!\n");
  EXPECT_EQ(unread(), "y\n1\n");
}

TEST_F(Combat, ThrowWithoutALivingEnemyAsksNothing) {
  here().enemies[1].state = EN_DEAD;
  give("Knife", 'w');
  ConsoleCapture capture("y\n");
  Player_THROW("KNIFE");
  // With nobody to aim at, the question is skipped but the knife is still lost. It does not land
  // in the room either.
  EXPECT_EQ(capture.out(), kGone);
  EXPECT_TRUE(held().empty());
  EXPECT_TRUE(names(here().items).empty());
  EXPECT_EQ(unread(), "y\n");
}

TEST_F(Combat, ThrowAnswers) {
  struct Case {
    const char* typed;
    bool thrown;
    const char* left;
  };
  // "y" and "yes" in any case mean yes; other words, such as "ye" and "yess", and the end of input
  // mean no. The answer is read as one word, so "n 1\n" leaves " 1\n".
  const Case cases[] = {
      {"y 1\n", true, ""},       {"Yes\n1\n", true, ""},   {"YES\n\n 1\nx", true, "x"},
      {"\n\nyes 1\n", true, ""}, {"n 1\n", false, " 1\n"}, {"no\n", false, "\n"},
      {"ye\n", false, "\n"},     {"yess\n", false, "\n"},  {"", false, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    give("Knife", 'w');
    scriptDraws(c.thrown ? std::vector<int>{5} : std::vector<int>{});
    ConsoleCapture capture(c.typed);
    Player_THROW("knife");
    // A thrown weapon deals 250 plus the draw: 250 + 5 = 255, which leaves the bat 500 - 255 =
    // 245.
    const std::string attack = std::string(kAim) + "\n" + kThrown + "The Bat suffers 255 damage!\n";
    EXPECT_EQ(capture.out(), std::string(kQuestion) + (c.thrown ? attack : "") + kGone) << c.typed;
    EXPECT_EQ(batHealth(), c.thrown ? 245 : 500) << c.typed;
    EXPECT_TRUE(held().empty()) << c.typed;
    EXPECT_EQ(unread(), c.left) << c.typed;
    TearDown();
  }
}

TEST_F(Combat, ThrowingFoodDoesNoHarm) {
  give("Apple", 'f');
  // Food deals no damage and takes no draw, yet the bat is a valid target and the apple is used
  // up.
  scriptDraws({});
  ConsoleCapture capture("y\n1\n");
  Player_THROW("apple");
  EXPECT_EQ(capture.out(), std::string(kQuestion) + kAim + "\n" + kThrown +
                               "That was a silly thing to throw at an enemy!\n" + kGone);
  EXPECT_EQ(batHealth(), 500);
  EXPECT_TRUE(held().empty());
}

TEST_F(Combat, AWeaponThrownAtNoEnemyIsStillGone) {
  give("Knife", 'w');
  // Two knives of the same name show that one throw removes a single item, not all matches.
  give("Knife", 'w');
  ConsoleCapture capture("y\nabc\n");
  Player_THROW("knife");
  EXPECT_EQ(capture.out(), std::string(kQuestion) + kAim + "\n" + kThrown + kGone);
  EXPECT_EQ(capture.err(), "There is no enemy at index -1!\n");
  EXPECT_EQ(held(), std::vector<std::string>{"Knife"});
  EXPECT_EQ(unread(), "bc\n");
}

TEST_F(Combat, HealthIsShownSigned) {
  ConsoleCapture capture;
  Player_HEALTH();
  player.health = -12;
  Player_HEALTH();
  // Each message starts with a line break and ends without one, so consecutive messages still come
  // out on separate lines.
  EXPECT_EQ(capture.out(), "\nYou have 500 health left\nYou have -12 health left");
}

}  // namespace

#include "world/enemy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "support.h"
#include "sys/console.h"
#include "world/world.h"

namespace {

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshPlayer(); }

  // One attack on the player with scripted draws; what it printed.
  std::string attack(std::vector<int> draws, std::size_t expectedDraws) {
    ScriptedRng rng(std::move(draws));
    ConsoleCapture capture;
    EXPECT_EQ(enAttackPlayer(&enemy), 1);
    EXPECT_EQ(rng.drawn(), expectedDraws);
    EXPECT_EQ(capture.err(), "");
    return capture.out();
  }

  Enemy enemy = MakeEnemy("Rat", 100, 1, 0.0);
};

void ExpectFresh(const Enemy& enemy) {
  for (const char byte : enemy.name) EXPECT_EQ(byte, '\0');
  EXPECT_EQ(enemy.state, EN_ALIVE);
  EXPECT_EQ(enemy.code, 404);
  EXPECT_EQ(enemy.health, 1);
  EXPECT_EQ(enemy.strength, 1);
  EXPECT_EQ(enemy.hitPer, 0.0);
}

TEST(EnemyRecord, ANewEnemyIsAliveWithHealthOneStrengthOneAndNoHitFactor) {
  Enemy enemy;
  std::memset(&enemy, 0x5a, sizeof enemy);
  ASSERT_EQ(enCreateEnemy(&enemy), 1);
  ExpectFresh(enemy);
}

TEST(EnemyRecord, DestroyingPutsBackTheNewValuesSoTheEnemyLivesAgain) {
  Enemy enemy = MakeEnemy("Skeleton", 40, 5, 0.8);
  enSetState(&enemy, EN_DEAD);
  enemy.code = 1;
  ASSERT_EQ(enDestroyEnemy(&enemy), 1);
  ExpectFresh(enemy);
}

TEST(EnemyRecord, SettersStoreTheirValuesUnchecked) {
  Enemy enemy{};
  enCreateEnemy(&enemy);
  enSetHealth(&enemy, -40);
  enSetStrength(&enemy, 0);
  enSetHitPer(&enemy, 2.5);
  EXPECT_EQ(enemy.health, -40);
  EXPECT_EQ(enemy.strength, 0);
  EXPECT_EQ(enemy.hitPer, 2.5);
}

TEST(EnemyRecord, NamesAreCutToThirtyAndCopiedOutWhole) {
  Enemy enemy{};
  enCreateEnemy(&enemy);
  enSetName(&enemy, std::string(45, 'g').c_str());
  char name[NAME_LEN];
  std::memset(name, 'x', sizeof name);
  enGetName(&enemy, name);
  EXPECT_EQ(std::string(name), std::string(30, 'g'));
  enSetName(&enemy, "Rat");
  enGetName(&enemy, name);
  for (int i = 3; i < NAME_LEN; ++i) EXPECT_EQ(name[i], '\0');
}

TEST(EnemyRecord, OnlyStates400To402AreAccepted) {
  Enemy enemy{};
  enCreateEnemy(&enemy);
  for (const int state : {400, 402, 401}) {
    ConsoleCapture capture;
    enSetState(&enemy, state);
    EXPECT_EQ(enGetState(&enemy), state);
    EXPECT_EQ(capture.err(), "");
  }
  for (const int state : {399, 403, -1}) {
    ConsoleCapture capture;
    enSetState(&enemy, state);
    EXPECT_EQ(enGetState(&enemy), EN_ALIVE);
    EXPECT_EQ(capture.err(), "Invalid state passed to enSetState!\n");
  }
}

TEST(EnemyRecord, MissingReferencesAreReportedOnStandardError) {
  Enemy enemy{};
  char name[NAME_LEN];
  const struct {
    std::function<void()> call;
    std::string message;
  } table[] = {
      {[] { EXPECT_EQ(enCreateEnemy(nullptr), 0); },
       "Invalid enemy pointer passed to enCreateEnemy!\n"},
      {[] { EXPECT_EQ(enDestroyEnemy(nullptr), 0); },
       "Invalid enemy pointer passed to enDestroyEnemy!\n"},
      {[] { enSetName(nullptr, "x"); }, "Invalid enemy pointer passed to enSetName!\n"},
      {[&] { enSetName(&enemy, nullptr); }, "Invalid name passed to enSetName!\n"},
      {[&] { enGetName(nullptr, name); }, "Invalid enemy pointer passed to enGetName!\n"},
      {[&] { enGetName(&enemy, nullptr); }, "Invalid name passed to enGetName!\n"},
      {[] { enSetStrength(nullptr, 1); }, "Invalid enemy pointer passed to enSetStrength!\n"},
      {[] { enSetHealth(nullptr, 1); }, "Invalid enemy pointer passed to enSetHealth!\n"},
      {[] { enSetState(nullptr, EN_ALIVE); }, "Invalid enemy pointer passed to enSetState!\n"},
      {[] { EXPECT_EQ(enGetState(nullptr), -1); }, "Invalid enemy pointer passed to enGetState!\n"},
      {[] { enSetHitPer(nullptr, 1.0); }, "Invalid enemy pointer passed to enSetHitPer!\n"},
      {[] { EXPECT_EQ(enDoDamage(nullptr, 50), 0); },
       "Invalid enemy pointer passed to enDoDamage!\n"},
  };
  ScriptedRng rng({});
  for (const auto& row : table) {
    ConsoleCapture capture;
    row.call();
    EXPECT_EQ(capture.err(), row.message);
    EXPECT_EQ(capture.out(), "");
  }
  ConsoleCapture capture;
  EXPECT_EQ(enAttackPlayer(nullptr), 0);
  EXPECT_NE(capture.err(), "");
  EXPECT_EQ(capture.out(), "");
}

TEST_F(EnemyTest, WithoutAHitFactorTheEnemyAlwaysMissesDrawingOnce) {
  EXPECT_EQ(attack({99}, 1), "Rat attacks, but misses you!\nYou have 500 health remaining.\n\n");
  EXPECT_EQ(player.health, 500);
}

TEST_F(EnemyTest, AnAttackHitsOnlyAboveTheThreshold) {
  enSetHitPer(&enemy, 1.0);
  EXPECT_EQ(attack({30}, 1), "Rat attacks, but misses you!\nYou have 500 health remaining.\n\n");
  EXPECT_EQ(attack({31, 0}, 2),
            "Rat attacks, and does 1 damage to you!\nYou have 499 health remaining.\n\n");
  // The roll is the drawn value modulo 100.
  EXPECT_EQ(attack({130}, 1), "Rat attacks, but misses you!\nYou have 499 health remaining.\n\n");
  // Roll times factor must be greater than 30: 60 * 0.5 is not, 61 * 0.5 is.
  enSetHitPer(&enemy, 0.5);
  EXPECT_EQ(attack({60}, 1), "Rat attacks, but misses you!\nYou have 499 health remaining.\n\n");
  EXPECT_EQ(attack({61, 0}, 2),
            "Rat attacks, and does 1 damage to you!\nYou have 498 health remaining.\n\n");
}

TEST_F(EnemyTest, ADamageRollAddsZeroToFourToTheStrength) {
  enSetHitPer(&enemy, 1.0);
  enSetStrength(&enemy, 10);
  const struct {
    int draw;
    int damage;
  } table[] = {{0, 10}, {4, 14}, {5, 10}, {9, 14}, {12, 12}};
  for (const auto& row : table) {
    player.health = 500;
    const std::string said = attack({99, row.draw}, 2);
    EXPECT_EQ(said, "Rat attacks, and does " + std::to_string(row.damage) +
                        " damage to you!\nYou have " + std::to_string(500 - row.damage) +
                        " health remaining.\n\n");
  }
}

TEST_F(EnemyTest, AHitMayTakeTheHealthBelowZero) {
  enSetHitPer(&enemy, 1.0);
  enSetStrength(&enemy, 503);
  player.health = 3;
  EXPECT_EQ(attack({99, 4}, 2),
            "Rat attacks, and does 507 damage to you!\nYou have -504 health remaining.\n\n");
}

TEST_F(EnemyTest, AThirtyCharacterNameIsPrintedWhole) {
  const std::string name(30, 'Z');
  enSetName(&enemy, name.c_str());
  EXPECT_EQ(attack({0}, 1), name + " attacks, but misses you!\nYou have 500 health remaining.\n\n");
  ScriptedRng rng({0});
  ConsoleCapture capture;
  enDoDamage(&enemy, 200);
  EXPECT_EQ(capture.out(),
            "The " + name + " suffers 200 damage!\nYou have defeated the " + name + "!\n\n");
}

TEST_F(EnemyTest, DamageThatEndsTheHealthDefeatsTheEnemy) {
  enSetHealth(&enemy, 1);
  ScriptedRng rng({42});
  ConsoleCapture capture;
  EXPECT_EQ(enDoDamage(&enemy, 50), 1);
  EXPECT_EQ(capture.out(), "The Rat suffers 92 damage!\nYou have defeated the Rat!\n\n");
  EXPECT_EQ(enGetState(&enemy), EN_DEAD);
  EXPECT_EQ(enemy.health, -91);
}

TEST_F(EnemyTest, DamageShortOfTheHealthOnlyHurts) {
  enSetHealth(&enemy, 500);
  ScriptedRng rng({0});
  ConsoleCapture capture;
  EXPECT_EQ(enDoDamage(&enemy, 50), 1);
  EXPECT_EQ(capture.out(), "The Rat suffers 50 damage!\n");
  EXPECT_EQ(enemy.health, 450);
  EXPECT_EQ(enGetState(&enemy), EN_ALIVE);
}

TEST_F(EnemyTest, TheBonusIsTheDrawModuloOneHundredAndBaseZeroIsAccepted) {
  enSetHealth(&enemy, 1000);
  ScriptedRng rng({199});
  ConsoleCapture capture;
  EXPECT_EQ(enDoDamage(&enemy, 0), 1);
  EXPECT_EQ(capture.out(), "The Rat suffers 99 damage!\n");
}

TEST_F(EnemyTest, ANegativeBaseIsRefusedWithoutADraw) {
  ScriptedRng rng({});
  ConsoleCapture capture;
  EXPECT_EQ(enDoDamage(&enemy, -1), 0);
  EXPECT_EQ(capture.err(), "enDoDamage: damage must be a positive number!\n");
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(rng.drawn(), 0U);
  EXPECT_EQ(enemy.health, 100);
}

TEST_F(EnemyTest, TheBonusIsDrawnWhateverTheStateButOnlyTheLivingAreHurt) {
  enSetState(&enemy, 402);
  ScriptedRng rng({5, 6});
  ConsoleCapture capture;
  EXPECT_EQ(enDoDamage(&enemy, 50), 1);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(enemy.health, 100);
  // A dead enemy whose health is spent is declared defeated again.
  enSetState(&enemy, EN_DEAD);
  enSetHealth(&enemy, 0);
  EXPECT_EQ(enDoDamage(&enemy, 50), 1);
  EXPECT_EQ(capture.out(), "You have defeated the Rat!\n\n");
  EXPECT_EQ(rng.drawn(), 2U);
}

}  // namespace

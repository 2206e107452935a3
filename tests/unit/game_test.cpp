// The turn loop's end paths, the ending and the player's life cycle, played
// on rooms and a player set up by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/dusk_end.h"
#include "game/dusk_main.h"
#include "support.h"
#include "sys/console.h"
#include "world/rules.h"
#include "world/world.h"

namespace {

const std::string kBanner =
    "\n\n\n\n\n\n\n\n Welcome to Escape from Duskmire - The exciting text based adventure game!!\n";
const std::string kPrompt = "\n\n||Enter command >> ";
const std::string kQuit = "\nThanks for quitting loser!\n\n";
const std::string kFallback = "\nYou must start a sentence with an action Player!";

const std::string kFirstScreen =
    "\n\"Ha, ha!\" you shout as you snatch the tape from the VCR. \"I can finally get out of this "
    "place!\"\n\n"
    "A bony finger taps you on the shoulder. You whip around and come face to top of hood with "
    "Bob. His reaches his hand out to you expectantly.\n"
    "\n"
    "\"Come on, boy!\" he snarls. \"Hand it over!\" You hand over the tape, but the \ninstant it "
    "touches Bob's hand, he and the tape vanish into thin air!\n"
    "\n"
    "\"HEY!\" you shout. \"COME BACK HERE! WE HAD A DEAL! LET ME OUT! I THOUGHT THE NAME OF THIS "
    "GAME WAS 'Escape from Duskmire!'\"\n"
    "\n"
    "\"HA HA HA HA! Foolish mortal! Maybe one day you'll learn that you can't believe everything "
    "you read! Maybe if this were a commercial game, it would have had a \nprofessional writer to "
    "do the ending. Oh, well. It's no skin off my teeth!\"\n"
    "\n";
const std::string kSecondScreen =
    "\nAfter feeling sorry for yourself for a few minutes, you decide to have a closer look "
    "around the room. After snooping around for about an hour, you notice that \none of the "
    "shelves seems a bit loose. It swings easily on some hidden hinges you hadn't noticed  "
    "before. The shelves now moved, you can now see a long staircase leading down. Your "
    "footsteps echo hollowly as you descend. To your surprise, \nyou find a VERY nice sleek, "
    "black Porsche. \"This must be Bob's\" you think to \nyourself. You try the driver side door. "
    "Unlocked! What luck! The keys are in the ignition! You turn the key and hear the "
    "satisfying purr of the engine. You \ndecide that this will be ample compensation for "
    "weaseling out of your deal. You flip the headlights on and now notice a sign that was "
    "once shrouded by the \ndarkness. The sign says, \"Exit\" and has a large arrow pointing "
    "deeper into the \ncavern. You figure that, even if it's not actually the exit, it has to be "
    "better than this place. You speed off towards the opening. After a few minutes of "
    "\ndriving, you catch a small whiff of what seems to be fresh air. And then you \ncatch "
    "sight of the light! Yes! This is indeed the exit! Putting the pedal to the metal, you race "
    "back into the mortal world. Just as the back wheels pass the \nthreshold, you could swear "
    "that you hear a ghastly scream (and other words that would be best not repeated here), "
    "the sound of a dull scythe hitting the ground, and then silence... YOU HAVE ESCAPED FROM "
    "DUSKMIRE!!!\n\n";
const std::string kEnding =
    kFirstScreen + "Press enter to continue..." + kSecondScreen + "Press enter to exit...";

std::string Shown(const std::string& title) { return "\nYou are in " + title + "\n\n"; }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Set up like start-up leaves it: an open start room, a far corner, and a
// player whom dusk_main creates afresh.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshWorld();
    for (auto [x, y] : {std::pair{24, 24}, {0, 0}}) {
      Room* room = &rooms[x][y];
      rmSetWall(room, 0);
      rmUnlock(room);
    }
    rmSetTitle(&rooms[24][24], "Crossroads");
    rmSetDescrip(&rooms[24][24], "A muddy crossroads.\n");
    rmSetTitle(&rooms[0][0], "Far Corner");
    rmSetDescrip(&rooms[0][0], "Dust and cobwebs.\n");
    FreshPlayer();
  }

  void addItem(int x, int y, const char* name) {
    const Item item = MakeItem(name, 'g');
    ASSERT_EQ(rmAddItem(&rooms[x][y], &item), 1);
  }
  void addEnemy(const char* name, int strength, double hitPer) {
    const Enemy enemy = MakeEnemy(name, 100, strength, hitPer);
    ASSERT_EQ(rmAddEnemy(&rooms[24][24], &enemy), 1);
  }

  // Plays one game on `input`; gives standard output. The exit status is in
  // `status` and what is left of the input in `unread`.
  std::string play(const std::string& input) {
    ConsoleCapture capture(input);
    EXPECT_EQ(dusk_main(), 0);
    for (int c = console::in().get(); c != END_OF_INPUT; c = console::in().get()) {
      unread += static_cast<char>(c);
    }
    status = dusk_end();
    EXPECT_EQ(capture.err(), "");
    return capture.out();
  }

  int status = -1;
  std::string unread;
};

TEST_F(GameTest, QuitEndsTheGameWithStatusZeroForAnEmptyPack) {
  EXPECT_EQ(play("quit\nlook\n"),
            kBanner + Shown("Crossroads") + "A muddy crossroads.\n" + kPrompt + kQuit);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(unread, "\nlook\n");
  EXPECT_EQ(rooms[24][24].isVisited, 1);
}

TEST_F(GameTest, TheEndOfInputAtThePromptEndsTheGameLikeQuit) {
  for (const char* input : {"", "\n  \n"}) {
    EXPECT_EQ(play(input),
              kBanner + Shown("Crossroads") + "A muddy crossroads.\n" + kPrompt + kQuit);
    EXPECT_EQ(status, 0);
    rooms[24][24].isVisited = 0;
  }
}

TEST_F(GameTest, EveryWordIsATurnAndTheDescriptionShowsOnlyOnTheFirst) {
  addEnemy("Rat", 1, 0.0);
  ScriptedRng rng({0, 0, 0});
  const std::string attack =
      "Enemy number 0:Rat attacks, but misses you!\nYou have 500 health remaining.\n\n";
  EXPECT_EQ(play("fly away\nquit\n"),
            kBanner + Shown("Crossroads") + "A muddy crossroads.\n" + attack + kPrompt +
                "\nDunno how to fly" + kFallback + Shown("Crossroads") + attack + kPrompt +
                "\nDunno how to away" + kFallback + Shown("Crossroads") + attack + kPrompt + kQuit);
  EXPECT_EQ(rng.drawn(), 3U);
}

TEST_F(GameTest, ADescriptionHoldingPercentSignsIsPrintedLiterally) {
  rmSetDescrip(&rooms[24][24], "100% sure: %s %d %n %%\n");
  EXPECT_EQ(play("quit\n"),
            kBanner + Shown("Crossroads") + "100% sure: %s %d %n %%\n" + kPrompt + kQuit);
}

TEST_F(GameTest, DeathEndsTheGameWithoutAPromptAfterEveryEnemyHasAttacked) {
  addEnemy("Ogre", 497, 1.0);
  addEnemy("Rat", 1, 1.0);
  ScriptedRng rng({99, 4, 31, 0});
  EXPECT_EQ(play("quit\n"), kBanner + Shown("Crossroads") + "A muddy crossroads.\n" +
                                "Enemy number 0:Ogre attacks, and does 501 damage to you!\n"
                                "You have -1 health remaining.\n\n"
                                "Enemy number 1:Rat attacks, and does 1 damage to you!\n"
                                "You have -2 health remaining.\n\n"
                                "\nPlayer dead: GAME OVER!");
  EXPECT_EQ(unread, "quit\n");  // no command was read
  EXPECT_EQ(status, 0);
}

TEST_F(GameTest, HealthOfExactlyZeroIsDeath) {
  addEnemy("Ogre", 500, 1.0);
  ScriptedRng rng({99, 0});
  const std::string out = play("quit\n");
  EXPECT_NE(out.find("You have 0 health remaining.\n\n\nPlayer dead: GAME OVER!"),
            std::string::npos);
  EXPECT_EQ(Count(out, kPrompt), 0U);
}

TEST_F(GameTest, AVerbTakingAnObjectAtTheEndOfInputIsCarriedOutThenTheGameEnds) {
  const std::string out = play("get");
  EXPECT_EQ(out.substr(0, kBanner.size()), kBanner);
  EXPECT_EQ(Count(out, kPrompt), 2U);
  ASSERT_GE(out.size(), kPrompt.size() + kQuit.size());
  EXPECT_EQ(out.substr(out.size() - kPrompt.size() - kQuit.size()), kPrompt + kQuit);
  EXPECT_EQ(status, 0);
}

TEST_F(GameTest, TheThreeGemsInTheStartRoomSendThePlayerToTheCorner) {
  addItem(24, 24, "ruby");
  addItem(24, 24, "SAPPHIRE");
  addItem(24, 24, "Diamond");
  EXPECT_EQ(play("fly\nquit\n"), kBanner + Shown("Crossroads") + "A muddy crossroads.\n" + kPrompt +
                                     "\nDunno how to fly" + kFallback + Shown("Far Corner") +
                                     "Dust and cobwebs.\n" + kPrompt + kQuit);
  EXPECT_EQ(rooms[0][0].isVisited, 1);
}

TEST_F(GameTest, TheGemsStayWhereTheyLie) {
  addItem(24, 24, "Ruby");
  addItem(24, 24, "Sapphire");
  addItem(24, 24, "Diamond");
  ConsoleCapture capture("fly\n");
  // Stop the game at the second prompt by running out of input; then look.
  dusk_main();
  EXPECT_EQ(player.x, 0);
  EXPECT_EQ(player.y, 0);
  EXPECT_EQ(rmItemIsInRoom(&rooms[24][24], "Ruby"), 1);
  EXPECT_EQ(rmItemIsInRoom(&rooms[24][24], "Sapphire"), 1);
  EXPECT_EQ(rmItemIsInRoom(&rooms[24][24], "Diamond"), 1);
  EXPECT_EQ(NumListItems(rooms[0][0].items), 0);
}

TEST_F(GameTest, TheGemRuleAlsoFollowsQuitAndTheEndOfInput) {
  addItem(24, 24, "Ruby");
  addItem(24, 24, "Sapphire");
  addItem(24, 24, "Diamond");
  for (const char* input : {"quit\n", ""}) {
    FreshPlayer();
    rooms[24][24].isVisited = 0;
    ConsoleCapture capture(input);
    dusk_main();
    EXPECT_EQ(player.x, 0) << input;
    EXPECT_EQ(player.y, 0) << input;
  }
}

TEST_F(GameTest, TwoGemsOrGemsElsewhereDoNothing) {
  addItem(24, 24, "Ruby");
  addItem(24, 24, "Sapphire");
  addItem(24, 24, "Emerald");
  addItem(0, 0, "Diamond");
  const std::string out = play("fly\nquit\n");
  EXPECT_EQ(Count(out, Shown("Crossroads")), 2U);
  EXPECT_EQ(Count(out, "Far Corner"), 0U);
  EXPECT_EQ(status, 0);
}

// Played turn by turn, the game says how it ended once it is over, and
// nothing while it goes on.
TEST_F(GameTest, TurnByTurnTheGameSaysHowItEnded) {
  ConsoleCapture capture("look\nquit\nlook\n\n\n");
  {
    DuskGame game;
    game.beginTurn();
    game.playCommand();
    EXPECT_EQ(game.ending(), std::nullopt);
    EXPECT_FALSE(game.over());
    game.beginTurn();
    game.playCommand();
    EXPECT_EQ(game.ending(), DuskEnding::Quit);
    EXPECT_TRUE(game.over());
  }
  {
    DuskGame game;
    const Item tape = MakeItem(TAPE_NAME, 't');
    AddListItem(player.inventory, &tape);
    game.beginTurn();
    game.playCommand();  // "look", then the tape rule and the ending's two waits
    EXPECT_EQ(game.ending(), DuskEnding::Won);
  }
  {
    addEnemy("Ogre", 500, 1.0);
    ScriptedRng rng({99, 0});
    DuskGame game;
    game.beginTurn();
    EXPECT_EQ(game.ending(), DuskEnding::Dead);
  }
  EXPECT_EQ(capture.err(), "");
}

// The tape reaches the pack during the enemy's roll of the turn, so the tape
// rule finds it after that turn's command.
class TapeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    addEnemy("Rat", 1, 0.0);
    rng.onDraw = [] {
      const Item tape = MakeItem("securityTAPE", 't');
      AddListItem(player.inventory, &tape);
    };
  }

  ScriptedRng rng{{0}};
};

TEST_F(TapeTest, HoldingTheTapeAfterACommandPlaysTheEndingWithTwoOneCharacterWaits) {
  const std::string out = play("fly\nAB");
  EXPECT_EQ(out, kBanner + Shown("Crossroads") + "A muddy crossroads.\n" +
                     "Enemy number 0:Rat attacks, but misses you!\n"
                     "You have 500 health remaining.\n\n" +
                     kPrompt + "\nDunno how to fly" + kFallback + kEnding);
  // The first wait took the line end after "fly", the second the "A".
  EXPECT_EQ(unread, "B");
  EXPECT_EQ(status, 1);
}

TEST_F(TapeTest, AtTheEndOfInputTheEndingIsPrintedWhole) {
  const std::string out = play("fly");
  EXPECT_EQ(out.substr(out.size() - kEnding.size()), kEnding);
  EXPECT_EQ(status, 1);
}

TEST_F(TapeTest, QuittingWithTheTapeStillPlaysTheEnding) {
  const std::string out = play("quit\n");
  EXPECT_EQ(out.substr(out.size() - kQuit.size() - kEnding.size()), kQuit + kEnding);
  EXPECT_EQ(unread, "");
  EXPECT_EQ(status, 1);
}

TEST(Ending, TwoScreensEachFollowedByAWaitForOneCharacter) {
  ConsoleCapture capture("\nxy");
  DoEnding();
  EXPECT_EQ(capture.out(), kEnding);
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(console::in().get(), 'y');
}

TEST(TearDown, TheExitStatusFollowsThePack) {
  FreshWorld();
  FreshPlayer();
  ConsoleCapture capture;
  EXPECT_EQ(dusk_end(), 0);
  const Item lamp = MakeItem("Lamp", 'w');
  AddListItem(player.inventory, &lamp);
  player.x = 3;
  EXPECT_EQ(dusk_end(), 1);
  EXPECT_EQ(NumListItems(player.inventory), 0);
  EXPECT_EQ(player.x, 24);
  EXPECT_EQ(capture.out() + capture.err(), "");
}

TEST(PlayerLife, CreateStartsOnTheStartCellWithFullHealthAndAnEmptyPack) {
  Player record{};
  record.x = 3;
  record.health = -7;
  ASSERT_EQ(Player_CREATE(&record), 1);
  EXPECT_EQ(record.x, 24);
  EXPECT_EQ(record.y, 24);
  EXPECT_EQ(record.health, FULL_HEALTH);
  ASSERT_NE(record.inventory, nullptr);
  EXPECT_EQ(EmptyList(record.inventory), 1);

  // Created again, the player gets a new empty pack for the old one.
  const Item lamp = MakeItem("Lamp", 'w');
  AddListItem(record.inventory, &lamp);
  ASSERT_EQ(Player_CREATE(&record), 1);
  EXPECT_EQ(EmptyList(record.inventory), 1);
  ReleaseList(&record.inventory);
}

TEST(PlayerLife, DestroyEmptiesThePackAndAnswersWhetherItHeldAnything) {
  Player record{};
  Player_CREATE(&record);
  record.x = 10;
  record.y = 11;
  record.health = 42;
  ConsoleCapture capture;
  EXPECT_EQ(Player_DESTROY(&record), 0);
  EXPECT_EQ(record.x, 10);  // an empty pack changes nothing
  EXPECT_EQ(record.health, 42);
  const Item lamp = MakeItem("Lamp", 'w');
  AddListItem(record.inventory, &lamp);
  AddListItem(record.inventory, &lamp);
  EXPECT_EQ(Player_DESTROY(&record), 1);
  EXPECT_EQ(EmptyList(record.inventory), 1);
  EXPECT_EQ(record.x, 24);
  EXPECT_EQ(record.y, 24);
  EXPECT_EQ(record.health, FULL_HEALTH);
  EXPECT_EQ(capture.out() + capture.err(), "");
  ReleaseList(&record.inventory);
}

TEST(PlayerLife, WithoutARecordCreateAndDestroySaySoOnStandardError) {
  ConsoleCapture capture;
  EXPECT_EQ(Player_CREATE(nullptr), 0);
  EXPECT_EQ(capture.err(), "Invalid player pointer passed to Player_CREATE!");
  capture.clear();
  EXPECT_EQ(Player_DESTROY(nullptr), 0);
  EXPECT_EQ(capture.err(), "Invalid room pointer passed to Player_DESTROY!\n");
  EXPECT_EQ(capture.out(), "");
}

TEST(PlayerLife, AliveWhileTheHealthIsAboveZero) {
  FreshPlayer();
  for (const auto& [health, alive] : {std::pair{1, 1}, {500, 1}, {0, 0}, {-5, 0}}) {
    player.health = health;
    EXPECT_EQ(Player_ALIVE(), alive) << health;
  }
  player.health = FULL_HEALTH;
}

}  // namespace

TEST(TearDown, ReleaseFreesTheItemListsThemselvesLeavingNoneBehind) {
  FreshWorld();
  FreshPlayer();
  const Item lamp = MakeItem("Lamp", 'w');
  ASSERT_EQ(rmAddItem(&rooms[3][4], &lamp), 1);
  ASSERT_EQ(AddListItem(player.inventory, &lamp), 1);
  ConsoleCapture capture;
  EXPECT_EQ(dusk_end(), 1);
  dusk_release();
  for (const auto& column : rooms) {
    for (const Room& room : column) ASSERT_EQ(room.items, nullptr);
  }
  EXPECT_EQ(player.inventory, nullptr);
  dusk_release();  // a second release finds nothing to do
  EXPECT_EQ(capture.out() + capture.err(), "");
}

// Typed lines edited at a terminal, through libedit.
#include <string>
#include <string_view>

#include "terminal.h"

namespace {

using tty::kEnter;
using tty::kPrompt;
using tty::Terminal;
using tty::World;

constexpr std::string_view kUp = "\x1b[A";
constexpr std::string_view kLeft = "\x1b[D";
constexpr std::string_view kCtrlA = "\x01";
constexpr std::string_view kCtrlD = "\x04";
constexpr std::string_view kCtrlL = "\x0c";

TEST(LineEditing, UpArrowRepeatsALineAndBlankLinesAreNotRecalled) {
  World world;
  Terminal game(world.folder());
  ASSERT_TRUE(game.waitFor("You are in Reed Hut"));
  ASSERT_TRUE(game.waitForEditor());

  // The second word stays in the input and is the next turn's command.
  game.type("fly away");
  game.type(kEnter);
  ASSERT_TRUE(game.waitFor("Dunno how to fly"));
  ASSERT_TRUE(game.waitFor("Dunno how to away"));
  ASSERT_TRUE(game.waitForEditor());

  // An empty line is read (the game waits on), then the up arrow skips it.
  game.type(kEnter);
  game.type(kUp);
  game.type(kEnter);
  ASSERT_TRUE(game.waitFor("Dunno how to fly"));
  ASSERT_TRUE(game.waitFor("Dunno how to away"));
  ASSERT_TRUE(game.waitForEditor());

  game.type(kCtrlD);
  EXPECT_EQ(game.exitStatus(), 0);
  EXPECT_EQ(game.count("Dunno how to fly\r\n"), 2u);
  EXPECT_EQ(game.count("Dunno how to away\r\n"), 2u);
}

TEST(LineEditing, EditingKeysChangeTheLineBeforeTheGameReadsIt) {
  struct Case {
    std::string keys;
    std::string_view reply;
  };
  const Case cases[] = {
      {"wak" + std::string(kLeft) + "l", "Dunno how to walk\r\n"},
      {"ance" + std::string(kCtrlA) + "d", "Dunno how to dance\r\n"},
  };
  World world;
  Terminal game(world.folder());
  ASSERT_TRUE(game.waitFor("You are in Reed Hut"));
  for (const Case& c : cases) {
    ASSERT_TRUE(game.waitForEditor());
    game.type(c.keys);
    game.type(kEnter);
    EXPECT_TRUE(game.waitFor(c.reply)) << "keys: " << c.keys;
  }
  ASSERT_TRUE(game.waitForEditor());
  game.type("quit");
  game.type(kEnter);
  EXPECT_TRUE(game.waitFor("Thanks for quitting loser!"));
  EXPECT_EQ(game.exitStatus(), 0);
}

TEST(LineEditing, CtrlLRedrawsTheGamesPromptWithTheLine) {
  World world;
  Terminal game(world.folder());
  ASSERT_TRUE(game.waitForEditor());
  game.type("fl");
  ASSERT_TRUE(game.waitFor(std::string(kPrompt) + "fl"));
  game.type(kCtrlL);
  ASSERT_TRUE(game.waitFor(std::string(kPrompt) + "fl"));
  game.type("y");
  game.type(kEnter);
  EXPECT_TRUE(game.waitFor("Dunno how to fly\r\n"));
  ASSERT_TRUE(game.waitForEditor());
  game.type(kCtrlD);
  EXPECT_EQ(game.exitStatus(), 0);
}

TEST(LineEditing, CtrlDOnAnEmptyLineEndsTheGame) {
  World world;
  Terminal game(world.folder());
  ASSERT_TRUE(game.waitFor(kPrompt));
  ASSERT_TRUE(game.waitForEditor());
  game.type(kCtrlD);
  EXPECT_TRUE(game.waitFor("Thanks for quitting loser!\r\n\r\n"));
  EXPECT_EQ(game.exitStatus(), 0);
}

}  // namespace

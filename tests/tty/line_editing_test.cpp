// Typed lines edited at a terminal, through libedit.
#include <string>
#include <string_view>

#include "terminal.h"

namespace {

using tty::kEnter;
using tty::kPrompt;
using tty::Terminal;

constexpr std::string_view kUp = "\x1b[A";
constexpr std::string_view kLeft = "\x1b[D";
constexpr std::string_view kCtrlA = "\x01";
constexpr std::string_view kCtrlD = "\x04";
constexpr std::string_view kCtrlL = "\x0c";
constexpr std::string_view kBackspace = "\x7f";

TEST(LineEditing, UpArrowRepeatsALineAndBlankLinesAreNotRecalled) {
  const ScratchFolder world(tty::ReedHut());
  Terminal game(world.path());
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
  const ScratchFolder world(tty::ReedHut());
  Terminal game(world.path());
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
  const ScratchFolder world(tty::ReedHut());
  Terminal game(world.path());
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

// After a one-word move the door question is asked again, written without a
// line end; the editor must take all of it as the prompt it redraws.
TEST(LineEditing, CtrlLRedrawsAQuestionAskedWithoutALineEnd) {
  WorldFiles files = tty::ReedHut();
  files.rooms =
      "24 24\nHall\n~A bare hall.\n~\n1 0 0 0\n0\n"
      "25 24\nVault\n~Shelves of ledgers.\n~\n0 1 0 0\n1\n";
  const ScratchFolder world(files);
  Terminal game(world.path());
  ASSERT_TRUE(game.waitForEditor());
  game.type("n");
  game.type(kEnter);
  ASSERT_TRUE(game.waitFor("Please answer y or n!"));
  ASSERT_TRUE(game.waitForEditor());
  constexpr std::string_view kQuestion = "Do you want to unlock the door? y or n >>";
  game.type("x");
  ASSERT_TRUE(game.waitFor(std::string(kQuestion) + "x"));
  game.type(kCtrlL);
  ASSERT_TRUE(game.waitFor(std::string(kQuestion) + "x"));
  game.type(kBackspace);
  game.type("n");
  game.type(kEnter);
  ASSERT_TRUE(game.waitFor(kPrompt));
  ASSERT_TRUE(game.waitForEditor());
  game.type(kCtrlD);
  EXPECT_EQ(game.exitStatus(), 0);
}

TEST(LineEditing, CtrlDOnAnEmptyLineEndsTheGame) {
  const ScratchFolder world(tty::ReedHut());
  Terminal game(world.path());
  ASSERT_TRUE(game.waitFor(kPrompt));
  ASSERT_TRUE(game.waitForEditor());
  game.type(kCtrlD);
  EXPECT_TRUE(game.waitFor("Thanks for quitting loser!\r\n\r\n"));
  EXPECT_EQ(game.exitStatus(), 0);
}

}  // namespace

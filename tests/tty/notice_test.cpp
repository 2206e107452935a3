// The turn a command leaves the game unwinnable, at a terminal: one line on
// standard error right after the turn, once, with the --undo that goes back;
// none when the player turned it off, and nothing changed when the game is
// piped. The world: a hall with the OldKey, the Larder to the east and the
// Archive, which holds the tape, to the west, both locked; spending the key
// on the Larder loses.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run_game.h"
#include "scratch_folder.h"
#include "terminal.h"

namespace {

using tty::kEnter;
using tty::kPrompt;
using tty::Terminal;
using tty::TerminalSetup;

// The game's own prompt, after its line end; the line editor may draw it
// again in place after a carriage return alone.
const std::string kGamePrompt = "\r\n" + std::string(kPrompt);
constexpr std::string_view kNotice = "This game can no longer be won";

WorldFiles OneKeyTwoDoors() {
  const tty::fs::path folder = DUSK_DEAD_END_WORLD_DIR;
  return {FileBytes(folder / "rooms1.dat"), FileBytes(folder / "enemies3.dat"),
          FileBytes(folder / "items1.dat"), FileBytes(folder / "switches3.dat")};
}

// Wide enough for the notice on one row.
TerminalSetup Wide(std::vector<std::string> arguments = {},
                   std::vector<std::pair<std::string, std::string>> environment = {}) {
  TerminalSetup setup;
  setup.columns = 200;
  setup.arguments = std::move(arguments);
  setup.environment = std::move(environment);
  return setup;
}

// Types `keys` and Enter once the game waits after showing `shown`.
void Answer(Terminal& game, std::string_view shown, std::string_view keys) {
  ASSERT_TRUE(game.waitToType(shown));
  game.type(keys);
  game.type(kEnter);
}

// Spends the OldKey on the door that way (a move typed as one word takes the
// Enter as a first answer, and the game asks again).
void Unlock(Terminal& game, std::string_view way) {
  Answer(game, kGamePrompt, way);
  Answer(game, "Do you want to unlock the door? y or n >>", "y");
  Answer(game, "Enter key name: ", "OldKey");
}

void SpendTheKeyOnTheLarder(Terminal& game) {
  Answer(game, kGamePrompt, "get OldKey");
  Unlock(game, "e");
}

void Quit(Terminal& game, int status) {
  Answer(game, kGamePrompt, "quit");
  EXPECT_EQ(game.exitStatus(), status);
}

TEST(LostGameNotice, SaidOnceAfterTheLosingTurnAndItsUndoGoesBackToAWinnableGame) {
  const ScratchFolder world(OneKeyTwoDoors());
  Terminal game(world.path(), Wide());
  SpendTheKeyOnTheLarder(game);
  // The way back takes the quit too, which the journal keeps as a command.
  EXPECT_TRUE(game.waitFor(
      "You have unlocked the door!\r\n"
      "This game can no longer be won: command 2 left no key for the Archive (24, 23). "
      "To go back, quit and type: duskmire --undo 2\r\n"
      "\r\nYou are in Hall"));
  Quit(game, 0);
  EXPECT_EQ(game.count(kNotice), 1u);

  Terminal undone(world.path(), Wide({"--undo", "2"}));
  Unlock(undone, "w");  // the OldKey taken up again by the replay
  EXPECT_TRUE(undone.waitFor("You have unlocked the door!"));
  Answer(undone, kGamePrompt, "w");
  Answer(undone, kGamePrompt, "get SecurityTape");
  Answer(undone, "Press enter to continue...", "");
  Answer(undone, "Press enter to exit...", "");
  EXPECT_EQ(undone.exitStatus(), 1);
  EXPECT_EQ(undone.count("YOU HAVE ESCAPED FROM DUSKMIRE!!!"), 1u);
  EXPECT_EQ(undone.count(kNotice), 0u) << undone.transcript();
}

TEST(LostGameNotice, AKeptGameAlreadyLostIsToldOnceAsItContinues) {
  const ScratchFolder world(OneKeyTwoDoors());
  Terminal game(world.path(), Wide());
  SpendTheKeyOnTheLarder(game);
  Answer(game, kGamePrompt, "look");
  // Ctrl-D leaves the game to be continued.
  ASSERT_TRUE(game.waitToType(kGamePrompt));
  game.type("\x04");
  EXPECT_EQ(game.exitStatus(), 0);

  Terminal continued(world.path(), Wide({"--continue"}));
  EXPECT_TRUE(continued.waitFor(
      "This game can no longer be won: command 2 left no key for the Archive (24, 23). "
      "To go back, quit and type: duskmire --undo 3\r\n"));
  EXPECT_TRUE(continued.waitFor("Welcome to Escape from Duskmire"));
  Answer(continued, kGamePrompt, "look");
  Quit(continued, 0);
  EXPECT_EQ(continued.count(kNotice), 1u);
}

TEST(LostGameNotice, TheOptionOrTheEnvironmentTurnsItOff) {
  struct Case {
    const char* what;
    TerminalSetup setup;
    std::size_t notices;
  };
  const std::vector<Case> cases = {
      {"--no-notice", Wide({"--no-notice"}), 0},
      {"DUSKMIRE_NO_NOTICE=1", Wide({}, {{"DUSKMIRE_NO_NOTICE", "1"}}), 0},
      {"DUSKMIRE_NO_NOTICE empty", Wide({}, {{"DUSKMIRE_NO_NOTICE", ""}}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchFolder world(OneKeyTwoDoors());
    Terminal game(world.path(), c.setup);
    SpendTheKeyOnTheLarder(game);
    Answer(game, kGamePrompt, "look");
    Quit(game, 0);
    EXPECT_EQ(game.count(kNotice), c.notices);
  }
}

// Piped, the game watches for nothing: its bytes are those of a game told
// not to.
TEST(LostGameNotice, APipedGameSaysNothingOfIt) {
  const ScratchFolder world(OneKeyTwoDoors());
  const std::string input = "get OldKey\ne\ny\nOldKey\nlook\nquit\n";
  const GameRun piped = RunGame({DUSK_GAME}, world.path(), input);
  const GameRun turnedOff = RunGame({DUSK_GAME, "--no-notice"}, world.path(), input);
  EXPECT_NE(piped.out.find("You have unlocked the door!"), std::string::npos);
  EXPECT_EQ(piped.out, turnedOff.out);
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(turnedOff.err, "");
  EXPECT_EQ(piped.status, turnedOff.status);
}

}  // namespace

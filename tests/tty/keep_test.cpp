// A game kept at a terminal: the window closed in the middle of the game, and
// --continue brings it back as it was; one game at a time on a journal.
#include <string>
#include <string_view>
#include <vector>

#include "terminal.h"

namespace {

using tty::kEnter;
using tty::kGamePrompt;
using tty::kPrompt;
using tty::Terminal;
using tty::TerminalSetup;

// The walkthrough's first commands, each with the answers its questions take
// (the lines that are only a number).
std::vector<std::string> FirstCommands(std::size_t count) {
  std::vector<std::string> commands;
  std::string input = FileBytes(tty::fs::path(DUSK_WALKTHROUGH_CASE_DIR) / "input");
  for (std::size_t at = 0; at < input.size() && commands.size() <= count;) {
    const std::size_t end = input.find('\n', at);
    const std::string line = input.substr(at, end - at);
    at = end + 1;
    if (!commands.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
      commands.back() += std::string(kEnter) + line;
    } else {
      commands.push_back(line);
    }
  }
  commands.pop_back();  // the next command, which may still take answers
  return commands;
}

WorldFiles ShippedWorld() {
  const tty::fs::path folder = DUSK_WALKTHROUGH_CASE_DIR;
  WorldFiles files;
  files.rooms = FileBytes(folder / "rooms1.dat");
  files.enemies = FileBytes(folder / "enemies3.dat");
  files.items = FileBytes(folder / "items1.dat");
  files.switches = FileBytes(folder / "switches3.dat");
  return files;
}

// Types one command and its answers when the game waits for it.
void Play(Terminal& game, const std::string& command) {
  ASSERT_TRUE(game.waitForEditor());
  game.type(command);
  game.type(kEnter);
  ASSERT_TRUE(game.waitFor(kGamePrompt));
}

// What the game shows for `command`, up to its next prompt.
std::string Shown(Terminal& game, const std::string& command) {
  if (!game.waitForEditor()) return "";
  const std::size_t from = game.transcript().size();
  game.type(command);
  game.type(kEnter);
  if (!game.waitFor(kGamePrompt)) return "";
  // From the echo of the command to the game's next prompt, without the
  // editor's redrawing of it, which may or may not have come yet.
  const std::string& text = game.transcript();
  const std::size_t echoed = text.find(command + "\r\n", from);
  if (echoed == std::string::npos) return text.substr(from);
  const std::size_t prompt = text.find(kGamePrompt, echoed);
  return text.substr(echoed, prompt + kGamePrompt.size() - echoed);
}

// The journal of the world in `world`, kept at a terminal under its HOME;
// "" while there is none.
std::string WorldJournal(const ScratchFolder& world) {
  std::error_code error;
  const tty::fs::path state = world.path() / ".local" / "state" / "duskmire";
  for (const auto& entry : tty::fs::directory_iterator(state, error)) {
    if (entry.path().extension() == ".journal") return entry.path().string();
  }
  return "";
}

TEST(KeptGame, AfterTheWindowClosesContinueShowsTheSameHealthAndPack) {
  const std::vector<std::string> commands = FirstCommands(12);
  const ScratchFolder world(ShippedWorld());

  // Kept apart, as it is still open when the other game starts.
  TerminalSetup apart;
  apart.arguments = {"--journal", "unbroken.journal"};
  Terminal unbroken(world.path(), apart);
  ASSERT_TRUE(unbroken.waitFor(kGamePrompt));
  for (const std::string& command : commands) Play(unbroken, command);
  const std::string health = Shown(unbroken, "health");
  const std::string pack = Shown(unbroken, "inv");
  ASSERT_NE(pack.find("CellarKey"), std::string::npos) << pack;

  Terminal broken(world.path());
  ASSERT_TRUE(broken.waitFor(kGamePrompt));
  for (const std::string& command : commands) Play(broken, command);
  ASSERT_TRUE(broken.hangUp());

  TerminalSetup again;
  again.arguments = {"--continue"};
  Terminal continued(world.path(), again);
  ASSERT_TRUE(continued.waitFor("Welcome to Escape from Duskmire"));
  ASSERT_TRUE(continued.waitFor(kGamePrompt));
  EXPECT_EQ(Shown(continued, "health"), health);
  EXPECT_EQ(Shown(continued, "inv"), pack);
  ASSERT_TRUE(continued.waitForEditor());
  continued.type("quit");
  continued.type(kEnter);
  EXPECT_EQ(continued.exitStatus(), 1);
}

// A player who forgot the first window: the second game of the world is
// refused before its welcome, whether new, continued or undone, and the
// first plays on with its journal whole.
TEST(KeptGame, ASecondWindowOnTheWorldIsToldToPlayOnInTheFirst) {
  const std::vector<std::string> commands = FirstCommands(6);
  const ScratchFolder world(ShippedWorld());
  Terminal first(world.path());
  ASSERT_TRUE(first.waitFor(kGamePrompt));
  for (std::size_t i = 0; i < 3; ++i) Play(first, commands[i]);
  const std::string journal = WorldJournal(world);
  ASSERT_NE(journal, "");
  const std::string kept = FileBytes(journal);

  const std::string refusal = "duskmire: the game kept in '" + journal +
                              "' is still open in another window: play on there, or to play "
                              "another game here, type: duskmire --journal FILE\r\n";
  const std::vector<std::vector<std::string>> refused = {{}, {"--continue"}, {"--undo", "1"}};
  for (const std::vector<std::string>& arguments : refused) {
    SCOPED_TRACE(arguments.empty() ? "a new game" : arguments[0]);
    TerminalSetup setup;
    setup.columns = 250;  // the line whole, unwrapped
    setup.arguments = arguments;
    Terminal second(world.path(), setup);
    EXPECT_EQ(second.exitStatus(), 2);
    EXPECT_EQ(second.transcript(), refusal);
  }
  EXPECT_EQ(FileBytes(journal), kept);

  // A game of its own beside it: with a journal of its own, or piped in,
  // which keeps nothing.
  TerminalSetup apart;
  apart.arguments = {"--journal", "apart.journal"};
  TerminalSetup piped;
  piped.inputThroughPipe = true;
  for (const TerminalSetup& setup : {apart, piped}) {
    Terminal other(world.path(), setup);
    ASSERT_TRUE(other.waitFor(kGamePrompt));
    if (setup.inputThroughPipe) {
      other.type("quit\n");
      other.closeInput();
    } else {
      ASSERT_TRUE(other.waitForEditor());
      other.type("quit");
      other.type(kEnter);
    }
    EXPECT_EQ(other.exitStatus(), 0);
  }

  for (std::size_t i = 3; i < commands.size(); ++i) Play(first, commands[i]);
  const std::string health = Shown(first, "health");
  const std::string pack = Shown(first, "inv");
  ASSERT_TRUE(first.hangUp());

  TerminalSetup again;
  again.arguments = {"--continue"};
  Terminal continued(world.path(), again);
  ASSERT_TRUE(continued.waitFor(kGamePrompt));
  EXPECT_EQ(Shown(continued, "health"), health);
  EXPECT_EQ(Shown(continued, "inv"), pack);
}

// A game killed outright tidies nothing away, and the next game of its world
// takes its lock over: the world is never locked for good.
TEST(KeptGame, AfterAGameIsKilledTheNextOneStartsAndPlaysOn) {
  const std::vector<std::string> commands = FirstCommands(3);
  const ScratchFolder world(ShippedWorld());
  Terminal killed(world.path());
  ASSERT_TRUE(killed.waitFor(kGamePrompt));
  for (const std::string& command : commands) Play(killed, command);
  const std::string health = Shown(killed, "health");
  ASSERT_TRUE(killed.kill());
  const std::string journal = WorldJournal(world);
  EXPECT_TRUE(tty::fs::exists(journal + ".lock"));

  TerminalSetup again;
  again.arguments = {"--continue"};
  Terminal continued(world.path(), again);
  ASSERT_TRUE(continued.waitFor(kGamePrompt));
  EXPECT_EQ(Shown(continued, "health"), health);
  ASSERT_TRUE(continued.waitForEditor());
  continued.type("quit");
  continued.type(kEnter);
  EXPECT_GE(continued.exitStatus(), 0);
  // A game that ends takes its lock file with it.
  EXPECT_FALSE(tty::fs::exists(journal + ".lock"));
}

// A fatal fight at a terminal ends with the way back on standard error.
TEST(KeptGame, DeathAtATerminalSaysHowToTakeTheLastCommandBack) {
  WorldFiles files = tty::ReedHut();
  *files.rooms += "25 24\nDen\n~A den that smells of wolf.\n~\n0 1 0 0\n0\n";
  files.rooms->replace(files.rooms->find("0 0 0 0"), 7, "1 0 0 0");
  files.enemies = "Wolf\n100\n600 100\n1 s\n25 24\n";
  const ScratchFolder world(files);
  Terminal game(world.path());
  ASSERT_TRUE(game.waitFor(kGamePrompt));
  Play(game, "look");
  ASSERT_TRUE(game.waitForEditor());
  game.type("n");
  game.type(kEnter);
  EXPECT_TRUE(
      game.waitFor("Player dead: GAME OVER!\r\n"
                   "duskmire: to take back your last command, type: duskmire --undo 1\r\n"));
  EXPECT_EQ(game.exitStatus(), 0);

  TerminalSetup back;
  back.arguments = {"--undo", "1"};
  Terminal undone(world.path(), back);
  ASSERT_TRUE(undone.waitFor("Welcome to Escape from Duskmire"));
  EXPECT_TRUE(undone.waitFor("You are in Reed Hut\r\n\r\n\r\n\r\n" + std::string(kPrompt)));
  ASSERT_TRUE(undone.waitForEditor());
  undone.type("quit");
  undone.type(kEnter);
  EXPECT_EQ(undone.exitStatus(), 0);
}

}  // namespace

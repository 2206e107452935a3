// `duskmire-world hint` on kept games: the verdict before and after the
// command that loses the game, the --undo it prints taken in the real game,
// its three levels followed to the ending, and the kept games it refuses in
// the words of `duskmire --continue`.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/hint/hint.h"
#include "command_run.h"
#include "game/dusk_keep.h"
#include "run_game.h"
#include "scratch_folder.h"
#include "sys/journal.h"

namespace {

const std::string kWorlds = std::string(DUSK_AUTHORING_TEST_DIR) + "/solve";
const std::string kFights = "Every fight ahead is counted as won: a fight may still be lost.\n";
const std::string kCanBeWon = "This game can still be won.\n";

// A kept game of `turns` on the world in `dir`, written as the game writes
// its journal; gives the journal's path.
std::string KeepGame(const ScratchFolder& folder, const std::string& dir,
                     const std::vector<std::string>& turns,
                     const std::string& name = "kept.journal") {
  const std::string path = (folder.path() / name).string();
  journal::Writer writer(false);
  EXPECT_TRUE(
      writer.Replace(path, journal::Header(journal::RandomSource(), dusk_worldHash(dir)), turns))
      << writer.error();
  return path;
}

CommandRun Hint(const std::string& journal, const std::string& dir, int level = 1) {
  return RunCommand(authoring::HintMain,
                    {"--journal", journal, "--level", std::to_string(level), dir});
}

// The game itself, on the kept game.
GameRun Game(const std::vector<std::string>& args, const ScratchFolder& folder,
             std::string_view input = "") {
  std::vector<std::string> command{DUSK_GAME};
  command.insert(command.end(), args.begin(), args.end());
  return RunGame(command, folder.path(), input);
}

std::vector<std::string> Split(const std::string& text, const std::string& between) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(between, start)) != std::string::npos;) {
    parts.push_back(text.substr(start, at - start));
    start = at + between.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// What `hint` prints after its first line: the line of the level asked.
std::string LevelLine(const CommandRun& run) {
  const std::size_t start = run.out.find('\n') + 1;
  return run.out.substr(start, run.out.find('\n', start) - start);
}

// A world with a drop: the Hall's way east into the Pit does not lead
// back, and the key for the Vault lies down there.
const WorldFiles kPitWorld{
    "24 24\nHall\n~A hole east.\n~\n0 0 1 0\n0\n\n"
    "24 25\nPit\n~No way up; a door east.\n~\n0 0 1 0\n0\n\n"
    "24 26\nVault\n~Monitors flicker.\n~\n0 0 0 1\n1\n",
    "",
    "24 25\n1\nOldKey k\n24 26\n1\nSecurityTape t\n",
    "Lever 0\n0\n",
};

// A lever warps the player into the locked Vault; the Den east of it, whose
// way back is the Vault's door, holds two more keys, and two locked rooms
// north of the Vault lead to the tape: three keys for three locks, so the
// Vault is best opened from inside at once.
const WorldFiles kLockedInWorld{
    "24 24\nCell\n~A key and a lever.\n~\n0 0 0 0\n0\n\n"
    "30 30\nVault\n~Doors north and east.\n~\n1 0 1 0\n1\n\n"
    "30 31\nDen\n~A door west.\n~\n0 0 0 1\n0\n\n"
    "31 30\nGate\n~Doors north and south.\n~\n1 1 0 0\n1\n\n"
    "32 30\nTape Room\n~Monitors flicker.\n~\n0 1 0 0\n1\n",
    "",
    "24 24\n1\nKeyOne k\n30 31\n2\nKeyTwo k\nKeyThree k\n32 30\n1\nSecurityTape t\n",
    "Lever 0\n1\n24 24 30 30\n",
};

// The kept game before and after the command that loses it, one dead end of
// each kind: a key spent on the wrong door, a one-way step, a warp before
// the key is taken, the key spent on the room the warp locked the player in;
// a fight lost; a world that cannot be won at all.
TEST(HintCommand, SaysWhichCommandLostTheGameAndHowFarToGoBack) {
  const struct {
    std::string world;
    std::vector<std::string> turns;
    int status;
    std::string out;  // "UNDO" stands for the --journal and the folder
  } table[] = {
      {"one_key_two_doors", {"get OldKey\n"}, 0, "Next: open the Archive (24, 23).\n"},
      {"one_key_two_doors",
       {"get OldKey\n", "move east\ny\nOldKey\n", "e\n", "look\n"},
       1,
       "This game can no longer be won: command 2 (move east / y / OldKey) left no key for the "
       "Archive (24, 23).\nTo go back to the last point where it could, type: duskmire --undo 3 "
       "UNDO\n"},
      {"one_way_trap", {"e\n", "get BrassKey\n"}, 0, "Next: open the Tape Room (26, 24).\n"},
      {"one_way_trap",
       {"e\n", "s\n", "look\n"},
       1,
       "This game can no longer be won: command 2 (s) left no way back to the SecurityTape in "
       "the Tape Room (26, 24).\nTo go back to the last point where it could, type: duskmire "
       "--undo 2 UNDO\n"},
      {"key_kept_for_the_vault", {"look\n"}, 0, "Next: take the OldKey in the Cell (24, 24).\n"},
      // The Sapphire already lies on the start.
      {"gem_rule",
       {"s\n", "get Sapphire\n", "n\n", "drop Sapphire\n", "n\n", "get Ruby\n", "s\n", "e\n",
        "get Diamond\n", "w\n"},
       0,
       "Next: bring the Ruby and Diamond to the Pedestal Hall (24, 24).\n"},
      {"key_kept_for_the_vault",
       {"look\n", "switch\n"},
       1,
       "This game can no longer be won: command 2 (switch) left no key for the Vault (30, 31).\n"
       "To go back to the last point where it could, type: duskmire --undo 1 UNDO\n"},
      {"key_kept_for_the_vault",
       {"get OldKey\n", "switch\n", "unlock OldKey\n"},
       1,
       "This game can no longer be won: command 3 (unlock OldKey) left no key for the Vault "
       "(30, 31).\nTo go back to the last point where it could, type: duskmire --undo 1 UNDO\n"},
      {"unbeatable_enemy",
       {"get Sword\n", "e\n"},
       1,
       "This game can no longer be won: command 2 (e) left the player dead.\n"
       "To go back to the last point where it could, type: duskmire --undo 1 UNDO\n"},
      {"too_few_keys",
       {"look\n"},
       1,
       "This game cannot be won from its start: no key for the Antechamber (24, 25) and the "
       "Vault (24, 26).\n"},
  };
  for (const auto& row : table) {
    const ScratchFolder folder;
    const std::string dir = kWorlds + "/" + row.world;
    // A name the undo line quotes for the shell.
    const std::string journal = KeepGame(folder, dir, row.turns, "kept game");
    const CommandRun run = Hint(journal, dir);
    EXPECT_EQ(run.status, row.status) << row.world << ": " << run.out << run.err;
    const std::string expected = row.status == 0 ? kCanBeWon + row.out + kFights : row.out;
    const std::size_t undo = expected.find("UNDO");
    EXPECT_EQ(run.out, undo == std::string::npos
                           ? expected
                           : expected.substr(0, undo) + "--journal '" + journal + "' " + dir + "\n")
        << row.world;
    EXPECT_EQ(run.err, "");
  }
}

// The game played by the real program, lost at its second command and left
// with 'quit' (as the game's notice asks): the --undo that hint prints, typed
// as it stands, takes back the quit too and gives back a game that can be
// won, with the fatal command gone from the journal.
TEST(HintCommand, TheUndoItPrintsGivesBackAGameThatCanBeWon) {
  const ScratchFolder folder;
  const std::string dir = kWorlds + "/one_key_two_doors";
  const std::string journal = (folder.path() / "game.journal").string();
  Game({"--journal", journal, dir}, folder, "get OldKey\nmove east\ny\nOldKey\ne\nlook\nquit\n");
  const CommandRun lost = Hint(journal, dir);
  ASSERT_EQ(lost.status, authoring::kHintLost) << lost.out << lost.err;
  EXPECT_NE(lost.out.find("type: duskmire --undo 4 --journal "), std::string::npos) << lost.out;
  const std::string prompt = "type: ";
  const std::string undo =
      lost.out.substr(lost.out.find(prompt) + prompt.size(), std::string::npos);
  std::vector<std::string> words = Split(undo.substr(0, undo.size() - 1), " ");
  ASSERT_EQ(words.front(), "duskmire");
  const GameRun undone = Game({words.begin() + 1, words.end()}, folder);
  EXPECT_EQ(undone.err, "");

  const CommandRun again = Hint(journal, dir);
  EXPECT_EQ(again.status, authoring::kHintWinnable);
  EXPECT_EQ(again.out, kCanBeWon + "Next: open the Archive (24, 23).\n" + kFights);
  EXPECT_EQ(journal::Read(FileBytes(journal)).journal.turns,
            std::vector<std::string>{"get OldKey\n"});
}

// The three levels on one game: the goal, the way there in words, the
// commands; the door's question answered in the commands.
TEST(HintCommand, TheThreeLevelsOfOneHint) {
  const ScratchFolder folder;
  const std::string dir = kWorlds + "/one_way_trap";
  const std::string journal = KeepGame(folder, dir, {"e\n", "get BrassKey\n"});
  const std::string levels[] = {
      "Next: open the Tape Room (26, 24).",
      "Go to: the Tape Room (26, 24), by west, north, north.",
      "Type: w / n / move north / y / BrassKey",
  };
  for (int level = 1; level <= 3; ++level) {
    const CommandRun run = Hint(journal, dir, level);
    EXPECT_EQ(run.status, authoring::kHintWinnable);
    EXPECT_EQ(run.out, kCanBeWon + levels[level - 1] + "\n" + kFights);
  }
  EXPECT_EQ(RunCommand(authoring::HintMain, {"--journal", journal, dir}).out,
            kCanBeWon + levels[0] + "\n" + kFights);
}

// From a game of one look, each time the commands of level 3 are typed into
// the kept game, until the game is won: every kind of goal, and the words of
// levels 1 and 2 for it.
TEST(HintCommand, TypingWhatItSaysWinsTheGame) {
  const ScratchFolder pit(kPitWorld);
  const ScratchFolder lockedIn(kLockedInWorld);
  const struct {
    std::string dir;
    std::vector<std::string> goals;  // levels 1 and 2, a pair for each hint
  } table[] = {
      {kWorlds + "/gem_rule",
       {"Next: take the Sapphire in the Blue Room (23, 24).",
        "Go to: the Blue Room (23, 24), by south.",
        "Next: take the Diamond in the White Room (24, 25).",
        "Go to: the White Room (24, 25), by north, east.",
        "Next: take the Ruby in the Red Room (25, 24).",
        "Go to: the Red Room (25, 24), by west, north.",
        "Next: bring the Ruby, Sapphire and Diamond to the Pedestal Hall (24, 24).",
        "Go to: the Pedestal Hall (24, 24), by south.",
        "Next: take the SecurityTape in the Hidden Vault (0, 0).",
        "Go to: the Hidden Vault (0, 0), by no step: you are there."}},
      {kWorlds + "/key_kept_for_the_vault",
       {"Next: take the OldKey in the Cell (24, 24).",
        "Go to: the Cell (24, 24), by no step: you are there.",
        "Next: throw the switch in the Cell (24, 24).",
        "Go to: the Cell (24, 24), by no step: you are there.", "Next: open the Vault (30, 31).",
        "Go to: the Vault (30, 31), by east.", "Next: take the SecurityTape in the Vault (30, 31).",
        "Go to: the Vault (30, 31), by east."}},
      // The food named as the key comes first in the pack: it is put down
      // before the key's name is given to the door.
      {kWorlds + "/key_shares_a_name",
       {"Next: take the Thing in the Hall (24, 24).",
        "Go to: the Hall (24, 24), by no step: you are there.",
        "Next: take the Thing in the Hall (24, 24).",
        "Go to: the Hall (24, 24), by no step: you are there.", "Next: open the Vault (25, 24).",
        "Go to: the Vault (25, 24), by north.",
        "Next: take the SecurityTape in the Vault (25, 24).",
        "Go to: the Vault (25, 24), by north."}},
      {pit.dir(),
       {"Next: take the one-way step east from the Hall (24, 24) into the Pit (24, 25).",
        "Go to: the Pit (24, 25), by east.", "Next: take the OldKey in the Pit (24, 25).",
        "Go to: the Pit (24, 25), by no step: you are there.", "Next: open the Vault (24, 26).",
        "Go to: the Vault (24, 26), by east.", "Next: take the SecurityTape in the Vault (24, 26).",
        "Go to: the Vault (24, 26), by east."}},
      {lockedIn.dir(),
       {"Next: take the KeyOne in the Cell (24, 24).",
        "Go to: the Cell (24, 24), by no step: you are there.",
        "Next: throw the switch in the Cell (24, 24).",
        "Go to: the Cell (24, 24), by no step: you are there.", "Next: open the Vault (30, 30).",
        "Go to: the Vault (30, 30), by no step: you are there.",
        "Next: take the KeyTwo in the Den (30, 31).", "Go to: the Den (30, 31), by east.",
        "Next: open the Gate (31, 30).", "Go to: the Gate (31, 30), by west, north.",
        "Next: take the KeyThree in the Den (30, 31).", "Go to: the Den (30, 31), by east.",
        "Next: open the Tape Room (32, 30).",
        "Go to: the Tape Room (32, 30), by west, north, north.",
        "Next: take the SecurityTape in the Tape Room (32, 30).",
        "Go to: the Tape Room (32, 30), by north."}},
  };
  for (const auto& row : table) {
    const ScratchFolder folder;
    const std::string journal = KeepGame(folder, row.dir, {"look\n"});
    std::vector<std::string> goals;
    for (int hint = 0; hint < 10; ++hint) {
      const CommandRun typed = Hint(journal, row.dir, 3);
      if (typed.status != authoring::kHintWinnable) {
        EXPECT_EQ(typed.err.find("duskmire: the game kept in '" + journal + "' was won"), 0U)
            << typed.err;
        break;
      }
      goals.push_back(LevelLine(Hint(journal, row.dir, 1)));
      goals.push_back(LevelLine(Hint(journal, row.dir, 2)));
      std::string input;
      for (const std::string& command : Split(LevelLine(typed).substr(6), " / ")) {
        input += command + "\n";
      }
      // The ending's two Enters, when the commands win.
      Game({"--continue", "--journal", journal, row.dir}, folder, input + "\n\n");
    }
    EXPECT_EQ(goals, row.goals) << row.dir;
  }
}

// A kept game that `duskmire --continue` would not play on gets the line it
// prints, and status 2; a journal cut short inside its last command gets
// its note, and the answer.
TEST(HintCommand, AKeptGameThatCannotBePlayedOnIsRefusedAsContinueRefusesIt) {
  const ScratchFolder folder;
  const std::string dir = kWorlds + "/one_key_two_doors";
  const std::string other = KeepGame(folder, kWorlds + "/too_few_keys", {"look\n"}, "other");
  const std::string won =
      KeepGame(folder, dir,
               {"get OldKey\n", "move west\ny\nOldKey\n", "w\n", "get SecurityTape\n\n\n"}, "won");
  const std::string damaged = (folder.path() / "damaged").string();
  const std::string cut = (folder.path() / "cut").string();
  const std::string header = journal::Header(journal::RandomSource(), dusk_worldHash(dir));
  folder.write("damaged", header + "turn 5\nlook\nx");
  folder.write("cut", header + journal::Turn("get OldKey\n") + "turn 9\nlook");
  const std::string none = (folder.path() / "none").string();
  for (const std::string& journal : {other, won, damaged, none}) {
    const CommandRun run = Hint(journal, dir);
    const GameRun game = Game({"--continue", "--journal", journal, dir}, folder);
    EXPECT_EQ(run.status, authoring::kExitUsage) << journal;
    EXPECT_EQ(game.status, DUSK_USAGE_ERROR) << journal;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, game.err);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  EXPECT_EQ(Hint(damaged, dir).err,
            "duskmire: " + damaged +
                ":6: damaged journal: turn 1 does not end with a line feed after its 5 bytes\n");

  const CommandRun rest = Hint(cut, dir);
  EXPECT_EQ(rest.status, authoring::kHintWinnable);
  EXPECT_EQ(rest.out, kCanBeWon + "Next: open the Archive (24, 23).\n" + kFights);
  const std::string note = Game({"--continue", "--journal", cut, dir}, folder).err;
  EXPECT_EQ(rest.err, note.substr(0, note.find('\n') + 1));
  EXPECT_EQ(rest.err.find("duskmire: " + cut + ":7: the journal ends inside command 2"), 0U);
}

// Without --journal, the world's own kept game, where `duskmire --continue`
// looks for it: in the state folder, for the folder given or, without one,
// the world the game plays then (here the current folder).
TEST(HintCommand, WithoutAJournalItAsksTheGameKeptForTheWorld) {
  const ScratchFolder world;
  world.copyWorld(kWorlds + "/one_key_two_doors");
  const ScratchFolder state;
  const std::string home = "XDG_STATE_HOME=" + state.dir();
  const auto run = [&](const std::vector<std::string>& command) {
    std::vector<std::string> line{"env", home};
    line.insert(line.end(), command.begin(), command.end());
    return RunGame(line, world.path(), "");
  };
  const GameRun noneHere = run({DUSK_TOOLKIT, "hint"});
  EXPECT_EQ(noneHere.status, authoring::kExitUsage);
  EXPECT_EQ(noneHere.err, run({DUSK_GAME, "--continue"}).err);
  const std::string kept = dusk_journalFor(world.dir(), state.dir() + "/duskmire");
  EXPECT_NE(noneHere.err.find(kept), std::string::npos) << noneHere.err;
  const GameRun noState =
      RunGame({"env", "-u", "HOME", "-u", "XDG_STATE_HOME", DUSK_TOOLKIT, "hint", world.dir()},
              world.path(), "");
  EXPECT_EQ(noState.err,
            "duskmire: no kept game to play on: no state folder is known here (see duskmire "
            "--help)\n");

  std::filesystem::create_directories(state.path() / "duskmire");
  journal::Writer writer(false);
  ASSERT_TRUE(writer.Replace(kept,
                             journal::Header(journal::RandomSource(), dusk_worldHash(world.dir())),
                             std::vector<std::string>{"get OldKey\n", "move east\ny\nOldKey\n"}));
  const std::string lost =
      "This game can no longer be won: command 2 (move east / y / OldKey) left no key for the "
      "Archive (24, 23).\nTo go back to the last point where it could, type: duskmire --undo 1";
  const GameRun here = run({DUSK_TOOLKIT, "hint"});
  EXPECT_EQ(here.status, authoring::kHintLost);
  EXPECT_EQ(here.out, lost + "\n");
  const GameRun there =
      RunGame({"env", home, DUSK_TOOLKIT, "hint", world.dir() + "/"}, state.path(), "");
  EXPECT_EQ(there.out, lost + " " + world.dir() + "\n");
}

// Past the limit of situations the puzzle may explore for a verdict, hint
// cannot tell (status 3); a game lost after a moment it could not judge goes
// back to the last moment known to be winnable, here its start.
TEST(HintCommand, PastItsLimitItCannotTell) {
  const ScratchFolder folder;
  const std::string dir = kWorlds + "/one_key_two_doors";
  authoring::HintQuestion question;
  question.dir = dir;
  question.maxSituations = 1;
  question.journal = KeepGame(folder, dir, {"look\n"});
  const authoring::HintAnswer undecided = authoring::AskHint(question);
  EXPECT_EQ(undecided.status, authoring::kHintUndecided);
  EXPECT_EQ(undecided.out,
            "Cannot tell whether this game can still be won: the search stopped at 1 "
            "situation.\n");

  question.journal = KeepGame(folder, dir, {"look\n", "get OldKey\n", "move east\ny\nOldKey\n"});
  const authoring::HintAnswer lost = authoring::AskHint(question);
  EXPECT_EQ(lost.status, authoring::kHintLost);
  EXPECT_EQ(lost.out,
            "This game can no longer be won: command 3 (move east / y / OldKey) left no key for "
            "the Archive (24, 23).\nTo go back to the last point where it could, type: duskmire "
            "--undo 3 --journal " +
                *question.journal + " " + dir + "\n");
}

TEST(HintCommand, TheLevelIsOneTwoOrThree) {
  for (const std::string level : {"0", "4", "two", ""}) {
    const CommandRun run = RunCommand(authoring::HintMain, {"--level", level});
    EXPECT_EQ(run.status, authoring::kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "duskmire-world hint: --level needs 1, 2 or 3, not '" + level +
                  "'\nusage: duskmire-world hint [--journal FILE] [--level 1|2|3] [DIR]\n");
  }
}

}  // namespace

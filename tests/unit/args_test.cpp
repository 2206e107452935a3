// The command line, and which world a game started without a folder plays.
#include "game/args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/build_info.h"
#include "scratch_folder.h"

namespace {

DuskArgs Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "duskmire");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  return dusk_args(static_cast<int>(args.size()), argv.data());
}

using Action = DuskArgs::Action;
using Keep = DuskArgs::Keep;

constexpr const char* kUsage =
    "Usage: duskmire [--continue | --undo N] [--journal FILE] [--no-notice]";

TEST(Args, EachCommandLineGetsItsAnswer) {
  const ScratchFolder world;
  const std::string dir = world.dir();
  const std::string version = "duskmire (Escape from Duskmire) " + std::string(DUSK_VERSION) + "\n";
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string text;  // the whole text, or for help its first line
  };
  const std::vector<Case> cases = {
      {{}, Action::Play, ""},
      {{dir}, Action::Play, ""},
      {{"--", dir}, Action::Play, ""},
      {{"--help"}, Action::Help, kUsage},
      {{"-h", "--bogus"}, Action::Help, kUsage},
      {{dir, "extra", "--help"}, Action::Help, kUsage},
      {{"--version"}, Action::Version, version},
      {{"--bogus", "--help"},
       Action::Refuse,
       "duskmire: unknown option '--bogus' (see duskmire --help)\n"},
      {{"-x"}, Action::Refuse, "duskmire: unknown option '-x' (see duskmire --help)\n"},
      {{"--", "--help"}, Action::Refuse, "duskmire: no such folder: '--help'\n"},
      {{dir, dir}, Action::Refuse, "duskmire: one world folder at most (see duskmire --help)\n"},
      {{dir + "/missing"}, Action::Refuse, "duskmire: no such folder: '" + dir + "/missing'\n"},
      {{""}, Action::Refuse, "duskmire: no such folder: ''\n"},
      {{"-"}, Action::Refuse, "duskmire: no such folder: '-'\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += " '" + arg + "'";
    SCOPED_TRACE("duskmire" + shown);
    const DuskArgs got = Parse(c.args);
    EXPECT_EQ(got.action, c.action);
    if (c.action == Action::Help) {
      EXPECT_EQ(got.text.substr(0, got.text.find('\n')), c.text);
    } else {
      EXPECT_EQ(got.text, c.text);
    }
    const bool folderGiven = c.action == Action::Play && !c.args.empty();
    EXPECT_EQ(got.worldDir.has_value(), folderGiven);
    if (folderGiven) {
      EXPECT_EQ(*got.worldDir, dir);
    }
  }
}

TEST(Args, KeepingOptionsTakeTheirValuesOrAreRefused) {
  const ScratchFolder world;
  const std::string dir = world.dir();
  struct Case {
    std::vector<std::string> args;
    Keep keep;
    std::size_t undo;
    std::string journal;  // "" for none
    std::string refusal;  // "" when the game plays
  };
  const std::vector<Case> cases = {
      {{"--continue"}, Keep::Continue, 0, "", ""},
      {{"--undo", "3", dir}, Keep::Undo, 3, "", ""},
      {{"--journal", "-odd name", "--continue"}, Keep::Continue, 0, "-odd name", ""},
      {{"--journal", "a", "--journal", "b"}, Keep::New, 0, "b", ""},
      {{"--undo", "99999999999999999999"}, Keep::Undo, 1000000000, "", ""},
      {{"--undo", "0"},
       Keep::New,
       0,
       "",
       "duskmire: --undo takes a number of commands, 1 or more, not '0'\n"},
      {{"--undo", "-1"},
       Keep::New,
       0,
       "",
       "duskmire: --undo takes a number of commands, 1 or more, not '-1'\n"},
      {{"--undo"},
       Keep::New,
       0,
       "",
       "duskmire: option '--undo' needs a value (see duskmire --help)\n"},
      {{"--journal"},
       Keep::New,
       0,
       "",
       "duskmire: option '--journal' needs a value (see duskmire --help)\n"},
      {{"--undo", "1", "--continue"},
       Keep::New,
       0,
       "",
       "duskmire: --continue and --undo go one at a time (see duskmire --help)\n"},
      {{"--continue", dir + "/missing"},
       Keep::New,
       0,
       "",
       "duskmire: no such folder: '" + dir + "/missing'\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += " '" + arg + "'";
    SCOPED_TRACE("duskmire" + shown);
    const DuskArgs got = Parse(c.args);
    if (!c.refusal.empty()) {
      EXPECT_EQ(got.action, Action::Refuse);
      EXPECT_EQ(got.text, c.refusal);
      continue;
    }
    EXPECT_EQ(got.action, Action::Play);
    EXPECT_EQ(got.keep, c.keep);
    EXPECT_EQ(got.undo, c.undo);
    EXPECT_EQ(got.journal.value_or(""), c.journal);
  }
}

TEST(Args, NoNoticeTurnsTheNoticeOffAsAnOptionOnly) {
  const ScratchFolder world;
  EXPECT_TRUE(Parse({world.dir()}).notice);
  EXPECT_FALSE(Parse({"--no-notice", world.dir()}).notice);
  EXPECT_EQ(Parse({"--", "--no-notice"}).text, "duskmire: no such folder: '--no-notice'\n");
}

TEST(Args, AFileIsNotAFolder) {
  const ScratchFolder world;
  world.write("rooms1.dat", "");
  const std::string file = world.dir() + "/rooms1.dat";
  EXPECT_EQ(Parse({file}).text, "duskmire: not a folder: '" + file + "'\n");
}

TEST(Args, HelpNamesEveryOptionAndTheExitStatus) {
  const std::string help = Parse({"--help"}).text;
  for (const char* part :
       {"--help", "--version", "--continue", "--undo N", "--journal FILE", "WORLD_DIR",
        "rooms1.dat", "enemies3.dat", "items1.dat", "switches3.dat", "Exit status"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.back(), '\n');
}

// Any one of the four files makes a world of its own: an author's unfinished
// world is played (and its missing files reported), not swapped for another.
TEST(Args, TheCurrentFolderWinsWhenItHoldsAnyWorldFile) {
  const ScratchFolder current;
  const ScratchFolder installed;
  EXPECT_EQ(dusk_defaultWorld(current.dir(), installed.dir()), current.dir());
  installed.write("items1.dat", "");
  EXPECT_EQ(dusk_defaultWorld(current.dir(), installed.dir()), installed.dir());
  EXPECT_EQ(dusk_defaultWorld(current.dir(), ""), current.dir());
  for (const char* name : {"rooms1.dat", "enemies3.dat", "items1.dat", "switches3.dat"}) {
    SCOPED_TRACE(name);
    const ScratchFolder own;
    own.write(name, "");
    EXPECT_TRUE(dusk_holdsWorld(own.dir()));
    EXPECT_EQ(dusk_defaultWorld(own.dir(), installed.dir()), own.dir());
  }
  current.write("rooms1.txt", "");
  EXPECT_FALSE(dusk_holdsWorld(current.dir()));
}

}  // namespace

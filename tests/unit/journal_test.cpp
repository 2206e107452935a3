// The journal's format: reading it back, every kind of bad journal, the
// world's hash, the writer, and where a world's journal is kept.
#include "sys/journal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/dusk_keep.h"
#include "scratch_folder.h"
#include "sys/platform.h"

namespace fs = std::filesystem;

namespace {

using Status = journal::ReadResult::Status;

const std::string kHeader = "duskmire-journal 1\nrandom glibc\nworld 0123456789abcdef\n";

// Sets an environment variable while it lives.
class Setting {
 public:
  Setting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Setting() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Journal, WhatTheWriterWritesIsReadBackByteForByte) {
  const std::vector<std::string> turns = {"look\n", "get Lamp\n", std::string("\0\r\n\xff", 4),
                                          "turn 3\nturn 9\n", "\n\n\n"};
  std::string text = journal::Header("glibc", "0123456789abcdef");
  EXPECT_EQ(text, kHeader);
  for (const std::string& turn : turns) text += journal::Turn(turn);
  EXPECT_EQ(journal::Turn("look\n"), "turn 5\nlook\n\n");
  const journal::ReadResult read = journal::Read(text);
  EXPECT_EQ(read.status, Status::Whole);
  EXPECT_EQ(read.journal.random, "glibc");
  EXPECT_EQ(read.journal.world, "0123456789abcdef");
  EXPECT_EQ(read.journal.turns, turns);
  EXPECT_EQ(journal::Read(kHeader).journal.turns.size(), 0u);
}

// Each kind of bad journal: what the reader makes of it, at which line (and,
// when it is damaged, which byte, and what is wrong there), and how many whole
// turns it keeps.
TEST(Journal, BadJournalsAreToldWhereAndCutOnesKeepTheirWholeTurns) {
  using Fault = journal::ReadResult::Fault;
  const std::string one = kHeader + "turn 5\nlook\n\n";  // the second turn's line at byte 68
  struct Case {
    const char* name;
    std::string bytes;
    Status status;
    int line;
    std::string problem;  // a part of it
    std::size_t turns;
    Fault fault = Fault::None;
    std::size_t offset = 0;
  };
  const std::vector<Case> cases = {
      {"empty file", "", Status::Damaged, 1, "not a duskmire journal", 0, Fault::NoLineEnd, 0},
      {"another file", "24 24\nHall\n", Status::Damaged, 1, "not a duskmire journal", 0,
       Fault::NotAsExpected, 0},
      {"version without a number", "duskmire-journal x\n", Status::Damaged, 1, "not a duskmire", 0,
       Fault::NotAsExpected, 0},
      {"version 0", "duskmire-journal 0\n", Status::Damaged, 1, "version", 0, Fault::NotAsExpected,
       0},
      {"header cut in its first line", "duskmire-jour", Status::Damaged, 1, "not a duskmire", 0,
       Fault::NoLineEnd, 0},
      {"newer version", "duskmire-journal 2\nsomething else\n", Status::Newer, 0, "", 0},
      {"huge version", "duskmire-journal 123456789012345678901234\n", Status::Newer, 0, "", 0},
      {"no random line", "duskmire-journal 1\nworld 0123456789abcdef\n", Status::Damaged, 2,
       "'random'", 0, Fault::NotAsExpected, 19},
      {"random without a name", "duskmire-journal 1\nrandom \n", Status::Damaged, 2, "'random'", 0,
       Fault::NotAsExpected, 19},
      {"random name with a blank", "duskmire-journal 1\nrandom gl ibc\n", Status::Damaged, 2,
       "'random'", 0, Fault::NotAsExpected, 19},
      {"no more than the first line", "duskmire-journal 1\n", Status::Damaged, 2, "'random'", 0,
       Fault::NoLineEnd, 19},
      {"short world hash", "duskmire-journal 1\nrandom glibc\nworld 0123\n", Status::Damaged, 3,
       "16 hexadecimal", 0, Fault::NotAsExpected, 32},
      {"upper-case world hash", "duskmire-journal 1\nrandom glibc\nworld 0123456789ABCDEF\n",
       Status::Damaged, 3, "16 hexadecimal", 0, Fault::NotAsExpected, 32},
      {"header without its last line feed",
       "duskmire-journal 1\nrandom glibc\nworld 0123456789abcdef", Status::Damaged, 3,
       "16 hexadecimal", 0, Fault::NoLineEnd, 32},
      {"turn line without a number", one + "turn x\nlook\n\n", Status::Damaged, 7,
       "length of turn 2", 1, Fault::NotAsExpected, 68},
      {"turn line with a CR", one + "turn 5\r\nlook\n\n", Status::Damaged, 7, "length of turn 2", 1,
       Fault::NotAsExpected, 68},
      {"something else than a turn", one + "look\n", Status::Damaged, 7, "length of turn 2", 1,
       Fault::NotAsExpected, 68},
      {"a last line that is no turn line", one + "garbage", Status::Damaged, 7, "length of turn 2",
       1, Fault::NoLineEnd, 68},
      {"turn of no bytes", one + "turn 0\n\n", Status::Damaged, 7, "turn 2 holds no bytes", 1,
       Fault::EmptyTurn, 68},
      {"bytes not followed by a line feed", one + "turn 2\nlook\n\n", Status::Damaged, 8,
       "turn 2 does not end with a line feed after its 2 bytes", 1, Fault::NotEnded, 77},
      {"cut in the turn line", one + "tu", Status::Cut, 7, "", 1},
      {"cut after the turn word", one + "turn ", Status::Cut, 7, "", 1},
      {"cut in the length", one + "turn 1", Status::Cut, 7, "", 1},
      {"cut after the turn line", one + "turn 5\n", Status::Cut, 7, "", 1},
      {"cut in the bytes", one + "turn 5\nlo", Status::Cut, 7, "", 1},
      {"cut before the last line feed", one + "turn 5\nlook\n", Status::Cut, 7, "", 1},
      {"length beyond the file", one + "turn 99999999999999999999999\nlook\n\n", Status::Cut, 7, "",
       1},
      {"the first turn cut", kHeader + "turn 5\nlook", Status::Cut, 4, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const journal::ReadResult read = journal::Read(c.bytes);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.journal.turns.size(), c.turns);
    if (c.status == Status::Newer) {
      EXPECT_GT(read.version, journal::kVersion);
    } else {
      EXPECT_EQ(read.line, c.line);
    }
    EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_EQ(read.offset, c.offset);
  }
}

TEST(Journal, TheWorldHashIsFnv1aOfEachFilesNameSizeAndBytes) {
  EXPECT_EQ(journal::Fnv1a(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(journal::Fnv1a("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(journal::Hex(0xaf63dc4c8601ec8cULL), "af63dc4c8601ec8c");
  EXPECT_EQ(journal::Hex(0x1ULL), "0000000000000001");

  const ScratchFolder world;
  world.write("a.dat", "24 24\r\n");
  fs::create_directory(world.path() / "c.dat");  // a folder is no file: missing
  const std::array<const char*, 3> names = {"a.dat", "b.dat", "c.dat"};
  const std::string expected =
      journal::Hex(journal::Fnv1a("a.dat\n7\n24 24\r\nb.dat\n-\nc.dat\n-\n"));
  EXPECT_EQ(journal::WorldHash(world.path().string(), names), expected);
  world.write("a.dat", "24 24\n");
  EXPECT_NE(journal::WorldHash(world.path().string(), names), expected);
  EXPECT_EQ(journal::RandomSource(), "glibc");
}

TEST(Journal, TheWriterReplacesAppendsAndSaysWhyItFailed) {
  const ScratchFolder folder;
  const std::string file = (folder.path() / "game.journal").string();
  journal::Writer writer(true);
  const std::vector<std::string> kept = {"look\n"};
  ASSERT_TRUE(writer.Replace(file, kHeader, kept));
  ASSERT_TRUE(writer.Add("inv\n"));
  EXPECT_EQ(folder.read("game.journal"), kHeader + "turn 5\nlook\n\nturn 4\ninv\n\n");
  EXPECT_FALSE(fs::exists(file + ".new"));

  journal::Writer again(false);
  ASSERT_TRUE(again.Append(file));
  ASSERT_TRUE(again.Add("n\n"));
  ASSERT_TRUE(again.Replace(file, kHeader, {}));
  EXPECT_EQ(folder.read("game.journal"), kHeader);

  journal::Writer nowhere(false);
  EXPECT_FALSE(nowhere.Replace((folder.path() / "no" / "such").string(), kHeader, {}));
  EXPECT_FALSE(nowhere.error().empty());
  EXPECT_FALSE(nowhere.Append((folder.path() / "no" / "such").string()));
  EXPECT_FALSE(nowhere.Add("look\n"));

  // A folder of the journal's name: the scratch file is written, cannot
  // take the folder's place, and is removed again.
  fs::create_directory(folder.path() / "taken");
  journal::Writer blocked(false);
  EXPECT_FALSE(blocked.Replace((folder.path() / "taken").string(), kHeader, {}));
  EXPECT_FALSE(blocked.error().empty());
  EXPECT_FALSE(fs::exists(folder.path() / "taken.new"));

  // A full disk: the turn cannot be written.
  journal::Writer full(false);
  ASSERT_TRUE(full.Append("/dev/full"));
  EXPECT_FALSE(full.Add("look\n"));
  EXPECT_FALSE(full.error().empty());
}

TEST(KeptGames, TheStateFolderComesFromTheEnvironment) {
  {
    const Setting state("XDG_STATE_HOME", "/var/state");
    EXPECT_EQ(platform::stateFolder(), "/var/state/duskmire");
  }
  const Setting home("HOME", "/home/player");
  for (const char* state : {static_cast<const char*>(nullptr), "", "relative/state"}) {
    const Setting setting("XDG_STATE_HOME", state);
    EXPECT_EQ(platform::stateFolder(), "/home/player/.local/state/duskmire");
  }
  const Setting noHome("HOME", nullptr);
  const Setting noState("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(platform::stateFolder(), "");
}

TEST(KeptGames, EachWorldFolderHasAJournalOfItsOwn) {
  const ScratchFolder worlds;
  fs::create_directories(worlds.path() / "Marsh world!" / "sub");
  fs::create_directories(worlds.path() / "other");
  const std::string marsh = (worlds.path() / "Marsh world!").string();
  const std::string journal = dusk_journalFor(marsh, "/state");
  EXPECT_TRUE(journal.starts_with("/state/Marsh_world_-")) << journal;
  EXPECT_TRUE(journal.ends_with(".journal")) << journal;
  EXPECT_EQ(dusk_journalFor(marsh + "/", "/state"), journal);
  EXPECT_EQ(dusk_journalFor(marsh + "/sub/..", "/state"), journal);
  EXPECT_NE(dusk_journalFor((worlds.path() / "other").string(), "/state"), journal);
  EXPECT_EQ(dusk_journalFor(marsh, ""), "");
  // The current folder is a folder like any other; the root has no name.
  EXPECT_EQ(dusk_journalFor("", "/state"), dusk_journalFor(fs::current_path().string(), "/state"));
  EXPECT_TRUE(dusk_journalFor("/", "/state").starts_with("/state/world-"));
}

}  // namespace

// The silent replay that brings a kept game back, what the turn loop tells
// the journal, and a kept game that cannot be found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/args.h"
#include "game/dusk_end.h"
#include "game/dusk_keep.h"
#include "game/dusk_main.h"
#include "scratch_folder.h"
#include "support.h"
#include "sys/console.h"
#include "sys/journal.h"
#include "sys/platform.h"
#include "world/world.h"

namespace {

const std::string kBanner =
    "\n\n\n\n\n\n\n\n Welcome to Escape from Duskmire - The exciting text based adventure game!!\n";

// Remembers what the turn loop told it.
class Recorder final : public DuskKeeper {
 public:
  void replayed() override { replayedAt = turns.size(); }
  void turnEnded(std::string_view bytes) override { turns.emplace_back(bytes); }

  std::optional<std::size_t> replayedAt;
  std::vector<std::string> turns;
};

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshWorld();
    Room* room = &rooms[24][24];
    rmSetWall(room, 0);
    rmUnlock(room);
    rmSetTitle(room, "Crossroads");
    rmSetDescrip(room, "A muddy crossroads.\n");
    const Item lamp = MakeItem("Lamp", 'g');
    rmAddItem(room, &lamp);
    FreshPlayer();
  }
  void TearDown() override { dusk_release(); }

  // Plays `input` after replaying `turns`; gives standard output.
  std::string play(const std::string& input, const std::vector<std::string>& turns = {}) {
    SetUp();
    ConsoleCapture capture(input);
    keeper = Recorder();
    outcome = dusk_play(turns, &keeper);
    EXPECT_EQ(capture.err(), "");
    return capture.out();
  }

  Recorder keeper;
  DuskOutcome outcome;
};

TEST_F(ReplayTest, TheJournalGetsEachTurnsBytesButNotOneTheInputEndedIn) {
  play("look\n\nget lamp\n  fly \n inv");
  EXPECT_EQ(keeper.replayedAt, 0u);
  // The blank after "fly" was looked at and kept with it; "inv" met the end
  // of the input while it was read: it is not kept.
  EXPECT_EQ(keeper.turns, (std::vector<std::string>{"look\n", "\nget lamp\n", "  fly "}));
  EXPECT_EQ(outcome.replay, DuskOutcome::Replay::Done);
}

TEST_F(ReplayTest, AReplayShowsNothingAndTheGamePlaysOnWhereTheUnbrokenOneWould) {
  const std::string unbroken = play("get lamp\nlook\ninv\nquit\n");
  const std::vector<std::string> turns = keeper.turns;
  ASSERT_EQ(turns.size(), 4u);
  const std::string continued = play("inv\nquit\n", {turns[0], turns[1]});
  EXPECT_EQ(keeper.replayedAt, 0u);
  ASSERT_TRUE(continued.starts_with(kBanner));
  const std::string after = continued.substr(kBanner.size());
  EXPECT_TRUE(unbroken.ends_with(after)) << after;
  EXPECT_TRUE(
      after.starts_with("\nYou are in Crossroads\n\n\n\n||Enter command >> You have one item"))
      << after;
  EXPECT_EQ(keeper.turns, (std::vector<std::string>{"inv\n", "quit\n"}));
  EXPECT_EQ(outcome.ending, DuskEnding::Quit);
}

TEST_F(ReplayTest, AReplayThatDoesNotGoAsKeptStopsSilently) {
  struct Case {
    const char* name;
    std::vector<std::string> turns;
    DuskOutcome::Replay replay;
    std::size_t turn;
  };
  const std::vector<Case> cases = {
      {"a turn reads past what it kept", {"look\n", "inv"}, DuskOutcome::Replay::Differs, 2},
      {"a turn keeps two commands", {"look\ninv\n"}, DuskOutcome::Replay::Differs, 1},
      {"a turn after quit", {"quit\n", "look\n"}, DuskOutcome::Replay::Differs, 1},
      {"quit as the last turn", {"look\n", "quit\n"}, DuskOutcome::Replay::Over, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(play("inv\n", c.turns), "");
    EXPECT_EQ(outcome.replay, c.replay);
    EXPECT_EQ(outcome.turn, c.turn);
    EXPECT_FALSE(keeper.replayedAt.has_value());
    EXPECT_TRUE(keeper.turns.empty());
  }
}

TEST(KeptGame, WithoutAStateFolderThereIsNoKeptGameToPlayOn) {
  const char* home = std::getenv("HOME");
  const std::string saved = home != nullptr ? home : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_STATE_HOME");
  DuskArgs args;
  args.keep = DuskArgs::Keep::Continue;
  ConsoleCapture capture;
  EXPECT_EQ(dusk_keep(args, "."), DUSK_USAGE_ERROR);
  EXPECT_EQ(capture.err(),
            "duskmire: no kept game to play on: no state folder is known here (see duskmire "
            "--help)\n");
  EXPECT_EQ(capture.out(), "");
  if (home != nullptr) ::setenv("HOME", saved.c_str(), 1);
}

// Another game holds the journal: this one says so before a word of the
// game, new, continued or undone alike, and leaves the journal as it was.
TEST(KeptGame, AJournalThatAnotherGameHoldsIsRefusedUntouched) {
  const ScratchFolder folder(WorldFiles{"24 24\nReed Hut\n~A hut.\n~\n0 0 0 0\n0\n", "", "", ""});
  const std::string journal = folder.write("kept.journal", "duskmire-journal 1\n").string();
  const platform::FileLock other(journal::LockFile(journal));
  ASSERT_EQ(other.state(), platform::FileLock::State::Taken);
  for (const DuskArgs::Keep keep :
       {DuskArgs::Keep::New, DuskArgs::Keep::Continue, DuskArgs::Keep::Undo}) {
    DuskArgs args;
    args.keep = keep;
    args.undo = 1;
    args.journal = journal;
    args.worldDir = folder.dir();
    ConsoleCapture capture("look\n");
    EXPECT_EQ(dusk_keep(args, folder.dir()), DUSK_USAGE_ERROR);
    EXPECT_EQ(capture.err(), "duskmire: the game kept in '" + journal +
                                 "' is still open in another window: play on there, or to play "
                                 "another game here, type: duskmire --journal FILE " +
                                 folder.dir() + "\n");
    EXPECT_EQ(capture.out(), "");
  }
  EXPECT_EQ(folder.read("kept.journal"), "duskmire-journal 1\n");
}

}  // namespace

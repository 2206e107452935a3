// The notice of a lost game: the fingerprint and the two-way step that spare
// the puzzle on turns that change nothing it reads, asking it only after the
// others, and telling the losing command once, with how far to go back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/dusk_notice.h"
#include "play_world.h"
#include "support.h"

namespace {

using puzzle::Standing;
using puzzle::Verdict;

class StandingPrint : public PlayWorld {
 protected:
  // A hall (the start) with a lamp, a wolf and a switch; a locked vault to
  // the east, a yard to the west with a way back, a pit to the north without
  // one; a key and bread in the pack.
  void SetUp() override {
    PlayWorld::SetUp();
    Room& hall = open(24, 24, "Hall", "enw");
    open(24, 23, "Yard", "e");
    open(25, 24, "Pit");
    place(hall, "Lamp", 'g');
    addEnemy(hall, "Wolf", 20);
    addSwitch(hall, SW_JOB_UNLOCK, 24, 25);
    open(24, 25, "Vault", "w", true);
    give("OldKey", 'k');
    give("Bread", 'f');
  }
};

TEST_F(StandingPrint, ChangesWithALockOrAnItemsPlaceAndWithNothingElse) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool changes;
  };
  const std::vector<Case> cases = {
      {"a lock opened", [] { rmUnlock(&rooms[24][25]); }, true},
      {"an item on a floor", [] { place(rooms[24][25], "Rope", 'g'); }, true},
      {"an item in the pack", [] { give("Rope", 'g'); }, true},
      {"the pack in another order",
       [] {
         DeleteListItemByIndex(player.inventory, 0);
         give("OldKey", 'k');
       },
       true},
      {"the player's cell (which the watch looks at apart)", [] { player.y = 25; }, false},
      {"an enemy killed", [] { enSetState(&rooms[24][24].enemies[0], EN_DEAD); }, false},
      {"health lost", [] { player.health -= 10; }, false},
      {"a room visited", [] { rmVisit(&rooms[24][24]); }, false},
      {"the switch thrown and off again",
       [] {
         rmSetSwitchState(&rooms[24][24], SW_ON);
         rmSetSwitchState(&rooms[24][24], SW_OFF);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::uint64_t before = dusk_standingPrint();
    c.change();
    EXPECT_EQ(dusk_standingPrint() != before, c.changes);
  }
}

// The notice looks after the winning turn too.
TEST_F(StandingPrint, TheTapeInThePackIsAGameWonNotLost) {
  give("SecurityTape", 't');
  EXPECT_EQ(puzzle::StandingNow().standing, Standing::kWinnable);
}

// A judge that gives the verdicts it was handed, in turn, and counts them.
struct ScriptedJudge {
  std::deque<Verdict> verdicts;
  std::size_t asked = 0;
  DuskLossWatch::Judge judge() {
    return [this] {
      ++asked;
      if (verdicts.empty()) throw std::logic_error("the puzzle was asked once too often");
      Verdict verdict = verdicts.front();
      verdicts.pop_front();
      return verdict;
    };
  }
};

const Verdict kWinnable{Standing::kWinnable, "", 1};
const Verdict kUndecided{Standing::kUndecided, "", 1};
const Verdict kLost{Standing::kLost, "no key for the Vault (24, 25)", 1};

TEST_F(StandingPrint, TheWatchAsksOnlyAfterAChangeAndNamesTheLosingCommandOnce) {
  ScriptedJudge script{{kWinnable, kUndecided, kLost}};
  DuskLossWatch watch(script.judge());
  EXPECT_FALSE(watch.look(0));
  EXPECT_FALSE(watch.look(1));  // nothing changed: not asked
  give("Rope", 'g');
  EXPECT_FALSE(watch.look(2));  // undecided is not lost
  EXPECT_FALSE(watch.look(3));
  player.y = 25;
  EXPECT_TRUE(watch.look(4));
  EXPECT_EQ(watch.lostBy(), 4u);
  EXPECT_EQ(watch.why(), "no key for the Vault (24, 25)");
  player.y = 24;
  EXPECT_FALSE(watch.look(5));  // lost for good: not asked again
  EXPECT_EQ(script.asked, 3u);
  EXPECT_EQ(watch.verdicts(), 3u);
  EXPECT_EQ(watch.unchanged(), 2u);
}

TEST_F(StandingPrint, AMoveIsJudgedUnlessAStepLeadsStraightBack) {
  struct Case {
    const char* what;
    GridCell to;
    bool judged;
    bool gemsInTheHall = false;
  };
  const std::vector<Case> cases = {
      {"into the yard, a step from the hall both ways", {24, 23}, false},
      {"down into the pit, without a way back", {25, 24}, true},
      {"into the locked vault (by a warp)", {24, 25}, true},
      {"far away (by a warp)", {30, 30}, true},
      {"into the yard, the gem rule on the way back", {24, 23}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.gemsInTheHall) {
      for (const char* gem : GEM_NAMES) place(rooms[24][24], gem, 'g');
    }
    ScriptedJudge script{{kWinnable, kWinnable}};
    DuskLossWatch watch(script.judge());
    watch.look(0);
    player.x = c.to.x;
    player.y = c.to.y;
    watch.look(1);
    EXPECT_EQ(script.asked, c.judged ? 2u : 1u);
  }
}

TEST_F(StandingPrint, AGameLostAtItsStartHasNoLosingCommand) {
  ScriptedJudge script{{kLost}};
  DuskLossWatch watch(script.judge());
  EXPECT_FALSE(watch.look(0));
  player.y = 25;
  EXPECT_FALSE(watch.look(1));
  EXPECT_EQ(watch.lostBy(), 0u);
  EXPECT_EQ(script.asked, 1u);
}

// The notice of a kept game: what it says and when. Each command here
// changes the pack, so each is judged.
class Notice : public StandingPrint {
 protected:
  DuskNotice make(std::deque<Verdict> verdicts, bool kept = true) {
    script_.verdicts = std::move(verdicts);
    const DuskNotice::Say say = [this](const std::string& line) { said.push_back(line); };
    const DuskNotice::Undo undo = [kept](std::size_t n) {
      return kept ? "duskmire --undo " + std::to_string(n) : std::string();
    };
    return DuskNotice(say, undo, DuskLossWatch(script_.judge()));
  }
  static void command() { give("Rope", 'g'); }

  std::vector<std::string> said;

 private:
  ScriptedJudge script_;
};

TEST_F(Notice, TheLosingCommandIsToldRightAfterItOnceWithTheQuitToTakeBackToo) {
  DuskNotice notice = make({kWinnable, kWinnable, kLost});
  command();
  notice.commandPlayed();
  EXPECT_TRUE(said.empty());
  command();
  notice.commandPlayed();
  // Going back: the losing command, and the quit typed after it.
  EXPECT_EQ(said, (std::vector<std::string>{
                      "This game can no longer be won: command 2 left no key for the Vault "
                      "(24, 25). To go back, quit and type: duskmire --undo 2"}));
  command();
  notice.commandPlayed();
  EXPECT_EQ(said.size(), 1u);
}

TEST_F(Notice, AKeptGameLostBeforeItsReplayEndedIsToldAsItStartsAgain) {
  DuskNotice notice = make({kWinnable, kWinnable, kLost});
  for (int kept = 0; kept < 3; ++kept) {
    command();
    notice.commandReplayed();
  }
  EXPECT_TRUE(said.empty());
  notice.replayed();
  EXPECT_EQ(said, (std::vector<std::string>{
                      "This game can no longer be won: command 2 left no key for the Vault "
                      "(24, 25). To go back, quit and type: duskmire --undo 3"}));
  command();
  notice.commandPlayed();
  EXPECT_EQ(said.size(), 1u);
}

TEST_F(Notice, AGameNotKeptIsToldWithoutAWayBack) {
  DuskNotice notice = make({kWinnable, kLost}, false);
  notice.replayed();
  command();
  notice.commandPlayed();
  EXPECT_EQ(said, (std::vector<std::string>{
                      "This game can no longer be won: command 1 left no key for the Vault "
                      "(24, 25)."}));
}

}  // namespace

// The walkthrough of docs/walkthrough.md, played on the shipped world with
// the random draws taken out of the game's hands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "data/load.h"
#include "game/dusk_end.h"
#include "game/dusk_main.h"
#include "scratch_folder.h"
#include "support.h"
#include "sys/console.h"
#include "sys/rng.h"

namespace {

// The walkthrough must win on every build of the game, and the builds do not
// share a random generator: the Windows and the browser runtimes draw other
// sequences than glibc does. Two things keep the route independent of them.
// The wandering enemies are placed only in rooms the route never enters,
// wherever a generator puts them. And every fight of the route ends on the
// same command whatever the draws, with health to spare, so it is played with
// the wandering enemies placed by three generators of the kinds C runtimes
// use, and each time fought out with every draw at its lowest (no enemy ever
// hits, every blow does its least) and at its highest (every enemy hits for
// its most, every blow does its most). A fight that ends a command early or
// late puts the rest of the input out of step, which the checks below see.
class WalkthroughDraws : public ::testing::Test {
 protected:
  void TearDown() override {
    rngSetSource({});
    FreshWorld();
  }

  struct Played {
    std::string out;
    std::string errors;
    DuskEnding ending;
  };

  // Loads the shipped world with `placement` drawing the wandering enemies'
  // cells, then plays the walkthrough with every later draw `draw`.
  static Played play(const std::function<int()>& placement, int draw) {
    FreshWorld();
    ConsoleCapture capture(FileBytes(std::string(DUSK_WALKTHROUGH_CASE_DIR) + "/input"));
    rngSetSource(placement);
    LoadWorld(OpenDataFiles(DUSK_WORLD_DIR));
    rngSetSource([draw] { return draw; });
    const DuskEnding ending = dusk_play({}, nullptr).ending;
    dusk_end();
    return {capture.out(), capture.err(), ending};
  }
};

// The generator of the Microsoft C runtime, which the Windows build uses.
std::function<int()> msvcrtRand() {
  return [state = std::uint32_t{1}]() mutable {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
  };
}

// musl's rand(), which the web page drew from before it drew glibc's.
std::function<int()> muslRand() {
  return [old = MuslRandom{}]() mutable { return old.next(); };
}

// glibc's rand() from its start, as the Linux build has it.
std::function<int()> glibcRand() {
  rngRestart();
  return [] { return std::rand(); };
}

TEST_F(WalkthroughDraws, WinsWhereverTheWanderersStandAndWhateverTheFightsDraw) {
  const std::pair<const char*, std::function<int()> (*)()> generators[] = {
      {"glibc", glibcRand}, {"msvcrt", msvcrtRand}, {"musl", muslRand}};
  const char* outOfStep[] = {"Dunno how to",
                             "You cannot leave with the beast in the room!",
                             "is not in your inventory!",
                             "I see no ",
                             "is already dead!",
                             "There's no switch in the room!",
                             "Player dead: GAME OVER!"};
  for (const auto& [name, generator] : generators) {
    for (int draw : {0, 99}) {
      SCOPED_TRACE(std::string(name) + " placement, every draw " + std::to_string(draw));
      const Played played = play(generator(), draw);
      const std::string& out = played.out;
      EXPECT_EQ(played.errors, "");
      for (const char* sign : outOfStep) {
        const std::size_t at = out.find(sign);
        EXPECT_EQ(at, std::string::npos) << "out of step: " << sign << "\n"
                                         << out.substr(at < 600 ? 0 : at - 600, 700);
      }
      EXPECT_EQ(played.ending, DuskEnding::Won);
    }
  }
}

}  // namespace

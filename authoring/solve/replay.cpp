#include "authoring/solve/replay.h"

#include <string>
#include <string_view>
#include <vector>

#include "game/dusk_end.h"
#include "game/dusk_init.h"
#include "game/dusk_main.h"
#include "puzzle/standing.h"
#include "sys/console.h"
#include "sys/rng.h"

namespace authoring::solver {

namespace {

// The game's own start in the folder given, as a fresh run starts.
void StartGame(const std::string& dir) {
  dusk_release();  // dusk_init makes every list afresh
  rngRestart();
  dusk_init(dir);
}

// Notes what each turn read, as a kept game's journal would.
class TurnNotes : public DuskKeeper {
 public:
  explicit TurnNotes(std::vector<std::string>* turns) : turns_(turns) {}
  void replayed() override {}
  void turnEnded(std::string_view bytes) override { turns_->emplace_back(bytes); }

 private:
  std::vector<std::string>* turns_;
};

}  // namespace

Replay ReplayScript(const std::string& dir, const std::string& script, bool judge) {
  rngSetSource({});
  Replay replay;
  {
    ConsoleCapture console(script);
    StartGame(dir);
    TurnNotes notes(&replay.turns);
    replay.ending = dusk_play({}, &notes).ending;
    if (judge) replay.standing = puzzle::StandingNow();
    replay.status = dusk_end();
    replay.inputLeft = console::in().peek() != END_OF_INPUT;
    replay.out = console.out();
  }
  dusk_release();
  return replay;
}

std::size_t CountLoadDraws(const std::string& dir) {
  std::size_t draws = 0;
  rngSetSource([&draws] {
    ++draws;
    return rngGeneratorNext();
  });
  {
    ConsoleCapture console;
    StartGame(dir);
  }
  rngSetSource({});
  dusk_release();
  return draws;
}

}  // namespace authoring::solver

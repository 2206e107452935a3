#include "authoring/solve/replay.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "game/dusk_end.h"
#include "game/dusk_init.h"
#include "game/dusk_main.h"
#include "sys/console.h"
#include "sys/rng.h"

namespace authoring::solver {

namespace {

bool EndsWithEscape(std::string_view out) {
  const std::string ending = std::string(ENDING_LAST_WORDS) + std::string(ENDING_LAST_WAIT);
  return out.ends_with(ending);
}

// The game's own start in the folder given, as a fresh run starts: the game
// never seeds std::rand, which is the same as seeding it with 1.
void StartGame(const std::string& dir) {
  dusk_release();  // dusk_init makes every list afresh
  std::srand(1);
  dusk_init(dir);
}

}  // namespace

Replay ReplayScript(const std::string& dir, const std::string& script) {
  rngSetSource({});
  Replay replay;
  {
    ConsoleCapture console(script);
    StartGame(dir);
    dusk_main();
    replay.status = dusk_end();
    replay.inputLeft = console::in().peek() != END_OF_INPUT;
    replay.out = console.out();
  }
  replay.escaped = EndsWithEscape(replay.out) && replay.status == 1;
  dusk_release();
  return replay;
}

std::size_t CountLoadDraws(const std::string& dir) {
  std::size_t draws = 0;
  rngSetSource([&draws] {
    ++draws;
    return std::rand();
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

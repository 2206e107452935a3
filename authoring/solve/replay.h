// Plays a command script in the real game, in this process: a fresh grid,
// the world's four files loaded by the game's loaders, the random numbers
// restarted as in a fresh run, the script as standard input and the game's
// own turn loop. This, not the solver's simulation, decides whether a route
// wins.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/dusk_main.h"
#include "puzzle/standing.h"

namespace authoring::solver {

struct Replay {
  DuskEnding ending = DuskEnding::Quit;  // how the game says it ended
  bool inputLeft = false;                // the game ended before the script did
  int status = 0;                        // what the game would exit with
  std::string out;                       // what the game printed
  std::vector<std::string> turns;        // what each turn read, as the journal keeps it
  puzzle::Verdict standing;              // with `judge`: whether the game could still be won
};

// Plays `script` on the world in `dir` ("" for the working directory). With
// `judge`, the game as it stands at its end is asked whether it can still be
// won (puzzle::StandingNow).
Replay ReplayScript(const std::string& dir, const std::string& script, bool judge = false);

// How many random numbers loading the world in `dir` draws (its random enemy
// placements): the fights of every game draw theirs after these.
std::size_t CountLoadDraws(const std::string& dir);

}  // namespace authoring::solver

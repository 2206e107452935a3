// `duskmire-world solve --dead-ends`: every way a player can make a world
// that could be won unwinnable (a key spent on the wrong door, a one-way step
// or a warp taken without what is needed beyond it, the gems brought together
// too early), each told in words and shown as a script of commands from the
// start that leads into it, checked in the real game.
//
// Exit statuses: 0 no dead end; 1 dead ends found (also a world that cannot
// be won from its start at all); 2 the folder or a data file cannot be read;
// 3 the puzzle was too big to explore to its end within its limit.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/solve/solve.h"

namespace authoring {

struct DeadEndFound {
  std::string words;  // what was done, and why no way is left
  std::vector<std::string>
      turns;           // the script: a command and its answers a turn; none when not found
  std::string missed;  // why no script was found, when none was
};

struct DeadEnds {
  int status = kExitUndecided;
  std::vector<DeadEndFound> ends;  // in the puzzle's order, the shortest first
  // Status 1 with no dead end: the world cannot be won from its start.
  bool cannotBeWon = false;
  std::string reason;  // why it cannot be read or won, or which limit stopped the search
  // What the search did.
  std::size_t puzzleSituations = 0;
  std::size_t routeSituations = 0;  // in all the searches for scripts
  std::size_t turns = 0;
  std::size_t replays = 0;
  double seconds = 0.0;
};

// Finds the dead ends of the world in `dir` ("" for the working directory):
// the puzzle explored from the start, then, for each dead end, a route search
// into it (each with `limits.routeSituations` steps; `limits.seconds` for all
// of them), whose script the game must play as written into a game that can
// no longer be won.
DeadEnds FindDeadEnds(const std::string& dir, const SolveLimits& limits = {});

// Writes what FindDeadEnds found: each dead end and its script to `out`, the
// summary (and with `stats` the figures) to `err`; gives the exit status.
int ReportDeadEnds(const std::string& dir, const SolveLimits& limits, bool stats, std::ostream& out,
                   std::ostream& err);

}  // namespace authoring

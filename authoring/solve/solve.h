// `duskmire-world solve`: finds a way to win a world under the game's own
// rules and writes the commands that play it, checked in the real game; or
// says what stands in the way.
//
// Exit statuses: 0 a winning script was found (and replayed in the game to
// its ending); 1 the world is proven unwinnable (no order of walking, keys,
// switches and gems reaches the tape even when every fight is won, or the
// first fight of every route is lost whatever the player does); 2 the folder
// or a data file cannot be read, or the command line is wrong; 3 undecided:
// the search ran out of its limits without a winning script.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/cli/command.h"
#include "authoring/model/model.h"

namespace authoring {

inline constexpr int kExitSolved = 0;
inline constexpr int kExitUnwinnable = 1;
inline constexpr int kExitUndecided = 3;

struct SolveLimits {
  std::size_t puzzleSituations = 500000;  // the exhaustive search without fights
  std::size_t routeSituations = 200000;   // steps of the search with fights
  double seconds = 120.0;
  std::size_t proofTurns = 2000000;  // turns fought to prove a first fight lost
};

struct Solution {
  int status = kExitUndecided;
  std::string script;             // the bytes to type, when solved
  std::vector<std::string> plan;  // the route in words, one step a line
  std::string reason;             // why there is no script
  // What the search did.
  std::size_t puzzleSituations = 0;
  std::size_t routeSituations = 0;
  std::size_t turns = 0;  // turns simulated
  std::size_t replays = 0;
  double seconds = 0.0;
};

// Solves the world in `dir` ("" for the working directory).
Solution SolveWorld(const std::string& dir, const SolveLimits& limits = {});

// Why the world in `dir` cannot be loaded at all ("DIR: no such folder",
// "DIR: cannot read FILE, ..."), or "".
std::string UnreadableWorld(const std::string& dir, const Model& model);

// "solve: 12 situations explored (10 of the puzzle, 2 route steps), ...".
std::string SearchFigures(std::size_t puzzleSituations, std::size_t routeSituations,
                          std::size_t turns, std::size_t replays, double seconds);

inline constexpr Option kSolveOptions[] = {
    {"--dead-ends", "", "list the ways a player can make the world unwinnable, each with a script"},
    {"--explain", "", "the plan in words on standard error"},
    {"--stats", "", "how much was searched, on standard error"},
    {"--max-steps", "N", "give up (status 3) after N route steps"},
    {"--max-seconds", "S", "give up (status 3) after S seconds"},
};
inline constexpr Command kSolveCommand{
    "solve", "find a way to win the world in DIR, check it in the game and print its commands",
    kSolveOptions};

// `solve [--dead-ends] [--explain] [--stats] [--max-steps N] [--max-seconds S]
// [DIR]`: the script to `out`; the plan, the figures and why there is no
// script to `err`. With --dead-ends (not with --explain), the dead ends
// instead (authoring/solve/dead_ends.h).
int SolveMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace authoring

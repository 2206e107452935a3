// The search for a winning route through the game as it is played, fights
// included. A route is a list of steps (walk somewhere and do one thing that
// matters: take up the items there, unlock a door, throw a switch, bring the
// gems together, fight), each a list of commands. The steps are tried best
// first, by how far the puzzle says the tape still is; a fight is fought
// blow by blow with the game's own combat code and the random numbers the
// game would draw, trying hits, kicks, thrown weapons, eating and drinking
// in a few orders. A route that reaches the tape is replayed in the real game
// by the caller's verifier, and only then counts.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "authoring/solve/board.h"
#include "puzzle/puzzle.h"

namespace authoring::solver {

using puzzle::Puzzle;

struct SearchLimits {
  std::size_t maxSituations = 200000;  // steps tried in all
  std::size_t fightTurns = 3000;       // simulated turns per fight
  double maxSeconds = 120.0;
};

struct PlanStep {
  std::vector<Command> commands;
  std::vector<std::string> words;  // the step told in words, a sentence each
};

// How the fights in one room went during the search.
struct FightTally {
  int cell = kNoCell;
  int tried = 0;       // times the room was entered with its enemies alive
  int won = 0;         // times a way through was found
  int mostHealth = 0;  // the most health with which it was entered
};

struct SearchReport {
  bool found = false;
  bool exhausted = false;       // nothing left to try within the search's choices
  std::vector<PlanStep> steps;  // the route, when found
  std::size_t situations = 0;   // steps taken from
  std::size_t turns = 0;        // turns simulated
  std::size_t replays = 0;      // candidate scripts played in the game
  std::size_t replaysLost = 0;  // ... that did not reach the ending
  double seconds = 0.0;
  std::vector<FightTally> fights;  // those never won first, then the most tried
};

// Plays a script in the real game; true when it reaches the ending.
using Verifier = std::function<bool(const std::string& script)>;

SearchReport SearchRoute(const Board& board, Draws& draws, const Puzzle* guide,
                         const Verifier& verify, const SearchLimits& limits);

// Plays the turns of a script in the real game, each a command with its
// answers; true when the game reads them as written and can no longer be won
// at their end.
using TurnsVerifier = std::function<bool(const std::vector<std::string>& turns)>;

// The same search aimed at the dead end `end` of `puzzle` (explored to the
// end) instead of the tape, guided by how far the puzzle says its fatal move
// is (Puzzle::towards). A route ends with the command that makes the fatal
// move, from a game that could still be won into one that no longer can; it
// counts once `verify` has played it in the game. Keys and gems that the
// dead end leaves lying are never taken up.
SearchReport SearchDeadEnd(const Board& board, Draws& draws, const Puzzle& puzzle,
                           const Puzzle::DeadEnd& end, const TurnsVerifier& verify,
                           const SearchLimits& limits);

// Why a search found no route, in words: how much it tried (and whether it
// ran out of routes or of its limits), and how its hardest fights went.
// `puzzleTooBig` adds that the puzzle could not rule out a dead end.
std::string NoRouteReason(const Board& board, const SearchReport& report, bool puzzleTooBig);

// The bytes to type for the steps, the ending's two waits included.
std::string ScriptOf(const Board& board, const std::vector<PlanStep>& steps);

// The steps' commands as typed, a command and its answers a turn.
std::vector<std::string> TurnsOf(const Board& board, const std::vector<PlanStep>& steps);

}  // namespace authoring::solver

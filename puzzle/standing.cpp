#include "puzzle/standing.h"

#include "puzzle/board.h"
#include "puzzle/puzzle.h"

namespace puzzle {

Verdict StandingNow(std::size_t maxSituations) {
  const Board board = BoardNow();
  Puzzle puzzle(board);
  const Puzzle::Exploration explored = puzzle.explore(maxSituations);
  Verdict verdict;
  verdict.situations = explored.situations;
  switch (explored.verdict) {
    case Puzzle::Verdict::kWinnable:
      verdict.standing = Standing::kWinnable;
      break;
    case Puzzle::Verdict::kUnwinnable:
      verdict.standing = Standing::kLost;
      verdict.why = puzzle.whyLost();
      break;
    case Puzzle::Verdict::kTooBig:
      break;
  }
  return verdict;
}

}  // namespace puzzle

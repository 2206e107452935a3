// Whether the game as it stands can still be won: the puzzle explored from
// the grid and the player as they are now (BoardNow). "Lost" is sound: no
// order of walking, keys, switches and gems leads to the tape even with every
// fight won. "Can be won" counts every fight ahead as won.
#pragma once

#include <cstddef>
#include <string>

namespace puzzle {

enum class Standing { kWinnable, kLost, kUndecided };

struct Verdict {
  Standing standing = Standing::kUndecided;
  // kLost: why, as the end of a sentence ("no key for the Vault (14, 9)").
  std::string why;
  std::size_t situations = 0;  // explored
};

// The limit on situations explored by one verdict: far more than any world
// played so far needs, small enough to answer within a turn.
inline constexpr std::size_t kVerdictSituations = 200000;

Verdict StandingNow(std::size_t maxSituations = kVerdictSituations);

}  // namespace puzzle

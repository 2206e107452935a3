// The proof that a world is lost in its first fight.
#pragma once

#include <cstddef>

#include "authoring/solve/board.h"

namespace authoring::solver {

// Whether the fight in `room` is lost whatever the player does, when it is
// the first fight of every route: it then starts with full health at the
// same point of the game's random numbers on every route. The player brings
// at most `weapons` weapons and `food` things to eat or drink; every kind of
// turn is tried (a blow at each living enemy, bare-handed or with a weapon,
// eating, taking a weapon or food from the floor, a turn spent otherwise).
// `lost` is false when a way through was found or `budget` turns ran out.
struct FightProof {
  bool lost = false;
  std::size_t turns = 0;
};
FightProof ProveFirstFightLost(const Board& board, Draws& draws, int room, int weapons, int food,
                               std::size_t budget);

}  // namespace authoring::solver

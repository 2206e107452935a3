// The puzzle's board (puzzle/board.h) of a loaded world, made from the model:
// check asks the puzzle whether the world can be won and where its dead ends
// are, and solve searches it.
#pragma once

#include <cstddef>

#include "authoring/model/model.h"
#include "puzzle/board.h"

namespace authoring {

// The board of a loaded model; `loadDraws` is how many random numbers its
// loading drew (where the fights' numbers start; the puzzle needs none).
puzzle::Board MakeBoard(const Model& model, std::size_t loadDraws = 0);

}  // namespace authoring

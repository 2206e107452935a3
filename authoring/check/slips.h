// The slips that load without a word: the world loads, plays, and is not
// the world its author wrote. A count too small for the lines after it, a
// hit factor written as a percentage, a number read as two, a placement
// letter the loader does not know, exit flags that disagree with the room's
// own "Exits:" line, an exit flag other than 0 or 1, a description that ends
// without a line feed, a key that is no key. Each is told at its own line,
// with what to write instead.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "authoring/check/check.h"
#include "authoring/model/model.h"

namespace authoring {

// Every silent slip of the world in `model`, in no particular order.
std::vector<Finding> FindSilentSlips(const Model& model);

// What an enemy record's placement letter other than s and r does; `name`
// is the enemy's.
std::string UnknownPlacementLetter(int letter, const std::string& name);

// The exits a description's "Exits: north, east." line names, as flags in
// the game's order (north, south, east, west); none when the description
// has no such line or it names something else than the four directions
// ("Exits: none." names no exit).
std::optional<std::array<bool, 4>> ExitsLineOf(const std::string& descrip);

}  // namespace authoring

// Guesses at what a world's author meant, for the hints and notes of
// `check`: x and y the wrong way round, a random range written back to
// front, a data file saved under a name close to its own. Each guess is made
// only where it explains a finding better than a slip of one number would.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "authoring/model/model.h"

namespace authoring {

// The cell with x and y the other way round, when it explains a thing (an
// item, a fixed enemy, a switch, a switch's target) in the rock at
// `written`: that cell is a room, and no room stands beside `written`.
std::optional<Cell> SwappedRoomFor(const Model& model, Cell written);

// An open room's exit, by the cell it stands in and its direction.
struct Exit {
  Cell from;
  int direction = 0;
};

// For a room at `written` that cannot be reached: the exit of a room that
// leads into the rock at the cell with x and y the other way round, when no
// exit of another room leads into rock beside `written`.
std::optional<Exit> SwappedCellFor(const Model& model, Cell written);

// A random range line as written, y first: y low, y high, x low, x high.
struct RangeLine {
  int yLow = 0;
  int yHigh = 0;
  int xLow = 0;
  int xHigh = 0;
  bool operator==(const RangeLine&) const = default;
};

// The line of a range as the model holds it.
RangeLine LineOf(const EnemyRange& range);

// "25 27 27 29", as the line is written.
std::string RangeText(const RangeLine& line);

// The open rooms inside a range's rectangle (the part on the grid).
int OpenRoomsIn(const Model& model, const RangeLine& line);

// The range an author likely meant, with the rooms it holds and how it
// differs from the line written ("low and high the other way round", "x
// and y the other way round", ...): for a line the loader refused, the
// pairs put in order (a high bound equal to its low one is taken as the
// highest row, one less than meant); for a valid one that holds no room, or
// that is mostly rock (fewer than half its cells rooms), x and y the other
// way round when that holds rooms (for a mostly rock one, at least twice as
// many). None when no such line holds a room.
struct RangeGuess {
  RangeLine line;
  int rooms = 0;
  std::string how;
};
std::optional<RangeGuess> IntendedRange(const Model& model, const EnemyRange& range);

// The names among `names` (the files of a world's folder) close to the
// missing data file `missing`: not a data file's own name, and, without
// regard to case, the part before the first dot is the missing name's or
// one letter added, left out or changed ("switches.dat", "Rooms1.dat",
// "rooms1.txt", "rooms1.dat.txt" for rooms1.dat).
std::vector<std::string> CloseFileNames(const std::vector<std::string>& names,
                                        const std::string& missing);

}  // namespace authoring

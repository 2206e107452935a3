#include "authoring/check/hint.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/files.h"
#include "sys/text.h"

namespace authoring {

namespace {

std::optional<Exit> ExitInto(const Model& model, Cell target, Cell except) {
  for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
    const Cell neighbour = Neighbour(target, direction);
    if (neighbour == except || !model.isOpen(neighbour)) continue;
    const int back = OppositeExit(direction);
    if (model.at(neighbour).exits[static_cast<std::size_t>(back)]) return Exit{neighbour, back};
  }
  return std::nullopt;
}

bool ValidPair(int low, int high) { return 0 <= low && low < high && high <= GRID_SIZE; }

bool Valid(const RangeLine& line) {
  return ValidPair(line.yLow, line.yHigh) && ValidPair(line.xLow, line.xHigh);
}

RangeLine Swapped(const RangeLine& line) { return {line.xLow, line.xHigh, line.yLow, line.yHigh}; }

// A line the loader refused with its pairs put in order: a pair the other
// way round turned, a high bound equal to its low one taken as the highest
// row or column (the bound is one past it).
std::optional<RangeGuess> Repaired(const Model& model, RangeLine line) {
  bool turned = false;
  bool widened = false;
  auto order = [&](int& low, int& high) {
    if (low > high) {
      std::swap(low, high);
      turned = true;
    } else if (low == high) {
      ++high;
      widened = true;
    }
  };
  order(line.yLow, line.yHigh);
  order(line.xLow, line.xHigh);
  if (!Valid(line)) return std::nullopt;
  std::string how = turned ? "low and high the other way round" : "";
  if (widened) how += std::string(turned ? "; " : "") + "a high bound raised by one";
  RangeGuess guess{line, OpenRoomsIn(model, line), how};
  const int swapped = OpenRoomsIn(model, Swapped(line));
  if (swapped > guess.rooms) {
    guess = {Swapped(line), swapped, how + "; x and y the other way round"};
  }
  if (guess.rooms == 0) return std::nullopt;
  return guess;
}

std::string Folded(std::string_view text) {
  std::string folded;
  for (char c : text) folded += static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
  return folded;
}

// One letter added, left out or changed, or none.
bool WithinOneEdit(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  // Past the first difference the rest must match: shifted by one letter
  // when one is longer, in step when a letter was changed.
  const std::size_t skip = a.size() == b.size() ? 1 : 0;
  if (i + skip > a.size()) return true;
  return a.substr(i + skip) == b.substr(i + 1);
}

}  // namespace

std::optional<Cell> SwappedRoomFor(const Model& model, Cell written) {
  const Cell swapped{written.y, written.x};
  if (written.x == written.y || !model.isOpen(swapped)) return std::nullopt;
  for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
    // A room beside it: a slip of one number explains the cell as well.
    if (model.isOpen(Neighbour(written, direction))) return std::nullopt;
  }
  return swapped;
}

std::optional<Exit> SwappedCellFor(const Model& model, Cell written) {
  const Cell swapped{written.y, written.x};
  if (written.x == written.y || model.isOpen(swapped)) return std::nullopt;
  const std::optional<Exit> into = ExitInto(model, swapped, written);
  if (!into) return std::nullopt;
  for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
    const Cell beside = Neighbour(written, direction);
    if (!OnGrid(beside.x, beside.y) || model.isOpen(beside)) continue;
    // An exit into rock beside the room: a slip of one number explains it as well.
    if (ExitInto(model, beside, written)) return std::nullopt;
  }
  return into;
}

RangeLine LineOf(const EnemyRange& range) {
  return {range.yLow, range.yHigh, range.xLow, range.xHigh};
}

std::string RangeText(const RangeLine& line) {
  return std::to_string(line.yLow) + " " + std::to_string(line.yHigh) + " " +
         std::to_string(line.xLow) + " " + std::to_string(line.xHigh);
}

int OpenRoomsIn(const Model& model, const RangeLine& line) {
  int open = 0;
  for (int x = std::max(line.xLow, 0); x < std::min(line.xHigh, GRID_SIZE); ++x) {
    for (int y = std::max(line.yLow, 0); y < std::min(line.yHigh, GRID_SIZE); ++y) {
      open += model.at({x, y}).open ? 1 : 0;
    }
  }
  return open;
}

std::optional<RangeGuess> IntendedRange(const Model& model, const EnemyRange& range) {
  const RangeLine written = LineOf(range);
  if (!range.valid()) return Repaired(model, written);
  const RangeLine swapped = Swapped(written);
  if (swapped == written) return std::nullopt;
  const int rooms = OpenRoomsIn(model, written);
  const int cells = (written.yHigh - written.yLow) * (written.xHigh - written.xLow);
  const int swappedRooms = OpenRoomsIn(model, swapped);
  const bool better =
      rooms == 0 ? swappedRooms > 0 : 2 * rooms < cells && swappedRooms >= 2 * rooms;
  if (!better) return std::nullopt;
  return RangeGuess{swapped, swappedRooms, "x and y the other way round"};
}

std::vector<std::string> CloseFileNames(const std::vector<std::string>& names,
                                        const std::string& missing) {
  constexpr const char* kDataFiles[] = {DATA_ROOM_FILE, DATA_ENEMY_FILE, DATA_ITEM_FILE,
                                        DATA_SWITCH_FILE};
  const std::string stem = Folded(missing.substr(0, missing.find('.')));
  std::vector<std::string> close;
  for (const std::string& name : names) {
    if (std::find(std::begin(kDataFiles), std::end(kDataFiles), name) != std::end(kDataFiles)) {
      continue;
    }
    if (WithinOneEdit(Folded(name.substr(0, name.find('.'))), stem)) close.push_back(name);
  }
  std::sort(close.begin(), close.end());
  return close;
}

}  // namespace authoring

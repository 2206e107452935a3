#include "game/dusk_notice.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "sys/platform.h"
#include "world/list.h"
#include "world/room.h"
#include "world/rules.h"
#include "world/world.h"

namespace {

// FNV-1a, 64 bits, fed piece by piece.
class Print {
 public:
  void add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= kPrime;
    }
  }
  void add(std::int64_t number) {
    const auto bits = static_cast<std::uint64_t>(number);
    for (int shift = 0; shift < 64; shift += 8) {
      hash_ ^= (bits >> shift) & 0xffU;
      hash_ *= kPrime;
    }
  }
  // A list of items: each name and type, then how many there were, so that
  // one list's end is never read as the next one's start.
  void add(const List* list) {
    std::int64_t count = 0;
    for (const ListNode* node = list == nullptr ? nullptr : list->head; node != nullptr;
         node = node->next, ++count) {
      add(FieldText(node->item.name));
      add(std::int64_t{node->item.type});
    }
    add(count);
  }
  std::uint64_t value() const { return hash_; }

 private:
  static constexpr std::uint64_t kPrime = 0x100000001b3ULL;
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// The game's rooms as the step through an exit asks about them.
struct GameGrid {
  static bool hasExit(GridCell cell, int exit) {
    return rooms[cell.x][cell.y].validExits[exit] != 0;
  }
  static bool isOpen(GridCell cell) { return rooms[cell.x][cell.y].isWall == 0; }
};
constexpr GameGrid kGameGrid;

// True when one step through an exit of `from` enters `to`, an unlocked room
// where the gem rule sends the player nowhere else.
bool stepsInto(GridCell from, GridCell to) {
  const Room& room = rooms[to.x][to.y];
  const auto gemsThere = [&room] {
    GemSet lying;
    for (std::size_t gem = 0; gem < GEM_NAMES.size(); ++gem) {
      lying[gem] = rmItemIsInRoom(&room, GEM_NAMES[gem]) != 0;
    }
    return lying;
  };
  if (room.isLocked != 0 || GemRuleFires(to, gemsThere)) return false;
  for (int dir = 0; dir < static_cast<int>(DIRECTIONS.size()); ++dir) {
    if (StepThrough(kGameGrid, from, dir) == to) return true;
  }
  return false;
}

}  // namespace

std::uint64_t dusk_standingPrint() {
  Print print;
  for (int x = 0; x < GRID_SIZE; ++x) {
    for (int y = 0; y < GRID_SIZE; ++y) {
      const Room& room = rooms[x][y];
      print.add(std::int64_t{room.isLocked});
      print.add(room.items);
    }
  }
  print.add(player.inventory);
  return print.value();
}

bool dusk_twoWayStep(GridCell from, GridCell to) {
  return stepsInto(from, to) && stepsInto(to, from);
}

DuskLossWatch::DuskLossWatch(Judge judge) : judge_(std::move(judge)) {}

bool DuskLossWatch::look(std::size_t command) {
  if (lost_) return false;
  const std::uint64_t print = dusk_standingPrint();
  const GridCell cell{player.x, player.y};
  const bool same = seen_ && print == print_ && (cell == cell_ || dusk_twoWayStep(cell_, cell));
  seen_ = true;
  print_ = print;
  cell_ = cell;
  if (same) {
    ++unchanged_;
    return false;
  }
  ++verdicts_;
  const puzzle::Verdict verdict = judge_();
  if (verdict.standing != puzzle::Standing::kLost) return false;
  lost_ = true;
  if (command == 0) return false;
  lostBy_ = command;
  why_ = verdict.why;
  return true;
}

std::string dusk_lossNotice(std::size_t command, const std::string& why, const std::string& undo) {
  std::string line =
      "This game can no longer be won: command " + std::to_string(command) + " left " + why + ".";
  if (!undo.empty()) line += " To go back, quit and type: " + undo;
  return line;
}

bool dusk_noticeTurnedOff() {
  const char* setting = std::getenv("DUSKMIRE_NO_NOTICE");
  return setting != nullptr && *setting != '\0';
}

DuskNotice::DuskNotice(Say say, Undo undo, DuskLossWatch watch)
    : say_(std::move(say)), undo_(std::move(undo)), watch_(std::move(watch)) {
  watch_.look(0);
}

void DuskNotice::commandReplayed() { watch_.look(++commands_); }

void DuskNotice::replayed() {
  if (watch_.lostBy() != 0) tell();
}

void DuskNotice::commandPlayed() {
  if (watch_.look(++commands_)) tell();
}

void DuskNotice::tell() {
  // The line says to quit, and the quit the player types is kept as one more
  // command: it goes back too, along with the commands since the fatal one.
  const std::size_t back = commands_ - watch_.lostBy() + 2;
  if (say_) say_(dusk_lossNotice(watch_.lostBy(), watch_.why(), undo_(back)));
  platform::gameLost(watch_.why(), watch_.lostBy());
}

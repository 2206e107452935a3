// The solver's view of a world: compact facts about every cell, item, enemy
// and switch (the Board), the game's random numbers in the order it draws
// them, one moment of a game (a Play) and a simulator that carries out one
// command on it as the game would.
//
// Walking, keys, switches, items and the gem and tape rules are followed here
// command by command; every blow of a fight is struck by the game's own
// combat code (world/room, world/enemy) on a scratch room, with the random
// numbers the game would draw at that point. A route found this way is still
// only a candidate: the solver replays its script in the real game before it
// counts (solve/replay.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "authoring/model/board.h"
#include "authoring/model/model.h"
#include "puzzle/board.h"
#include "world/records.h"
#include "world/rules.h"

namespace authoring::solver {

using puzzle::AddBit;
using puzzle::Board;
using puzzle::BoardCell;
using puzzle::BoardEnemy;
using puzzle::BoardItem;
using puzzle::CellAt;
using puzzle::CellOf;
using puzzle::CellX;
using puzzle::CellY;
using puzzle::EnemyNames;
using puzzle::Foe;
using puzzle::HasBit;
using puzzle::IsOpened;
using puzzle::kAtOrigin;
using puzzle::kCarried;
using puzzle::kCells;
using puzzle::kGone;
using puzzle::kLanding;
using puzzle::kNoCell;
using puzzle::kStart;
using puzzle::PlaceName;
using puzzle::Play;

using authoring::MakeBoard;

// The game's random numbers in the order it draws them: the generator's from
// a fresh start (rngRestart, sys/rng.h).
class Draws {
 public:
  int at(std::size_t index);

 private:
  std::vector<int> values_;
};

// FNV-1a over the bytes of values and vectors of plain values, for keys of
// situations.
class Hasher {
 public:
  template <typename T>
  void add(const std::vector<T>& values) {
    add(values.size());
    for (const T& value : values) add(value);
  }
  template <typename T>
  void add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof value; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ULL;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ULL;
};

enum class Verb : std::uint8_t {
  kMove,        // n, s, e, w
  kMoveUnlock,  // "move DIR", answer y, key name: unlocks the room there
  kGet,
  kDrop,
  kEat,
  kDrink,
  kUnlockHere,  // "unlock KEY" in the room the player stands in
  kSwitch,
  kHit,      // at enemy `slot`
  kThrowAt,  // the item, at enemy `slot`
  kWait,     // a command that does nothing ("look")
};

struct Command {
  Verb verb = Verb::kWait;
  std::int8_t dir = -1;
  std::int16_t item = -1;  // whose name is typed
  std::int8_t slot = -1;
};

// The exact bytes a player types for the command, answers included.
std::string CommandText(const Board& board, const Command& command);

enum class Outcome { kGoesOn, kWon, kDied, kInvalid };

// Carries out commands on a Play exactly as the game's turn loop would: the
// command, the gem rule, the tape rule, then the start of the next turn (the
// room's living enemies attack). kInvalid means the game would read the
// command's bytes differently from what was meant (a locked door met by a
// plain move, a question that is not asked, a blocked move), or that the
// command would have no effect at all; the Play is then unspecified.
class Simulator {
 public:
  Simulator(const Board& board, Draws& draws);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // The game at its first prompt: the start room's enemies have attacked.
  // Outcome kDied when they killed the player already.
  Outcome start(Play* play);
  Outcome apply(Play* play, const Command& command);
  // A turn of a fight reduced to its blow: the player strikes enemy `slot`
  // (none when negative), bare-handed or with a weapon, then the room's
  // living enemies attack.
  Outcome blow(Play* play, int slot, bool weapon);

  bool anyAlive(const Play& play, int cell) const;
  bool isLocked(const Play& play, int cell) const;
  // The gems lying on the floor of `cell`.
  GemSet gemsOn(const Play& play, int cell) const;
  // The gem rule fires for a player on `cell` (GemRuleFires, world/rules.h).
  bool gemRuleFires(const Play& play, int cell) const;
  // The tape rule: the pack holds the tape.
  bool holdsTape(const Play& play) const;
  // The item the game would take for `name` from the floor of `cell`, or
  // from the inventory; -1 for none.
  int floorMatch(const Play& play, int cell, const std::string& name) const;
  int packMatch(const Play& play, const std::string& name) const;
  // The items on the floor of `cell`, in the floor's order.
  std::vector<int> floorItems(const Play& play, int cell) const;

  const Board& board() const { return board_; }

 private:
  Outcome startTurn(Play* play);
  Outcome move(Play* play, const Command& command);
  bool consume(Play* play, const Command& command, int type);
  // A key that opened a lock stays in it.
  void useKey(Play* play, int key) const;
  void enemiesAttack(Play* play);
  void strike(Play* play, int slot, bool weapon);
  void loadScratch(const Play& play);
  void saveScratch(Play* play) const;

  const Board& board_;
  Draws& draws_;
  struct Engine;  // the scratch room and the captured console
  std::unique_ptr<Engine> engine_;
};

}  // namespace authoring::solver

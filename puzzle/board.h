// A world reduced to the facts that decide whether it can be won: every
// cell's walls, lock, exits, switch and enemies, every item on a floor or in
// the pack, and where the player stands. Made from the game's grid as it
// stands at any moment (BoardNow), or by the authors' toolkit from a world it
// loaded; the puzzle (puzzle/puzzle.h) and the toolkit's solver work on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/records.h"
#include "world/rules.h"

namespace puzzle {

inline constexpr int kCells = GRID_SIZE * GRID_SIZE;

constexpr int CellAt(int x, int y) { return x * GRID_SIZE + y; }
constexpr int CellX(int cell) { return cell / GRID_SIZE; }
constexpr int CellY(int cell) { return cell % GRID_SIZE; }

constexpr int CellAt(GridCell cell) { return CellAt(cell.x, cell.y); }
constexpr GridCell CellOf(int cell) { return {CellX(cell), CellY(cell)}; }

inline constexpr int kStart = CellAt(START_CELL);
inline constexpr int kLanding = CellAt(GEM_LANDING);  // where the gem rule sends
inline constexpr int kNoCell = -1;

struct BoardItem {
  std::string name;  // as stored
  int type = 0;
  int origin = kNoCell;  // the cell whose floor it lies on at the board's start
  int gem = -1;          // its index in GEM_NAMES, else -1
  bool tape = false;
  bool carried = false;  // in the pack at the board's start (origin: the player's cell)
};

struct BoardEnemy {
  Enemy record;  // as the loader made it
  int cell = kNoCell;
  int slot = 0;  // the number the player types
};

struct BoardCell {
  bool open = false;  // a room, not rock
  bool locked = true;
  std::array<bool, 4> exits{};
  std::string title;
  std::vector<int> items;    // item ids, in the floor's order
  std::vector<int> enemies;  // enemy ids, in slot order
  int switchJob = 0;         // SW_JOB_UNLOCK, SW_JOB_WARP or 0 for none
  int switchTarget = kNoCell;
  // Index among the cells locked at the start where a player can stand:
  // locked rooms, and locked rock a warp or the gem rule leads to (a switch
  // may unlock rock, and a key is not used up on an open lock); -1 for none.
  int lock = -1;
};

struct Board {
  std::vector<BoardCell> cells = std::vector<BoardCell>(kCells);  // by CellAt
  std::vector<BoardItem> items;
  std::vector<BoardEnemy> enemies;
  std::vector<int> lockCells;  // cell of each lock index
  // Cells whose floor a player can stand on only by a switch's warp or the
  // gem rule (rock, or a room no exit leads into).
  std::vector<int> warpTargets;
  int start = kStart;         // where the player stands
  std::size_t loadDraws = 0;  // random numbers the enemy loader drew
  bool hasEnemies(int cell) const { return !cells[static_cast<std::size_t>(cell)].enemies.empty(); }
  const BoardCell& at(int cell) const { return cells[static_cast<std::size_t>(cell)]; }
  // The cell the exit `dir` of the room on `cell` leads into, or kNoCell when
  // the way is shut (StepThrough, world/rules.h).
  int stepThrough(int cell, int dir) const;
  // What the step through an exit asks.
  bool hasExit(GridCell cell, int dir) const {
    return at(CellAt(cell)).exits[static_cast<std::size_t>(dir)];
  }
  bool isOpen(GridCell cell) const { return at(CellAt(cell)).open; }

  // Building a board: a cell's items, enemies and switch are added with
  // these, then finish() numbers the locks.
  void addItem(int cell, const std::string& name, int type, bool carried = false);
  void addEnemy(int cell, const Enemy& record);
  void setSwitch(int cell, int job, int target);
  void finish();
};

// The world as it stands in the game's grid (world/world.h) with the player
// where it is and its pack: living enemies only, every lock as it is now.
Board BoardNow();

// "(3, 4)".
std::string CellName(GridCell cell);
// "Vault (30, 30)", or "(3, 4)" for a cell without a title.
std::string PlaceName(const Board& board, int cell);
// "the Larder (12, 7)", or "the room at (12, 7)" for one without a title.
std::string ThePlace(const Board& board, int cell);
// The enemies `ids` in words: "the Rat King and the Giant Rat", with a
// count for several of one name: "the Giant Rat (x2)".
std::string EnemyNames(const Board& board, const std::vector<int>& ids);

// The exits to take, in order (DIR_NORTH ... DIR_WEST), on a shortest walk
// from `from` to `to` through rooms open now, the gem rule included (a step
// onto the start with the three gems lying there lands on GEM_LANDING);
// every fight on the way counts as won. None when there is no such walk.
std::optional<std::vector<int>> WalkingRoute(const Board& board, int from, int to);

// Where an item is: on its starting floor, carried, gone for good, or (>= 0)
// on the floor of that cell after being dropped there.
inline constexpr std::int16_t kAtOrigin = -3;
inline constexpr std::int16_t kCarried = -1;
inline constexpr std::int16_t kGone = -2;

struct Foe {
  std::int32_t health = 0;
  std::int32_t state = EN_ALIVE;
  bool operator==(const Foe&) const = default;
};

// One moment of a game, at the prompt.
struct Play {
  int cell = kStart;
  int health = FULL_HEALTH;
  std::uint32_t drawn = 0;            // random numbers drawn so far
  std::vector<std::int16_t> where;    // per item
  std::vector<std::int16_t> pack;     // carried item ids, in inventory order
  std::vector<std::int16_t> dropped;  // dropped item ids, in the order dropped
  std::vector<Foe> foes;              // per enemy
  std::vector<std::uint64_t> opened;  // per lock index: unlocked since the start
  bool operator==(const Play&) const = default;
};

// Bit `i` of a set of bits that grows as bits are added.
bool HasBit(const std::vector<std::uint64_t>& bits, int i);
void AddBit(std::vector<std::uint64_t>* bits, int i);

inline bool IsOpened(const Play& play, int lock) { return HasBit(play.opened, lock); }

}  // namespace puzzle

// The world model of the authors' toolkit: a world loaded by the game's own
// loaders, as the game would start on it, with where every record came from
// (file and line), what the loaders told, and the routes a player can take.
// Every subcommand works on it; nothing here prints.
#pragma once

#include <array>
#include <compare>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/origin.h"
#include "world/records.h"
#include "world/rules.h"

namespace authoring {

using Cell = GridCell;

// The game's start cell, and the cell the gem rule sends the player to.
inline constexpr Cell kStartCell = START_CELL;
inline constexpr Cell kGemCell = GEM_LANDING;

// "north" ... "west" for an exit index.
inline const char* DirectionName(int direction) {
  return DIRECTIONS[static_cast<std::size_t>(direction)].word;
}

// A place in a data file: the file's name ("rooms1.dat") and a line counted
// from 1; line 0 for the file as a whole. No file: the world as a whole.
struct Origin {
  std::string file;
  int line = 0;
};

struct ModelItem {
  std::string name;  // as stored (cut to 30 characters)
  int type = 0;      // ITEM_KEY ... ITEM_DRINK, 0 for none
  Origin origin;     // the line of its name
};

struct ModelEnemy {
  std::string name;
  int health = 0;
  int strength = 0;
  double hitPer = 0.0;
  bool random = false;  // drawn from a range rather than a fixed cell
  Origin origin;        // the placement line, or the range line of a random one
  Origin record;        // the line the enemy's record starts on
};

struct ModelSwitch {
  Cell cell;                   // the room it stands in
  int job = SW_JOB_UNLOCK;     // SW_JOB_UNLOCK or SW_JOB_WARP
  std::optional<Cell> target;  // what it works on when thrown; none: nothing
  Cell writtenTarget;          // what its line says, also off the grid
  bool targetTaken = true;     // false: refused, it kept the target before
  Origin origin;               // the switch's line
};

struct ModelRoom {
  Cell cell;
  bool open = false;  // a room, not rock
  bool locked = true;
  std::string title;
  std::string descrip;
  std::array<bool, 4> exits{};
  std::vector<ModelItem> items;     // in the room's order
  std::vector<ModelEnemy> enemies;  // in slot order
  std::optional<ModelSwitch> roomSwitch;
  // The room's records, in file order (a cell may be named twice); the first
  // is where the room "is". Empty for rock.
  std::vector<Origin> records;
  Origin exitsOrigin;                 // the line of the first record's exit flags
  std::array<int, 4> writtenExits{};  // the first record's exit flags as written
  Origin descripClose;                // the last record's closing delimiter
  int delimiter = 0;                  // the last record's delimiter
  Origin lockOrigin;                  // the line of the lock flag that keeps it locked
};

// A random enemy record's rectangle, as written: y first.
struct EnemyRange {
  std::string name;
  int count = 0;
  int yLow = 0;
  int yHigh = 0;
  int xLow = 0;
  int xHigh = 0;
  int placed = 0;         // copies that found a room
  int fullRoomDraws = 0;  // draws that met a room with five enemies
  Origin origin;          // the range line
  Origin record;
  // 0 <= low < high <= 50 for both pairs: the loader placed from it.
  bool valid() const;
};

// An enemy record as written, whether or not a copy of it was placed.
struct EnemyRecord {
  std::string name;
  int health = 0;
  double hitPer = 0.0;
  bool splitDecimal = false;  // one number such as 0.8 read as two (data/origin.h)
  int count = 0;
  int letter = 0;      // the placement letter
  Origin origin;       // the name's line
  Origin hitOrigin;    // the hit factor's line
  Origin countOrigin;  // the count's line
};

// A fixed enemy placement that a full room refused.
struct LostEnemy {
  std::string name;
  Cell cell;
  Origin origin;  // the placement line
  Origin record;
};

// What the loaders told, with its kind as they tell it (data/origin.h).
struct LoadReport {
  DataProblem kind = DataProblem::kNote;
  Origin origin;
  std::string text;
};

// A data file's lines that end in a carriage return (CR LF line ends).
struct CarriageReturns {
  std::string file;
  int firstLine = 0;
  int lines = 0;
};

struct Model {
  std::string dir;  // the folder as given ("" for the working directory)
  std::vector<ModelRoom> cells = std::vector<ModelRoom>(GRID_SIZE * GRID_SIZE);  // x * 50 + y
  std::vector<Cell> openRooms;  // x then y, ascending
  std::vector<EnemyRange> ranges;
  std::vector<EnemyRecord> enemyRecords;  // in file order
  std::vector<LostEnemy> lostEnemies;
  // Every switch line placed, in file order, those a later line for the same
  // room replaced included.
  std::vector<ModelSwitch> switchLines;
  Origin warpCount;  // the line of the warp count, when it was read
  int warpCountValue = 0;
  Origin unreadSwitchText;          // the first text after the last warp line; line 0: none
  std::vector<LoadReport> reports;  // in the order told
  // Data files that could not be opened, and those that opened but are no
  // plain file (a folder of that name reads as an empty file).
  std::vector<std::string> missingFiles;
  std::vector<std::string> unreadableFiles;
  // When a data file is missing: the names of the plain files in the folder,
  // among which a misnamed one may be.
  std::vector<std::string> folderFiles;
  std::vector<CarriageReturns> carriageReturns;

  ModelRoom& at(Cell cell) { return cells[static_cast<std::size_t>(cell.x * GRID_SIZE + cell.y)]; }
  const ModelRoom& at(Cell cell) const {
    return cells[static_cast<std::size_t>(cell.x * GRID_SIZE + cell.y)];
  }
  bool isOpen(Cell cell) const { return OnGrid(cell.x, cell.y) && at(cell).open; }
  // For the step through an exit (StepThrough, world/rules.h).
  bool hasExit(Cell cell, int exit) const { return at(cell).exits[static_cast<std::size_t>(exit)]; }
};

// Loads the world in `dir` ("" for the working directory; a slash at its end
// is dropped) with the game's loaders, drawing the random placements exactly
// as the game does. Uses the
// game's grid, whose rooms are left as loaded but without their item lists
// (released).
Model LoadModel(const std::string& dir);

// The cells that hold an item of that name (compared as the game does,
// without regard to case), with repeats for several items.
std::vector<Cell> CellsHolding(const Model& model, const std::string& name);

// Where a player can get from the start, generously: walking through exits
// into open rooms (into a locked room once any key has been reached, or a
// switch that unlocks it), warp switches into open rooms, and the gem rule
// once every gem can be reached, when its landing is a room. Keys are
// counted separately by the checker, since each one stays in the lock it
// opens.
struct Reach {
  std::set<Cell> cells;
  bool keyFound = false;
  std::set<Cell> released;  // locked rooms a reached unlock switch opens
  bool gemRule = false;     // the gems can be brought together
};
struct ReachOptions {
  bool gemRule = true;
  Cell start = kStartCell;
};
Reach ComputeReach(const Model& model, const ReachOptions& options = {});

// The open rooms from which one of `targets` can be reached by the same
// generous rules, with the keys, switches and gem rule that `from` found.
std::set<Cell> CellsReaching(const Model& model, const Reach& from,
                             const std::vector<Cell>& targets);

// What check and map say of a data file that is missing, as the game says
// it: "cannot be opened (missing, or not readable); no switches", with "in
// the current folder" when `here`; and of one that is no plain file.
std::string MissingFileText(const std::string& file, bool here);
std::string UnreadableFileText(const std::string& file);

// The text of a cell for messages: "(x, y)".
std::string CellName(Cell cell);

// The gems' names for messages: "Ruby, Sapphire and Diamond".
std::string GemNames();

}  // namespace authoring

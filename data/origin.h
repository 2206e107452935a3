// Where the records of a loaded world came from: the line of every room
// record, placed item, enemy copy and switch, and every report the loaders
// gave. The loaders fill it only while a recorder is set: the authors'
// toolkit sets one, the game never does, so the game loads exactly as
// without it.
#pragma once

#include <string>
#include <vector>

// What a report to a world's author tells, for tools that sort them.
enum class DataProblem {
  kStopped,  // the file breaks its format here; nothing after it loads
  kLost,     // something written did not reach the world as written
  kCut,      // a text was cut to fit its field
  kNote,     // explains the report before it
};

struct RoomOrigin {
  int x;
  int y;
  int line;       // the record's cell
  int exitsLine;  // the first exit flag
  int lockLine;
  int lock;              // the lock flag as written
  int exits[4];          // the exit flags as written, north, south, east, west
  int descripCloseLine;  // the closing delimiter's line
  int delimiter;
};

// One placed item; the items of a room follow the file's order.
struct ItemOrigin {
  int x;
  int y;
  int line;  // the item's name
};

// One enemy copy that was placed; the copies of a room follow slot order.
struct EnemyOrigin {
  int x;
  int y;
  int recordLine;
  int line;  // the fixed placement line, or the range line
  bool random;
};

// One enemy record as written, before any copy is placed.
struct EnemyRecordOrigin {
  int line;  // the name
  std::string name;
  int health;
  int hitLine;
  double hitPer;
  // The hit factor began at a point right after the strength's digits: one
  // number such as 0.8 was read as two, the strength 0 and the hit factor .8.
  bool splitDecimal;
  int countLine;
  int count;
  int letter;
};

// A fixed placement whose room already held five enemies.
struct LostEnemyOrigin {
  int x;
  int y;
  int recordLine;
  int line;
  std::string name;
};

// A random record's range line and what became of its copies.
struct RangeOrigin {
  std::string name;
  int recordLine;
  int line;
  int yLow;
  int yHigh;
  int xLow;
  int xHigh;
  int count;
  int placed = 0;
  int fullRoomDraws = 0;  // draws that met a room with five enemies
};

// One placed switch; a later line for the same room replaces the switch.
struct SwitchOrigin {
  int x;
  int y;
  int line;
  int job;
  int targetX;  // as written
  int targetY;
  bool targetTaken;  // false: refused, the switch keeps the one before
};

// Where the switch file's warp count stood, and the first text after the
// last warp-switch line, which nothing reads (line 0: none).
struct SwitchEndOrigin {
  int warpCountLine = 0;
  int warpCount = 0;
  int unreadLine = 0;
};

struct DataReport {
  std::string file;
  int line;  // 0: the file as a whole
  DataProblem kind;
  std::string problem;
};

struct DataOrigins {
  std::vector<RoomOrigin> rooms;
  std::vector<ItemOrigin> items;
  std::vector<EnemyOrigin> enemies;
  std::vector<LostEnemyOrigin> lostEnemies;
  std::vector<RangeOrigin> ranges;
  std::vector<EnemyRecordOrigin> enemyRecords;
  std::vector<SwitchOrigin> switches;
  SwitchEndOrigin switchEnd;
  std::vector<DataReport> reports;
};

// Starts recording into `origins`; nullptr stops. The recorder is not owned.
void SetOriginRecorder(DataOrigins* origins);
// The recorder set, or nullptr (always, in the game).
DataOrigins* OriginRecorder();

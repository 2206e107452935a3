#include "data/enread.h"

#include <string>

#include "data/files.h"
#include "data/utils.h"
#include "sys/console.h"
#include "sys/rng.h"
#include "world/enemy.h"
#include "world/room.h"
#include "world/world.h"

namespace {

constexpr const char* kFile = DATA_ENEMY_FILE;

// A random record's rectangle: [yLow, yHigh) x [xLow, xHigh), read y first.
struct Range {
  int yLow = 0;
  int yHigh = 0;
  int xLow = 0;
  int xHigh = 0;
};

bool broken(InStream* stream, int recordLine, const char* problem) {
  ReportBrokenRecord(kFile, stream, recordLine, problem);
  return false;
}

// Name, health, strength and hit factor of the record that starts on `line`
// into the scratch enemy.
bool readKind(InStream* stream, int line, Enemy* scratch) {
  char name[NAME_LEN] = {};
  bool cut = false;
  ReadLine(name, NAME_LEN, stream, &cut);
  if (cut) {
    ReportDataProblem(kFile, line, "enemy name longer than 30 characters; cut to its first 30",
                      DataProblem::kCut);
  }
  enSetName(scratch, name);
  int health = 0;
  int strength = 0;
  double hitPer = 0.0;
  if (!ReadInt(stream, &health))
    return broken(stream, line, "expected the enemy's health, a number");
  enSetHealth(scratch, health);
  if (!ReadInt(stream, &strength))
    return broken(stream, line, "expected the enemy's strength, a number");
  const bool split = stream->peek() == '.';
  SkipSpace(stream);
  const int hitLine = stream->line();
  if (!ReadReal(stream, &hitPer))
    return broken(stream, line, "expected the enemy's hit factor, a number");
  enSetStrength(scratch, strength);
  enSetHitPer(scratch, hitPer);
  if (DataOrigins* origins = OriginRecorder()) {
    origins->enemyRecords.push_back({line, name, health, hitLine, hitPer, split, 0, 0, 0});
  }
  return true;
}

bool readPlacementKind(InStream* stream, int line, int* count, int* letter) {
  SkipSpace(stream);
  const int countLine = stream->line();
  if (!ReadInt(stream, count)) return broken(stream, line, "expected the number of placements");
  if (SkipSpace(stream) == END_OF_INPUT) return broken(stream, line, "expected a placement letter");
  *letter = stream->get();
  if (DataOrigins* origins = OriginRecorder()) {
    EnemyRecordOrigin& record = origins->enemyRecords.back();
    record.countLine = countLine;
    record.count = *count;
    record.letter = *letter;
  }
  return true;
}

// Fixed cells, one line each.
bool placeFixed(InStream* stream, int recordLine, int count, const Enemy& scratch) {
  for (int i = 0; i < count; ++i) {
    SkipSpace(stream);
    const int line = stream->line();
    int x = 0;
    int y = 0;
    if (!ReadInt(stream, &x) || !ReadInt(stream, &y)) {
      return broken(stream, recordLine, "expected a placement line, two numbers");
    }
    if (!OnGrid(x, y)) {
      ReportDataProblem(
          kFile, line,
          "placement " + CellText(x, y) + " is off the 50 x 50 grid; placement skipped");
      continue;
    }
    const bool placed = rmAddEnemy(&rooms[x][y], &scratch) != 0;  // a full room says so itself
    if (DataOrigins* origins = OriginRecorder()) {
      if (placed) {
        origins->enemies.push_back({x, y, recordLine, line, false});
      } else {
        origins->lostEnemies.push_back(
            {x, y, recordLine, line, std::string(FieldText(scratch.name))});
      }
    }
  }
  return true;
}

bool validPair(int low, int high) { return 0 <= low && low < high && high <= GRID_SIZE; }

// Enemy slots still free in the open rooms of the rectangle.
int freeSlots(const Range& range) {
  int free = 0;
  for (int x = range.xLow; x < range.xHigh; ++x) {
    for (int y = range.yLow; y < range.yHigh; ++y) {
      const Room& room = rooms[x][y];
      if (rmIsWall(&room) == 0) free += MAX_ENEMIES - room.numEnemies;
    }
  }
  return free;
}

// One copy into a drawn cell: x before y, walls and full rooms drawn again.
// `origin`, when recording, learns where the copy went.
void placeOneAtRandom(const Range& range, const Enemy& scratch, RangeOrigin* origin) {
  for (;;) {
    const int x = range.xLow + rngNext() % (range.xHigh - range.xLow);
    const int y = range.yLow + rngNext() % (range.yHigh - range.yLow);
    Room* room = &rooms[x][y];
    if (rmIsWall(room) != 0) continue;
    if (rmAddEnemy(room, &scratch) != 0) {
      if (origin != nullptr) {
        ++origin->placed;
        OriginRecorder()->enemies.push_back({x, y, origin->recordLine, origin->line, true});
      }
      return;
    }
    if (origin != nullptr) ++origin->fullRoomDraws;
  }
}

// The range's entry in the recorder, or nullptr when nothing records.
RangeOrigin* recordRange(int recordLine, int line, const Range& range, int count,
                         const Enemy& scratch) {
  DataOrigins* origins = OriginRecorder();
  if (origins == nullptr) return nullptr;
  origins->ranges.push_back({std::string(FieldText(scratch.name)), recordLine, line, range.yLow,
                             range.yHigh, range.xLow, range.xHigh, count});
  return &origins->ranges.back();
}

// `count` copies drawn from the range line's rectangle. The rectangle's free
// slots are counted before each draw, so a draw always has a room to find.
bool placeRandom(InStream* stream, int recordLine, int count, const Enemy& scratch) {
  SkipSpace(stream);
  const int line = stream->line();
  Range range;
  if (!ReadInt(stream, &range.yLow) || !ReadInt(stream, &range.yHigh) ||
      !ReadInt(stream, &range.xLow) || !ReadInt(stream, &range.xHigh)) {
    return broken(stream, recordLine, "expected a range line, four numbers");
  }
  RangeOrigin* origin = recordRange(recordLine, line, range, count, scratch);
  if (!validPair(range.yLow, range.yHigh) || !validPair(range.xLow, range.xHigh)) {
    ReportDataProblem(kFile, line,
                      "range " + std::to_string(range.yLow) + " " + std::to_string(range.yHigh) +
                          " " + std::to_string(range.xLow) + " " + std::to_string(range.xHigh) +
                          " is not y low, y high, x low, x high with 0 <= low < high <= 50; "
                          "no enemy placed");
    return true;
  }
  for (int placed = 0; placed < count; ++placed) {
    if (freeSlots(range) == 0) {
      ReportDataProblem(kFile, line,
                        "no open room of the range has a free enemy slot left; " +
                            std::to_string(count - placed) + " of " + std::to_string(count) +
                            " enemies dropped");
      break;
    }
    placeOneAtRandom(range, scratch, origin);
  }
  return true;
}

// One record; false, after reporting it, where the format breaks.
bool readRecord(InStream* stream, Enemy* scratch) {
  const int line = stream->line();
  if (!readKind(stream, line, scratch)) return false;
  int count = 0;
  int letter = 0;
  if (!readPlacementKind(stream, line, &count, &letter)) return false;
  if (count < 1) return true;
  if (letter == 's') return placeFixed(stream, line, count, *scratch);
  if (letter != 'r') return true;  // any other letter places the enemy nowhere
  console::say("Generating random enemy posisition(s)...");
  const bool read = placeRandom(stream, line, count, *scratch);
  console::say("DONE!\n");
  return read;
}

}  // namespace

int EnemiesReader(InStream* stream) {
  if (stream == nullptr) {
    console::say("Invalid data file passed to EnemiesReader!\n");
    return 0;
  }
  // Every placed enemy is a copy of this one record, alive and with code 404.
  Enemy scratch;
  enCreateEnemy(&scratch);
  enSetState(&scratch, EN_ALIVE);
  // Only blanks, tabs and line feeds lie between records: any other byte, a
  // carriage return too, starts one.
  while (SkipBlankLines(stream) != END_OF_INPUT) {
    if (!readRecord(stream, &scratch)) return 0;
  }
  return 1;
}

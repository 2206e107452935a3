#include "data/roomread.h"

#include <string>

#include "data/utils.h"
#include "sys/console.h"
#include "world/room.h"

namespace {

constexpr const char* kFile = "rooms1.dat";

struct RoomRecord {
  int x = 0;
  int y = 0;
  char title[TITLE_LEN] = {};
  char descrip[DESCRIP_LEN] = {};
  int exits[4] = {};
  int lock = 0;
  // Lines of texts that had to be cut, 0 for none; told when the record loads.
  int titleCutLine = 0;
  int descripCutLine = 0;
};

bool breach(InStream* stream, const std::string& what) {
  ReportBreach(kFile, stream, what);
  return false;
}

void readTitle(InStream* stream, RoomRecord* record) {
  const int line = SkipToText(stream);
  bool cut = false;
  ReadLine(record->title, TITLE_LEN, stream, &cut);
  if (cut) record->titleCutLine = line;
}

// The delimiter and the description up to its closing delimiter.
bool readDescrip(InStream* stream, RoomRecord* record) {
  const int line = stream->line();
  const int delimiter = stream->get();
  if (delimiter == END_OF_INPUT) return breach(stream, "the room's description");
  bool closed = false;
  bool cut = false;
  ReadUntil(record->descrip, DESCRIP_LEN, static_cast<char>(delimiter), stream, &closed, &cut);
  if (!closed) {
    ReportDataProblem(kFile, line,
                      "the description opened with " + DescribeByte(delimiter) +
                          " is never closed; loading stopped here");
    return false;
  }
  if (cut) record->descripCutLine = line;
  return true;
}

// Reads one record; false, after reporting it, where the format breaks.
bool readRecord(InStream* stream, RoomRecord* record) {
  if (!ReadInt(stream, &record->x) || !ReadInt(stream, &record->y)) {
    return breach(stream, "the room's cell (two numbers)");
  }
  readTitle(stream, record);
  if (!readDescrip(stream, record)) return false;
  for (int& exit : record->exits) {
    if (!ReadInt(stream, &exit)) return breach(stream, "the room's four exit flags");
  }
  if (!ReadInt(stream, &record->lock)) return breach(stream, "the room's lock flag");
  return true;
}

void apply(const RoomRecord& record) {
  if (record.titleCutLine != 0) {
    ReportDataProblem(kFile, record.titleCutLine,
                      "title longer than 30 characters; cut to its first 30");
  }
  if (record.descripCutLine != 0) {
    ReportDataProblem(kFile, record.descripCutLine,
                      "description longer than 2000 characters; cut to its first 2000");
  }
  Room* room = &rooms[record.x][record.y];
  rmSetTitle(room, record.title);
  rmSetDescrip(room, record.descrip);
  for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
    if (record.exits[direction] == 1) rmSetValidExit(room, direction);
  }
  if (record.lock == 0) rmUnlock(room);
  rmSetWall(room, 0);
}

}  // namespace

int RoomReader(InStream* stream) {
  if (stream == nullptr) {
    console::complain("Invalid data file passed to RoomReader!\n");
    return 0;
  }
  // Any white space between records, a carriage return included, is no record.
  while (SkipSpace(stream) != END_OF_INPUT) {
    const int line = stream->line();
    RoomRecord record;
    if (!readRecord(stream, &record)) return 0;
    if (!OnGrid(record.x, record.y)) {
      ReportDataProblem(
          kFile, line,
          "room " + CellText(record.x, record.y) + " is off the 50 x 50 grid; record skipped");
      continue;
    }
    apply(record);
  }
  return 1;
}

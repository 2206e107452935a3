#include "data/roomread.h"

#include <string>

#include "data/files.h"
#include "data/utils.h"
#include "sys/console.h"
#include "world/room.h"
#include "world/world.h"

namespace {

constexpr const char* kFile = DATA_ROOM_FILE;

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

bool broken(InStream* stream, int recordLine, const char* problem) {
  ReportBrokenRecord(kFile, stream, recordLine, problem);
  return false;
}

// Reads one record, which starts on `recordLine`; false, after reporting it,
// where the format breaks.
bool readRecord(InStream* stream, int recordLine, RoomRecord* record) {
  if (!ReadInt(stream, &record->x) || !ReadInt(stream, &record->y)) {
    return broken(stream, recordLine, "expected the room's cell, two numbers");
  }
  const int titleLine = SkipToText(stream);
  bool cut = false;
  ReadLine(record->title, TITLE_LEN, stream, &cut);
  if (cut) record->titleCutLine = titleLine;
  const int delimiterLine = stream->line();
  const int delimiter = stream->get();
  if (delimiter == END_OF_INPUT) return broken(stream, recordLine, "expected a description");
  bool closed = false;
  ReadUntil(record->descrip, DESCRIP_LEN, static_cast<char>(delimiter), stream, &closed, &cut);
  if (!closed) {
    ReportLoadingStopped(kFile, delimiterLine, "the description has no closing delimiter");
    return false;
  }
  if (cut) record->descripCutLine = delimiterLine;
  for (int& exit : record->exits) {
    if (!ReadInt(stream, &exit)) return broken(stream, recordLine, "expected four exit flags");
  }
  if (!ReadInt(stream, &record->lock)) return broken(stream, recordLine, "expected the lock flag");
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
  // Only blanks, tabs and line feeds lie between records: any other byte, a
  // carriage return too, starts one.
  while (SkipBlankLines(stream) != END_OF_INPUT) {
    const int line = stream->line();
    RoomRecord record;
    if (!readRecord(stream, line, &record)) return 0;
    if (!OnGrid(record.x, record.y)) {
      ReportDataProblem(kFile, line,
                        "room (" + std::to_string(record.x) + ", " + std::to_string(record.y) +
                            ") is off the 50 x 50 grid; record skipped");
      continue;
    }
    apply(record);
  }
  return 1;
}

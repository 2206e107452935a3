/*
 * Turns the room file's text into open rooms on the grid, one record at a time. RoomReader has
 * readRecord collect a whole record into a RoomRecord, checks its cell against the grid, and only
 * then lets apply change the room and recordOrigin note its lines for a recorder. A record that
 * breaks off midway therefore leaves its room untouched and ends the load. When the exits or lock
 * fail to read, the description just stored is searched for a swallowed cell, to hint at a lost
 * delimiter.
 */
#include "data/roomread.h"

#include <string>
#include <string_view>

#include "data/files.h"
#include "data/utils.h"
#include "sys/console.h"
#include "world/room.h"
#include "world/world.h"

namespace {

constexpr const char* kFile = DATA_ROOM_FILE;

// The cut lines are kept here rather than reported at once, so a record that breaks off or lies
// off the grid gives no report of a cut.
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
  int exitsLine = 0;
  int lockLine = 0;
  int closeLine = 0;
  int delimiter = 0;
};

// A line of nothing but two numbers, as a room's cell is written.
bool looksLikeACell(std::string_view line) {
  int numbers = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    // No digit here means a letter, other text or a lone minus. Past this check at least one digit
    // was consumed, so the loop always advances. "12 7" counts two numbers and passes; "3 4 5"
    // counts three and fails.
    if (i == digits) return false;
    ++numbers;
  }
  return numbers == 2;
}

// Where a description that opened on `openLine` took in a line that looks
// like the next room's cell: its line, or 0.
int swallowedCellLine(std::string_view descrip, int openLine) {
  int line = openLine;
  std::size_t start = 0;
  for (std::size_t end = descrip.find('\n'); end != std::string_view::npos;
       end = descrip.find('\n', start)) {
    if (looksLikeACell(descrip.substr(start, end - start))) return line;
    start = end + 1;
    ++line;
  }
  // The last line has no line feed after it, so the loop never tests it.
  return looksLikeACell(descrip.substr(start)) ? line : 0;
}

// After the exits or the lock failed to read: a description that ran on over
// another room's cell most likely lost its closing delimiter, so say where
// it opened.
void explainRunOnDescription(const RoomRecord& record, int openLine, int closeLine, int delimiter) {
  // Only the stored text is searched: a cell beyond the point where the description was cut is not
  // found, and no note is given.
  const int cellLine = swallowedCellLine(record.descrip, openLine);
  if (cellLine == 0) return;
  const std::string mark = DescribeByte(delimiter);
  ReportDataProblem(kFile, openLine,
                    "the description opened here with " + mark + " runs on to line " +
                        std::to_string(closeLine) +
                        ", over what looks like a room's cell on line " + std::to_string(cellLine) +
                        ": is its closing " + mark + " missing?",
                    DataProblem::kNote);
}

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
  // Skipping first makes the line that of the title itself, even when blank lines follow the cell.
  const int titleLine = SkipToText(stream);
  bool cut = false;
  ReadLine(record->title, TITLE_LEN, stream, &cut);
  if (cut) record->titleCutLine = titleLine;
  const int delimiterLine = stream->line();
  // Whatever byte comes next is the delimiter, a blank included, since no white space is skipped
  // here.
  const int delimiter = stream->get();
  if (delimiter == END_OF_INPUT) return broken(stream, recordLine, "expected a description");
  bool closed = false;
  ReadUntil(record->descrip, DESCRIP_LEN, static_cast<char>(delimiter), stream, &closed, &cut);
  if (!closed) {
    ReportLoadingStopped(kFile, stream, delimiterLine, "the description has no closing delimiter");
    ReportDataProblem(kFile, delimiterLine,
                      "the description opened here with " + DescribeByte(delimiter) +
                          "; the rest of the file holds no closing one",
                      DataProblem::kNote);
    return false;
  }
  if (cut) record->descripCutLine = delimiterLine;
  const int closeLine = stream->line() - (delimiter == '\n' ? 1 : 0);
  record->closeLine = closeLine;
  record->delimiter = delimiter;
  SkipSpace(stream);
  record->exitsLine = stream->line();
  for (int& exit : record->exits) {
    if (!ReadInt(stream, &exit)) {
      // The break is reported first, because the note that may follow explains the report before
      // it.
      broken(stream, recordLine, "expected four exit flags");
      explainRunOnDescription(*record, delimiterLine, closeLine, delimiter);
      return false;
    }
  }
  SkipSpace(stream);
  record->lockLine = stream->line();
  if (!ReadInt(stream, &record->lock)) {
    broken(stream, recordLine, "expected the lock flag");
    explainRunOnDescription(*record, delimiterLine, closeLine, delimiter);
    return false;
  }
  return true;
}

void apply(const RoomRecord& record) {
  if (record.titleCutLine != 0) {
    ReportDataProblem(kFile, record.titleCutLine,
                      "title longer than 30 characters; cut to its first 30", DataProblem::kCut);
  }
  if (record.descripCutLine != 0) {
    ReportDataProblem(kFile, record.descripCutLine,
                      "description longer than 2000 characters; cut to its first 2000",
                      DataProblem::kCut);
  }
  // The index is unchecked here; the caller must have passed the cell through OnGrid.
  Room* room = &rooms[record.x][record.y];
  rmSetTitle(room, record.title);
  rmSetDescrip(room, record.descrip);
  for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
    // Only a flag of exactly 1 opens an exit: 1 0 0 1 opens north and west. Nothing here closes an
    // exit or locks a room, so the result relies on rooms starting as fresh walls.
    if (record.exits[direction] == 1) rmSetValidExit(room, direction);
  }
  if (record.lock == 0) rmUnlock(room);
  rmSetWall(room, 0);
}

void recordOrigin(const RoomRecord& record, int line) {
  if (DataOrigins* origins = OriginRecorder()) {
    // The values are matched to RoomOrigin's members by position, nearly all int, so a swapped
    // pair would still compile.
    origins->rooms.push_back({record.x,
                              record.y,
                              line,
                              record.exitsLine,
                              record.lockLine,
                              record.lock,
                              {record.exits[0], record.exits[1], record.exits[2], record.exits[3]},
                              record.closeLine,
                              record.delimiter});
  }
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
    // A new record each round, since readRecord sets a cut line only when it cuts; a reused one
    // would repeat an earlier room's report.
    RoomRecord record;
    if (!readRecord(stream, line, &record)) return 0;
    if (!OnGrid(record.x, record.y)) {
      ReportDataProblem(kFile, line,
                        "room (" + std::to_string(record.x) + ", " + std::to_string(record.y) +
                            ") is off the 50 x 50 grid; record skipped");
      // The record has been read to its lock flag, so the stream is already in step for the next
      // one.
      continue;
    }
    apply(record);
    recordOrigin(record, line);
  }
  return 1;
}

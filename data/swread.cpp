#include "data/swread.h"

#include <string>

#include "data/files.h"
#include "data/utils.h"
#include "sys/console.h"
#include "world/room.h"
#include "world/switch.h"
#include "world/world.h"

namespace {

constexpr const char* kFile = DATA_SWITCH_FILE;

// One line of either kind: the switch's room and its target.
struct SwitchLine {
  int roomX = 0;
  int roomY = 0;
  int targetX = 0;
  int targetY = 0;
};

using SetTarget = int (*)(Switch*, std::int32_t, std::int32_t);

// The file's records are the header, each switch line and the warp count.
// `line` is where the last record began: a record the file ends before is
// told there, since the end itself has no line to name.
struct Reader {
  InStream* stream;
  int line = 1;
};

// Moves to the next record; false, after telling it, when the file ends
// before `what`.
bool nextRecord(Reader* reader, const std::string& what) {
  if (SkipSpace(reader->stream) == END_OF_INPUT) {
    ReportLoadingStopped(kFile, reader->stream, reader->line, "the file ends before " + what);
    return false;
  }
  reader->line = reader->stream->line();
  return true;
}

bool broken(const Reader& reader, const char* problem) {
  ReportBrokenRecord(kFile, reader.stream, reader.line, problem);
  return false;
}

// The one name of every switch and the number of unlock lines.
bool readHeader(Reader* reader, Switch* scratch, int* count) {
  if (!nextRecord(reader, "the switches' name")) return false;
  std::string name;
  ReadWord(reader->stream, &name);
  if (name.size() >= NAME_LEN) {
    ReportDataProblem(kFile, reader->line,
                      "switch name longer than 30 characters; cut to its first 30",
                      DataProblem::kCut);
  }
  swSetName(scratch, name.c_str());
  if (!ReadInt(reader->stream, count)) {
    return broken(*reader, "expected the number of unlock switches");
  }
  return true;
}

bool readWarpCount(Reader* reader, int* count) {
  if (!nextRecord(reader, "the number of warp switches")) return false;
  if (!ReadInt(reader->stream, count)) {
    return broken(*reader, "expected the number of warp switches");
  }
  if (DataOrigins* origins = OriginRecorder()) {
    origins->switchEnd.warpCountLine = reader->line;
    origins->switchEnd.warpCount = *count;
  }
  return true;
}

// The toolkit learns where text that the game never reads begins.
void recordUnread(InStream* stream) {
  DataOrigins* origins = OriginRecorder();
  if (origins == nullptr || SkipSpace(stream) == END_OF_INPUT) return;
  origins->switchEnd.unreadLine = stream->line();
}

// `count` lines of one kind: each target goes into the scratch switch, which
// is then copied into the line's room. A room off the grid skips its line.
bool readLines(Reader* reader, int count, const std::string& lineName, SetTarget setTarget,
               Switch* scratch) {
  const std::string expected = "expected " + lineName + ", four numbers";
  for (int i = 0; i < count; ++i) {
    if (!nextRecord(reader, lineName)) return false;
    SwitchLine read;
    if (!ReadInt(reader->stream, &read.roomX) || !ReadInt(reader->stream, &read.roomY) ||
        !ReadInt(reader->stream, &read.targetX) || !ReadInt(reader->stream, &read.targetY)) {
      return broken(*reader, expected.c_str());
    }
    if (!OnGrid(read.roomX, read.roomY)) {
      ReportDataProblem(kFile, reader->line,
                        "switch room " + CellText(read.roomX, read.roomY) +
                            " is off the 50 x 50 grid; line skipped");
      continue;
    }
    // A refused target is told by the setter; the switch keeps the one before.
    const bool taken = setTarget(scratch, read.targetX, read.targetY) != 0;
    rmSetSwitch(&rooms[read.roomX][read.roomY], scratch);
    if (DataOrigins* origins = OriginRecorder()) {
      origins->switches.push_back(
          {read.roomX, read.roomY, reader->line, scratch->job, read.targetX, read.targetY, taken});
    }
  }
  return true;
}

}  // namespace

int SwitchesReader(InStream* stream) {
  if (stream == nullptr) {
    console::complain("Invalid data file passed to SwitchesReader!\n");
    return 0;
  }
  Reader reader{stream};
  Switch scratch;
  swCreateSwitch(&scratch);
  int count = 0;
  if (!readHeader(&reader, &scratch, &count)) return 0;
  swSetJob(&scratch, SW_JOB_UNLOCK);
  if (!readLines(&reader, count, "an unlock-switch line", swSetUnlockXY, &scratch)) return 0;
  swSetJob(&scratch, SW_JOB_WARP);
  swSetUnlockXY(&scratch, SW_NO_TARGET, SW_NO_TARGET);
  if (!readWarpCount(&reader, &count)) return 0;
  if (!readLines(&reader, count, "a warp-switch line", swSetWarpXY, &scratch)) return 0;
  recordUnread(stream);
  return 1;
}

#include "data/swread.h"

#include <string>

#include "data/utils.h"
#include "sys/console.h"
#include "world/room.h"
#include "world/switch.h"

namespace {

constexpr const char* kFile = "switches3.dat";

// One line of either kind: the switch's room and its target.
struct SwitchLine {
  int roomX = 0;
  int roomY = 0;
  int targetX = 0;
  int targetY = 0;
};

using SetTarget = int (*)(Switch*, std::int32_t, std::int32_t);

bool breach(InStream* stream, const std::string& what) {
  ReportBreach(kFile, stream, what);
  return false;
}

// The one name of every switch and the number of unlock lines.
bool readHeader(InStream* stream, Switch* scratch, int* count) {
  const int line = SkipToText(stream);
  std::string name;
  if (!ReadWord(stream, &name)) return breach(stream, "the switches' name");
  if (name.size() >= NAME_LEN) {
    ReportDataProblem(kFile, line, "switch name longer than 30 characters; cut to its first 30");
  }
  swSetName(scratch, name.c_str());
  if (!ReadInt(stream, count)) return breach(stream, "the number of unlock switches");
  return true;
}

// `count` lines of one kind: each target goes into the scratch switch, which
// is then copied into the line's room. A room off the grid skips its line.
bool readLines(InStream* stream, int count, const std::string& lineName, SetTarget setTarget,
               Switch* scratch) {
  for (int i = 0; i < count; ++i) {
    SkipSpace(stream);
    const int line = stream->line();
    SwitchLine read;
    if (!ReadInt(stream, &read.roomX) || !ReadInt(stream, &read.roomY) ||
        !ReadInt(stream, &read.targetX) || !ReadInt(stream, &read.targetY)) {
      return breach(stream, lineName + " (four numbers)");
    }
    if (!OnGrid(read.roomX, read.roomY)) {
      ReportDataProblem(kFile, line,
                        "switch room " + CellText(read.roomX, read.roomY) +
                            " is off the 50 x 50 grid; line skipped");
      continue;
    }
    // A refused target is told by the setter; the switch keeps the one before.
    setTarget(scratch, read.targetX, read.targetY);
    rmSetSwitch(&rooms[read.roomX][read.roomY], scratch);
  }
  return true;
}

}  // namespace

int SwitchesReader(InStream* stream) {
  if (stream == nullptr) {
    console::complain("Invalid data file passed to SwitchesReader!\n");
    return 0;
  }
  Switch scratch;
  swCreateSwitch(&scratch);
  int count = 0;
  if (!readHeader(stream, &scratch, &count)) return 0;
  swSetJob(&scratch, SW_JOB_UNLOCK);
  if (!readLines(stream, count, "an unlock-switch line", swSetUnlockXY, &scratch)) return 0;
  swSetJob(&scratch, SW_JOB_WARP);
  swSetUnlockXY(&scratch, SW_NO_TARGET, SW_NO_TARGET);
  if (!ReadInt(stream, &count)) {
    ReportBreach(kFile, stream, "the number of warp switches");
    return 0;
  }
  if (!readLines(stream, count, "a warp-switch line", swSetWarpXY, &scratch)) return 0;
  return 1;
}

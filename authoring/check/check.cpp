#include "authoring/check/check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/check/accept.h"
#include "authoring/check/cause.h"
#include "authoring/check/hint.h"
#include "authoring/check/slips.h"
#include "authoring/cli/command.h"
#include "authoring/cli/words.h"
#include "authoring/model/board.h"
#include "data/files.h"
#include "puzzle/puzzle.h"
#include "sys/text.h"
#include "world/room.h"
#include "world/switch.h"

namespace authoring {

namespace {

// The data files in the order they load; findings are sorted so.
constexpr int FileRank(std::string_view file) {
  constexpr std::string_view kOrder[] = {DATA_ROOM_FILE, DATA_ENEMY_FILE, DATA_ITEM_FILE,
                                         DATA_SWITCH_FILE};
  for (int i = 0; i < 4; ++i) {
    if (file == kOrder[i]) return i;
  }
  return 4;
}

// Files whose stop a finding may follow from, a bit each.
using FileSet = unsigned;
constexpr FileSet FileBit(std::string_view file) { return 1U << FileRank(file); }
constexpr FileSet kRoomsLost = FileBit(DATA_ROOM_FILE);
// What the player can reach: the rooms, the keys, the switches.
constexpr FileSet kReachLost = kRoomsLost | FileBit(DATA_ITEM_FILE) | FileBit(DATA_SWITCH_FILE);

// A finding and the notes that belong to it, listed right after it.
struct Group {
  Finding finding;
  std::vector<Finding> notes;
  FileSet follows = 0;  // the files whose stop may bring it about
  bool keep = false;    // never folded: a stop, its cause, a file's line ends
};

// A file whose loading stopped, and the slip that stopped it when known.
struct Stop {
  std::string file;
  int from = 0;  // the first line whose findings in the file may follow
  std::size_t group = 0;
  std::optional<Cause> cause;
};

class Findings {
 public:
  Group& add(Severity severity, Origin origin, std::string text, std::string_view name = "") {
    groups_.push_back(
        {{severity, std::move(origin), std::move(text), std::string(name)}, {}, follows_});
    return groups_.back();
  }
  // The findings added from now on may follow from a stop in these files.
  void follow(FileSet files) { follows_ = files; }
  Group& error(Origin origin, std::string text) {
    return add(Severity::kError, std::move(origin), std::move(text));
  }
  Group& warning(Origin origin, std::string_view name, std::string text) {
    return add(Severity::kWarning, std::move(origin), std::move(text), name);
  }
  static void note(Group& group, Origin origin, std::string text) {
    group.notes.push_back({Severity::kNote, std::move(origin), std::move(text)});
  }

  // The groups from `first` on in the order of the files and their lines.
  void sortFrom(std::size_t first) {
    std::stable_sort(groups_.begin() + static_cast<std::ptrdiff_t>(first), groups_.end(),
                     [](const Group& a, const Group& b) {
                       return std::pair(rank(a.finding.origin), a.finding.origin.line) <
                              std::pair(rank(b.finding.origin), b.finding.origin.line);
                     });
  }
  std::size_t size() const { return groups_.size(); }
  Group& group(std::size_t index) { return groups_[index]; }

  // Folds each finding that may only follow from a stop into one note after
  // the stop's report; the loader's notes there that the cause tells better
  // (at the cause's line) go too.
  void fold(const std::vector<Stop>& stops) {
    std::vector<std::optional<std::size_t>> behind;
    std::vector<int> folded(stops.size(), 0);
    for (const Group& group : groups_) {
      behind.push_back(stopBehind(group, stops));
      if (behind.back()) ++folded[*behind.back()];
    }
    for (std::size_t i = 0; i < stops.size(); ++i) {
      Group& group = groups_[stops[i].group];
      if (stops[i].cause) {
        std::erase_if(group.notes, [&](const Finding& note) {
          return note.origin.line == stops[i].cause->origin.line;
        });
      }
      if (folded[i] == 0) continue;
      note(group, group.finding.origin,
           Plural(folded[i], "more finding", "more findings") +
               " may follow from loading stopping here; fix the cause above and check again "
               "(--all lists them)");
    }
    std::vector<Group> kept;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      if (!behind[i]) kept.push_back(std::move(groups_[i]));
    }
    groups_ = std::move(kept);
  }

  std::vector<Finding> flat() const {
    std::vector<Finding> all;
    for (const Group& group : groups_) {
      all.push_back(group.finding);
      all.insert(all.end(), group.notes.begin(), group.notes.end());
    }
    return all;
  }

 private:
  static int rank(const Origin& origin) { return FileRank(origin.file); }

  // The first stop a finding may follow from: one in a file whose loss can
  // bring it about, or one in its own file before it, from the cause on.
  static std::optional<std::size_t> stopBehind(const Group& group, const std::vector<Stop>& stops) {
    if (group.keep) return {};
    const Origin& origin = group.finding.origin;
    for (std::size_t i = 0; i < stops.size(); ++i) {
      if ((group.follows & FileBit(stops[i].file)) != 0) return i;
      if (origin.file == stops[i].file && origin.line >= stops[i].from) return i;
    }
    return {};
  }

  std::vector<Group> groups_;
  FileSet follows_ = 0;
};

Origin RoomsFile() { return {DATA_ROOM_FILE, 0}; }

// "(24, 24) 'Crossroads'" for a room, "(24, 25)" for rock.
std::string RoomName(const Model& model, Cell cell) {
  if (!model.isOpen(cell)) return CellName(cell);
  return CellName(cell) + " '" + model.at(cell).title + "'";
}

// " (x and y the wrong way round? ...)" for a thing in the rock at `cell`
// when the same numbers the other way round name a room that explains it.
std::string SwapHint(const Model& model, Cell cell) {
  const std::optional<Cell> swapped = SwappedRoomFor(model, cell);
  if (!swapped) return "";
  return " (" + RoomName(model, *swapped) +
         " is a room: are x and y the wrong way round? a cell is written x first)";
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// --- What the loaders told ------------------------------------------------

// "y 25 to 26, x 27 to 28": the cells a valid range draws from.
std::string RangeCells(const EnemyRange& range) {
  return "y " + std::to_string(range.yLow) + " to " + std::to_string(range.yHigh - 1) + ", x " +
         std::to_string(range.xLow) + " to " + std::to_string(range.xHigh - 1);
}

constexpr const char* kRangeOrder =
    "the range line gives y first (y low, y high, x low, x high), each high bound one past the "
    "highest";

// The range the loader refused or found no room in: what it likely meant,
// and for a valid one that it holds no open room.
void ExplainRange(const Model& model, const Origin& origin, Group& group) {
  for (const EnemyRange& range : model.ranges) {
    if (range.origin.line != origin.line) continue;
    const std::optional<RangeGuess> guess = IntendedRange(model, range);
    if (!range.valid()) {
      if (!guess) continue;
      Findings::note(group, range.origin,
                     "likely meant as " + RangeText(guess->line) + " (" + guess->how +
                         "), which holds " + Plural(guess->rooms, "room", "rooms") + ": " +
                         kRangeOrder);
      continue;
    }
    if (OpenRoomsIn(model, LineOf(range)) > 0) continue;
    std::string text = "the range holds no open room: " + RangeCells(range);
    if (guess) {
      text += "; with x and y the other way round, " + RangeText(guess->line) + ", it would hold " +
              Plural(guess->rooms, "room", "rooms") + ": " + kRangeOrder;
    }
    Findings::note(group, range.origin, text);
  }
}

// A note on a missing data file for each file of the folder whose name is
// close to its own: likely the file, saved under another name.
void NoteCloseFiles(const Model& model, const std::string& missing, Group& group) {
  for (const std::string& name : CloseFileNames(model.folderFiles, missing)) {
    Findings::note(group, {name, 0},
                   "its name is close to " + missing +
                       ": if it is that file, rename it; the game opens only the exact name, "
                       "letter case included");
  }
}

// A random range's copies dropped for want of rooms: fewer rooms loaded
// leave fewer to draw.
bool DroppedForRooms(const Model& model, const LoadReport& report) {
  if (report.origin.file != DATA_ENEMY_FILE || report.kind != DataProblem::kLost) return false;
  return std::any_of(model.ranges.begin(), model.ranges.end(), [&](const EnemyRange& range) {
    return range.origin.line == report.origin.line && range.valid();
  });
}

// For each file that stopped loading, the slip that stopped it, leading,
// when one is known.
void CauseFindings(const Model& model, Findings* out, std::vector<Stop>* stops) {
  for (const LoadReport& report : model.reports) {
    if (report.kind != DataProblem::kStopped) continue;
    Stop stop{report.origin.file, report.origin.line, 0, {}};
    // A folder of the file's name has no slip of its own to find.
    const bool folder = std::find(model.unreadableFiles.begin(), model.unreadableFiles.end(),
                                  stop.file) != model.unreadableFiles.end();
    if (!folder) stop.cause = FindCauseIn(model.dir, stop.file, stop.from);
    if (stop.cause) {
      Group& group = out->error(stop.cause->origin, stop.cause->text);
      group.keep = true;
      stop.from = std::min(stop.from, stop.cause->origin.line);
    }
    stops->push_back(std::move(stop));
  }
}

void LoadFindings(const Model& model, Findings* out, std::vector<Stop>* stops) {
  for (const std::string& file : model.missingFiles) {
    Group& group = out->error({file, 0}, MissingFileText(file, model.dir.empty()));
    NoteCloseFiles(model, file, group);
  }
  for (const std::string& file : model.unreadableFiles) {
    out->error({file, 0}, UnreadableFileText(file));
  }
  CauseFindings(model, out, stops);
  for (const CarriageReturns& found : model.carriageReturns) {
    Group& group = out->warning(
        {found.file, found.firstLine}, warning::kCrLf,
        "Windows line ends (CR LF) on " + Plural(found.lines, "line", "lines") +
            ", the first here: on Linux a carriage return stays part of a title, a "
            "description or an enemy name, and between room or enemy records it starts "
            "a broken record; save the file with line feeds only");
    group.keep = true;
  }
  Group* last = nullptr;
  auto stop = stops->begin();  // the stops in the order told, as the reports
  for (const LoadReport& report : model.reports) {
    if (report.kind == DataProblem::kNote && last != nullptr) {
      Findings::note(*last, report.origin, report.text);
      continue;
    }
    const Severity severity = report.kind == DataProblem::kCut    ? Severity::kWarning
                              : report.kind == DataProblem::kNote ? Severity::kNote
                                                                  : Severity::kError;
    last = &out->add(severity, report.origin, report.text,
                     severity == Severity::kWarning ? warning::kTextCut : "");
    if (report.kind == DataProblem::kStopped) {
      last->keep = true;
      (stop++)->group = out->size() - 1;
    }
    if (DroppedForRooms(model, report)) last->follows = kRoomsLost;
    if (report.origin.file == DATA_ENEMY_FILE) ExplainRange(model, report.origin, *last);
  }
  for (const LostEnemy& lost : model.lostEnemies) {
    out->error(lost.origin, "room " + CellName(lost.cell) + " already holds five enemies, so " +
                                Quoted(lost.name) + " is not placed there (the game says \"" +
                                std::string(RM_ROOM_FULL_TEXT) + "\")");
  }
  for (const EnemyRange& range : model.ranges) {
    if (range.fullRoomDraws == 0) continue;
    Group& group =
        out->add(Severity::kNote, range.origin,
                 Plural(range.fullRoomDraws, "random draw", "random draws") +
                     " met a room that already held five enemies and drew again; the game says \"" +
                     std::string(RM_ROOM_FULL_TEXT) + "\" on standard error for each");
    group.follows = kRoomsLost;
  }
  for (const ModelSwitch& line : model.switchLines) {
    if (line.targetTaken) continue;
    const std::string kind = line.job == SW_JOB_WARP ? "warp" : "unlock";
    out->error(line.origin,
               kind + " target " + CellName(line.writtenTarget) +
                   " is off the 50 x 50 grid; the switch keeps " +
                   (line.target ? "the target of the line before, " + CellName(*line.target)
                                : std::string("no target and does nothing when thrown")));
  }
}

// --- The world's meaning --------------------------------------------------

void CheckStart(const Model& model, Findings* out) {
  if (model.isOpen(kStartCell)) return;
  out->error(RoomsFile(), "the start cell " + CellName(kStartCell) +
                              " is not a room: every game starts there, in rock, and the player "
                              "can never move");
}

void CheckRecords(const Model& model, Findings* out) {
  for (Cell cell : model.openRooms) {
    const ModelRoom& room = model.at(cell);
    for (std::size_t i = 1; i < room.records.size(); ++i) {
      out->warning(room.records[i], warning::kNamedAgain,
                   CellName(cell) +
                       " is named again: this record replaces the title and "
                       "description of the one on line " +
                       std::to_string(room.records[0].line) + " and adds its exits");
    }
  }
}

void CheckExits(const Model& model, Findings* out) {
  for (Cell cell : model.openRooms) {
    const ModelRoom& room = model.at(cell);
    for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
      if (!room.exits[static_cast<std::size_t>(direction)]) continue;
      const Cell next = Neighbour(cell, direction);
      const std::string exit =
          std::string("the exit ") + DirectionName(direction) + " of " + RoomName(model, cell);
      if (!OnGrid(next.x, next.y)) {
        out->error(room.exitsOrigin, exit + " leads off the 50 x 50 grid");
      } else if (!model.isOpen(next)) {
        out->error(room.exitsOrigin, exit + " leads into rock at " + CellName(next));
      } else if (!model.at(next).exits[static_cast<std::size_t>(OppositeExit(direction))]) {
        out->warning(room.exitsOrigin, warning::kOneWayExit,
                     exit + " into " + RoomName(model, next) +
                         " has no way back: that room has no exit " +
                         DirectionName(OppositeExit(direction)) +
                         " (fine if the door is meant to be one-way)");
      }
    }
  }
}

// A room that cannot be reached, whose cell with x and y the other way round
// is rock that another room's exit leads into: the room was likely meant to
// stand there.
void HintSwappedRoom(const Model& model, Cell cell, Group& group) {
  const std::optional<Exit> exit = SwappedCellFor(model, cell);
  if (!exit) return;
  const Cell swapped{cell.y, cell.x};
  Findings::note(group, model.at(exit->from).exitsOrigin,
                 "the exit " + std::string(DirectionName(exit->direction)) + " of " +
                     RoomName(model, exit->from) + " leads into the rock at " + CellName(swapped) +
                     ": is the room meant for " + CellName(swapped) +
                     "? a cell is written x first");
}

void CheckThingsInRock(const Model& model, Findings* out) {
  for (const ModelRoom& room : model.cells) {
    if (room.open) continue;
    for (const ModelItem& item : room.items) {
      out->error(item.origin, Quoted(item.name) + " lies in rock at " + CellName(room.cell) +
                                  ", where no player can reach it" + SwapHint(model, room.cell));
    }
    for (const ModelEnemy& enemy : room.enemies) {
      out->error(enemy.origin, Quoted(enemy.name) + " stands in rock at " + CellName(room.cell) +
                                   " and can never be met" + SwapHint(model, room.cell));
    }
  }
  for (const ModelSwitch& line : model.switchLines) {
    if (model.isOpen(line.cell)) continue;
    out->error(line.origin, "the switch stands in rock at " + CellName(line.cell) +
                                ", where no player can throw it" + SwapHint(model, line.cell));
  }
}

void CheckSwitches(const Model& model, Findings* out) {
  std::map<Cell, const ModelSwitch*> latest;
  for (const ModelSwitch& line : model.switchLines) {
    const auto earlier = latest.find(line.cell);
    if (earlier != latest.end()) {
      out->warning(earlier->second->origin, warning::kReplacedSwitch,
                   "the switch in " + CellName(line.cell) + " is replaced by the one on line " +
                       std::to_string(line.origin.line) + ": a room holds one switch");
    }
    latest[line.cell] = &line;
  }
  for (const ModelSwitch& line : model.switchLines) {
    // A replaced line never works; only the room's own switch is checked.
    if (latest.at(line.cell) != &line) continue;
    if (!line.target || !model.isOpen(line.cell)) continue;
    const Cell target = *line.target;
    const std::string in = "the switch in " + CellName(line.cell);
    if (line.job == SW_JOB_WARP) {
      if (model.isOpen(target)) continue;
      out->error(line.origin, in + " sends the player to " + CellName(target) +
                                  ", which is rock: the player lands in a nameless cell and can "
                                  "never leave" +
                                  SwapHint(model, target));
    } else if (!model.isOpen(target)) {
      out->error(line.origin, in + " unlocks " + CellName(target) +
                                  ", which is rock: thrown, it says \"" +
                                  std::string(SW_UNLOCKED_TEXT) + "\" with no room's name" +
                                  SwapHint(model, target));
    } else if (!model.at(target).locked) {
      out->warning(line.origin, warning::kUnlocksUnlockedRoom,
                   in + " unlocks " + RoomName(model, target) +
                       ", which is not locked: thrown, it only says that the room "
                       "has already been unlocked");
    }
  }
}

// A fixed enemy in the start room attacks on the first turn, before the
// first command, and keeps the player there while it lives.
void CheckEnemyAtStart(const Model& model, Findings* out) {
  if (!model.isOpen(kStartCell)) return;
  for (const ModelEnemy& enemy : model.at(kStartCell).enemies) {
    if (enemy.random) continue;
    out->warning(enemy.origin, warning::kEnemyAtStart,
                 Quoted(enemy.name) + " stands in the start room " + RoomName(model, kStartCell) +
                     ": it attacks on the first turn, before the player has typed a command, "
                     "and the player cannot leave the room while it lives");
  }
}

// A random range that holds rooms but is mostly rock, when x and y the other
// way round would hold at least twice as many: the range line gives y first.
// One that holds no room at all the loader reports, with its note.
void CheckRanges(const Model& model, Findings* out) {
  for (const EnemyRange& range : model.ranges) {
    if (!range.valid()) continue;
    const int rooms = OpenRoomsIn(model, LineOf(range));
    const std::optional<RangeGuess> guess = IntendedRange(model, range);
    if (rooms == 0 || !guess) continue;
    const int cells = (range.yHigh - range.yLow) * (range.xHigh - range.xLow);
    out->warning(range.origin, warning::kRangeMostlyRock,
                 "the range " + RangeCells(range) + " is mostly rock (" +
                     Plural(rooms, "room", "rooms") + " in " + Plural(cells, "cell", "cells") +
                     "); with x and y the other way round, " + RangeText(guess->line) +
                     ", it would hold " + Plural(guess->rooms, "room", "rooms") + ": " +
                     kRangeOrder);
  }
}

bool IsWarpTarget(const Model& model, const Reach& reach, Cell cell) {
  for (Cell from : reach.cells) {
    const auto& sw = model.at(from).roomSwitch;
    if (sw && sw->job == SW_JOB_WARP && sw->target == cell) return true;
  }
  return reach.gemRule && cell == kGemCell;
}

// The switch of a room that unlocks `cell`, if any.
const ModelSwitch* UnlockSwitchFor(const Model& model, Cell cell) {
  for (Cell room : model.openRooms) {
    const std::optional<ModelSwitch>& lever = model.at(room).roomSwitch;
    if (lever && lever->job == SW_JOB_UNLOCK && lever->target == cell) return &*lever;
  }
  return nullptr;
}

// Locked rooms that nothing opens, then the keys against the locks that only
// a key opens: each key stays in the lock it opens. The index of the group of
// the error of too few keys, when there is one.
std::optional<std::size_t> CheckLocks(const Model& model, const Reach& reach, Findings* out) {
  std::vector<Cell> needKey;
  for (Cell cell : model.openRooms) {
    const ModelRoom& room = model.at(cell);
    if (!room.locked || cell == kStartCell || reach.released.count(cell) != 0) continue;
    if (reach.cells.count(cell) == 0) {
      if (!reach.keyFound) {
        const ModelSwitch* lever = UnlockSwitchFor(model, cell);
        out->error(room.lockOrigin,
                   RoomName(model, cell) + " is locked, but no key can be reached and " +
                       (lever ? "the switch that unlocks it, in " + RoomName(model, lever->cell) +
                                    ", can never be reached"
                              : std::string("no switch unlocks it")) +
                       ": it can never be opened");
      }
      continue;
    }
    if (!IsWarpTarget(model, reach, cell)) needKey.push_back(cell);
  }
  std::vector<std::pair<Cell, const ModelItem*>> keys;
  for (Cell cell : reach.cells) {
    for (const ModelItem& item : model.at(cell).items) {
      if (item.type == ITEM_KEY) keys.emplace_back(cell, &item);
    }
  }
  const int locks = static_cast<int>(needKey.size());
  const int found = static_cast<int>(keys.size());
  if (!KEY_STAYS_IN_LOCK || found >= locks) return std::nullopt;
  std::sort(needKey.begin(), needKey.end(), [&](Cell a, Cell b) {
    return model.at(a).lockOrigin.line < model.at(b).lockOrigin.line;
  });
  const std::size_t index = out->size();
  Group& group = out->error(
      model.at(needKey.front()).lockOrigin,
      Plural(locks, "locked room", "locked rooms") + " can only be opened with a key, but " +
          (found == 0 ? std::string("no key") : "only " + Plural(found, "key", "keys")) +
          " can be reached, and each key stays in the lock it opens: " +
          std::to_string(locks - found) + " of them will stay shut");
  for (Cell cell : needKey) {
    Findings::note(group, model.at(cell).lockOrigin, "locked: " + RoomName(model, cell));
  }
  for (const auto& [cell, item] : keys) {
    Findings::note(group, item->origin, "key " + Quoted(item->name) + " in " + CellName(cell));
  }
  return index;
}

void CheckReachable(const Model& model, const Reach& reach, Findings* out) {
  for (Cell cell : model.openRooms) {
    if (reach.cells.count(cell) != 0) continue;
    const ModelRoom& room = model.at(cell);
    // A lock that nothing opens is told already.
    if (room.locked && !reach.keyFound && reach.released.count(cell) == 0) continue;
    Group& group = out->warning(
        room.records.empty() ? RoomsFile() : room.records.front(), warning::kUnreachableRoom,
        RoomName(model, cell) + " can never be reached from the start by any route");
    HintSwappedRoom(model, cell, group);
  }
}

// The first item of that name in the world, with its cell.
std::optional<std::pair<Cell, const ModelItem*>> FirstItem(const Model& model,
                                                           const std::string& name) {
  std::optional<std::pair<Cell, const ModelItem*>> first;
  for (const ModelRoom& room : model.cells) {
    for (const ModelItem& item : room.items) {
      if (!SameText(item.name, name)) continue;
      if (!first || item.origin.line < first->second->origin.line) {
        first = std::pair(room.cell, &item);
      }
    }
  }
  return first;
}

bool AnyReached(const Reach& reach, const std::vector<Cell>& cells) {
  return std::any_of(cells.begin(), cells.end(),
                     [&](Cell cell) { return reach.cells.count(cell) != 0; });
}

// True when it told that the game can never be won.
bool CheckTape(const Model& model, const Reach& reach, Findings* out) {
  const auto tape = FirstItem(model, TAPE_NAME);
  if (!tape) {
    out->error({DATA_ITEM_FILE, 0},
               std::string("no item is named ") + TAPE_NAME + ": the game can never be won");
    return true;
  }
  if (AnyReached(reach, CellsHolding(model, TAPE_NAME))) return false;
  out->error(tape->second->origin, std::string("the ") + TAPE_NAME + " lies in " +
                                       RoomName(model, tape->first) +
                                       ", which can never be reached: the game can never be won");
  return true;
}

// The line of the gem that comes first in the items' file, if any is placed.
std::optional<Origin> FirstGem(const Model& model) {
  std::optional<Origin> first;
  for (const char* gem : GEM_NAMES) {
    const auto item = FirstItem(model, gem);
    if (item && (!first || item->second->origin.line < first->line)) first = item->second->origin;
  }
  return first;
}

void CheckGems(const Model& model, const Reach& reach, Findings* out) {
  std::vector<std::string> placed;
  std::vector<std::string> absent;
  for (const char* gem : GEM_NAMES) (FirstItem(model, gem) ? placed : absent).push_back(gem);
  const std::optional<Origin> firstGem = FirstGem(model);
  if (placed.empty()) return;
  if (!absent.empty()) {
    out->warning(*firstGem, warning::kMissingGem,
                 Series(placed) + (placed.size() == 1 ? " is" : " are") + " placed but no " +
                     absent[0] + ": the gems can never send the player to " + CellName(kGemCell));
    return;
  }
  if (!model.isOpen(kGemCell)) {
    out->error(*firstGem, "the " + GemNames() +
                              " lying together in the start room send the player to " +
                              CellName(kGemCell) +
                              ", which is rock: the player lands in a nameless cell and can never "
                              "leave");
  }
  for (const char* gem : GEM_NAMES) {
    if (AnyReached(reach, CellsHolding(model, gem))) continue;
    const auto item = FirstItem(model, gem);
    out->warning(item->second->origin, warning::kUnreachableGem,
                 std::string("the ") + gem + " lies in " + RoomName(model, item->first) +
                     ", which can never be reached: the gems can never be brought together");
  }
}

// Rooms the player can reach but never leave towards the tape; returns them.
std::set<Cell> CheckStuckRoom(const Model& model, const Reach& reach, Findings* out) {
  std::set<Cell> stuck;
  const std::vector<Cell> tapes = CellsHolding(model, TAPE_NAME);
  if (!AnyReached(reach, tapes)) return stuck;
  const std::set<Cell> reaching = CellsReaching(model, reach, tapes);
  for (Cell cell : reach.cells) {
    if (!model.isOpen(cell) || reaching.count(cell) != 0) continue;
    const ModelRoom& room = model.at(cell);
    out->warning(room.records.empty() ? RoomsFile() : room.records.front(), warning::kStuckRoom,
                 "from " + RoomName(model, cell) + " the " + TAPE_NAME +
                     " can no longer be reached: a player who comes here is stuck for good");
    stuck.insert(cell);
  }
  return stuck;
}

// What the checks before the puzzle's told already, not to be told twice.
struct Told {
  bool lost = false;                     // that the game can never be won
  std::optional<std::size_t> keysShort;  // the group of the error of too few keys
  std::set<Cell> stuck;                  // the rooms a player is stuck in for good
};

using Move = puzzle::Puzzle::Move;
using Act = puzzle::Puzzle::Act;

// Where a dead end is told: the lock of the room a key is spent on, the exit
// flags of the room a one-way step leaves, the switch thrown, or the first
// gem's line for the gems brought together.
Origin DeadEndOrigin(const Model& model, const Move& move) {
  const Cell cell = puzzle::CellOf(move.cell);
  switch (move.act) {
    case Act::kOpen:
      return model.at(cell).lockOrigin;
    case Act::kSwitch:
      return model.at(cell).roomSwitch->origin;
    case Act::kGems:
      return *FirstGem(model);
    case Act::kWalk:
      break;
  }
  return model.at(puzzle::CellOf(move.from)).exitsOrigin;
}

// The room a dead end's step puts the player in, for a step that moves the
// player (a switch leads into a dead end only by its warp: an unlock takes
// nothing away).
std::optional<Cell> LandsIn(const puzzle::Board& board, const Move& move) {
  switch (move.act) {
    case Act::kWalk:
      return puzzle::CellOf(move.cell);
    case Act::kSwitch:
      return puzzle::CellOf(board.at(move.cell).switchTarget);
    case Act::kGems:
      return kGemCell;
    case Act::kOpen:
      break;
  }
  return std::nullopt;
}

// The puzzle of walking, keys, locks, switches and gems, explored from the
// start with every fight won (puzzle/puzzle.h): an error when no order wins
// the game, and a warning for each dead end, a step after which it can no
// longer be won. The generous reach above cannot tell either: it spends no
// key. A dead end into a room told as [stuck-room] is that warning's already;
// a world the puzzle proves lost after the error of too few keys gets the
// proof as a note of that error, which names the same cause.
void CheckPuzzle(const Model& model, const Told& told, std::size_t limit, Findings* out) {
  if (told.lost) return;
  const puzzle::Board board = MakeBoard(model);
  puzzle::Puzzle puzzle(board);
  const puzzle::Puzzle::Exploration explored = puzzle.explore(limit);
  if (explored.verdict == puzzle::Puzzle::Verdict::kTooBig) {
    out->add(Severity::kNote, RoomsFile(),
             "the order of keys, switches and gems has more than " +
                 Plural(limit, "situation", "situations") +
                 ", too many to search here: no dead end is told, nor whether the world can be "
                 "won (duskmire-world solve and solve --dead-ends search further)");
    return;
  }
  if (explored.verdict == puzzle::Puzzle::Verdict::kUnwinnable) {
    const Origin tape = FirstItem(model, TAPE_NAME)->second->origin;
    const std::string text = "the game can never be won: " + puzzle.reason();
    if (told.keysShort) {
      Findings::note(out->group(*told.keysShort), tape, text);
    } else {
      out->error(tape, text);
    }
    return;
  }
  for (const puzzle::Puzzle::DeadEnd& end : puzzle.deadEnds()) {
    const std::optional<Cell> lands = LandsIn(board, end.fatal);
    if (lands && told.stuck.count(*lands) != 0) continue;
    out->warning(DeadEndOrigin(model, end.fatal), warning::kDeadEnd, end.words);
  }
}

}  // namespace

std::vector<Finding> CheckWorld(const Model& model, Fallout fallout, std::size_t puzzleSituations) {
  Findings findings;
  std::vector<Stop> stops;
  LoadFindings(model, &findings, &stops);
  const std::size_t meaning = findings.size();
  const Reach reach = ComputeReach(model);
  // Before each check, the files whose stop may bring its findings about.
  findings.follow(kRoomsLost);
  CheckStart(model, &findings);
  findings.follow(0);
  CheckRecords(model, &findings);
  for (Finding& slip : FindSilentSlips(model)) {
    findings.add(slip.severity, std::move(slip.origin), std::move(slip.text), slip.name);
  }
  findings.follow(kRoomsLost);
  CheckExits(model, &findings);
  CheckThingsInRock(model, &findings);
  CheckEnemyAtStart(model, &findings);
  CheckRanges(model, &findings);
  CheckSwitches(model, &findings);
  findings.follow(kReachLost);
  Told told;
  told.keysShort = CheckLocks(model, reach, &findings);
  CheckReachable(model, reach, &findings);
  told.lost = CheckTape(model, reach, &findings);
  CheckGems(model, reach, &findings);
  told.stuck = CheckStuckRoom(model, reach, &findings);
  CheckPuzzle(model, told, puzzleSituations, &findings);
  findings.sortFrom(meaning);
  if (fallout == Fallout::kFolded) findings.fold(stops);
  return findings.flat();
}

std::string FormatFinding(const std::string& dir, const Finding& finding) {
  static const char* const kSeverity[] = {"error", "warning", "note"};
  std::string where;
  if (finding.origin.file.empty()) {
    where = dir.empty() ? "." : dir;
  } else {
    where = dir.empty() ? finding.origin.file : dir + "/" + finding.origin.file;
    if (finding.origin.line > 0) where += ":" + std::to_string(finding.origin.line);
  }
  const std::string name = finding.name.empty() ? "" : " [" + finding.name + "]";
  if (finding.accepted) return where + ": note: accepted: " + finding.text + name;
  return where + ": " + kSeverity[static_cast<int>(finding.severity)] + ": " + finding.text + name;
}

namespace {

struct Counts {
  int errors = 0;
  int warnings = 0;  // not accepted
  int accepted = 0;
};

Counts Count(const std::vector<Finding>& findings) {
  Counts counts;
  for (const Finding& finding : findings) {
    counts.errors += finding.severity == Severity::kError ? 1 : 0;
    const bool warning = finding.severity == Severity::kWarning;
    counts.warnings += warning && !finding.accepted ? 1 : 0;
    counts.accepted += warning && finding.accepted ? 1 : 0;
  }
  return counts;
}

}  // namespace

std::string Summary(const std::vector<Finding>& findings) {
  const Counts counts = Count(findings);
  std::string summary = Plural(counts.errors, "error", "errors") + ", " +
                        Plural(counts.warnings, "warning", "warnings");
  if (counts.accepted > 0) summary += " (" + std::to_string(counts.accepted) + " accepted)";
  return summary;
}

int CheckMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ReadResult read = ReadCommandLine(kCheckCommand, args, out, err);
  if (!read.line) return read.status;
  const bool werror = read.line->has("--werror");
  const Model model = LoadModel(read.line->dir);
  const Fallout fallout = read.line->has("--all") ? Fallout::kListed : Fallout::kFolded;
  std::vector<Finding> findings = CheckWorld(model, fallout);
  Acceptances acceptances = LoadAcceptances(model.dir);
  const bool stopped =
      std::any_of(model.reports.begin(), model.reports.end(),
                  [](const LoadReport& r) { return r.kind == DataProblem::kStopped; });
  if (stopped) SetAsideUnmatched(findings, &acceptances);
  ApplyAcceptances(acceptances, &findings);
  for (const Finding& finding : findings) {
    out << FormatFinding(model.dir, finding) << "\n";
  }
  out << Summary(findings) << "\n";
  if (!model.missingFiles.empty() || !model.unreadableFiles.empty()) return kExitUnreadable;
  const Counts counts = Count(findings);
  if (counts.errors > 0 || (werror && counts.warnings > 0)) return kExitFindings;
  return kExitClean;
}

}  // namespace authoring

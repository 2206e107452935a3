#include "authoring/map/map.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/cli/command.h"
#include "data/files.h"
#include "world/rules.h"

namespace authoring {

namespace {

constexpr int kBoxWidth = 6;  // "[@ukT1]"-like: bracket, four marks, bracket
constexpr int kGapWidth = 3;  // where rows or columns with nothing are left out
constexpr int kLabelWidth = 4;

bool AllGemsPlaced(const Model& model) {
  return std::all_of(GEM_NAMES.begin(), GEM_NAMES.end(),
                     [&](const char* gem) { return !CellsHolding(model, gem).empty(); });
}

bool HoldsSomething(const ModelRoom& room) {
  return !room.items.empty() || !room.enemies.empty() || room.roomSwitch.has_value();
}

// The four marks inside a room's box: start or (0, 0), switch, the item
// that matters most, enemies.
std::string Marks(const ModelRoom& room) {
  std::string marks = "....";
  if (room.cell == kStartCell) marks[0] = '@';
  if (room.cell == kGemCell) marks[0] = '0';
  if (room.roomSwitch) marks[1] = room.roomSwitch->job == SW_JOB_WARP ? 'w' : 'u';
  for (const ModelItem& item : room.items) {
    char mark = 'i';
    if (IsTapeName(item.name)) {
      mark = 'T';
    } else if (GemIndex(item.name) >= 0) {
      mark = 'G';
    } else if (item.type == ITEM_KEY) {
      mark = 'k';
    }
    const std::string order = ".ikGT";
    if (order.find(mark) > order.find(marks[2])) marks[2] = mark;
  }
  if (!room.enemies.empty()) marks[3] = static_cast<char>('0' + room.enemies.size());
  return marks;
}

std::string Box(const ModelRoom& room) {
  const bool locked = room.open && room.locked;
  std::string box(1, !room.open ? '#' : (locked ? '{' : '['));
  box += Marks(room);
  box += !room.open ? '#' : (locked ? '}' : ']');
  return box;
}

// The mark between two neighbouring cells, `from` and the one beyond it in
// `direction`: two-way, one-way either way, an exit into rock, or nothing.
char Connector(const Model& model, Cell from, int direction, const char* marks) {
  const Cell to = Neighbour(from, direction);
  const bool fromOpen = model.isOpen(from);
  const bool toOpen = model.isOpen(to);
  const bool forth = fromOpen && model.at(from).exits[static_cast<std::size_t>(direction)];
  const bool back = toOpen && model.at(to).exits[static_cast<std::size_t>(OppositeExit(direction))];
  if (forth && back) return marks[0];
  if (forth) return toOpen ? marks[1] : '!';
  if (back) return fromOpen ? marks[2] : '!';
  return ' ';
}

constexpr const char kEastMarks[] = "-><";
constexpr const char kNorthMarks[] = "|^v";

// Where each shown row or column is drawn on the canvas.
struct Axis {
  std::vector<int> values;  // in drawing order
  std::vector<int> at;      // the canvas position of each
  std::vector<bool> gapAfter;
};

Axis Columns(const std::set<int>& ys) {
  Axis axis;
  int position = kLabelWidth + 1;
  for (int y : ys) {
    if (!axis.values.empty()) {
      const bool gap = y != axis.values.back() + 1;
      axis.gapAfter.back() = gap;
      position += kBoxWidth + 1 + (gap ? kGapWidth + 1 : 0);
    }
    axis.values.push_back(y);
    axis.at.push_back(position);
    axis.gapAfter.push_back(false);
  }
  return axis;
}

Axis Rows(const std::set<int>& xs) {
  Axis axis;
  int line = 2;  // after the column numbers and the first connector line
  for (auto x = xs.rbegin(); x != xs.rend(); ++x) {
    if (!axis.values.empty()) {
      const bool gap = *x != axis.values.back() - 1;
      axis.gapAfter.back() = gap;
      line += 2 + (gap ? 2 : 0);
    }
    axis.values.push_back(*x);
    axis.at.push_back(line);
    axis.gapAfter.push_back(false);
  }
  return axis;
}

// Writes `text` over the canvas from (line, column); what would fall off the
// line's end is left out.
void Put(std::vector<std::string>* canvas, int line, int column, std::string_view text) {
  std::string& row = (*canvas)[static_cast<std::size_t>(line)];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(column) + i;
    if (at < row.size()) row[at] = text[i];
  }
}

void PutChar(std::vector<std::string>* canvas, int line, int column, char c) {
  if (c != ' ') Put(canvas, line, column, std::string_view(&c, 1));
}

std::string Pad(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::vector<std::string> Grid(const Model& model, const std::vector<Cell>& shown) {
  std::set<int> xs;
  std::set<int> ys;
  for (Cell cell : shown) {
    xs.insert(cell.x);
    ys.insert(cell.y);
  }
  const std::set<Cell> drawn(shown.begin(), shown.end());
  const Axis columns = Columns(ys);
  const Axis rows = Rows(xs);
  const int width = columns.at.back() + kBoxWidth + 1;
  std::vector<std::string> canvas(static_cast<std::size_t>(rows.at.back() + 2),
                                  std::string(static_cast<std::size_t>(width), ' '));
  for (std::size_t i = 0; i < columns.values.size(); ++i) {
    Put(&canvas, 0, columns.at[i] + 1, Pad(std::to_string(columns.values[i]), 2));
    if (columns.gapAfter[i]) {
      for (std::string& line : canvas) line[static_cast<std::size_t>(columns.at[i] + 8)] = ':';
    }
  }
  for (std::size_t r = 0; r < rows.values.size(); ++r) {
    const int x = rows.values[r];
    const int line = rows.at[r];
    Put(&canvas, line, 0, Pad(std::to_string(x), 2));
    if (rows.gapAfter[r]) {
      for (std::size_t i = 0; i < columns.values.size(); ++i) {
        Put(&canvas, line + 2, columns.at[i] + 2, "..");
      }
    }
    for (std::size_t i = 0; i < columns.values.size(); ++i) {
      const Cell cell{x, columns.values[i]};
      const int column = columns.at[i];
      const ModelRoom* room = OnGrid(cell.x, cell.y) ? &model.at(cell) : nullptr;
      if (room != nullptr && drawn.count(cell) != 0) {
        Put(&canvas, line, column, Box(*room));
      }
      PutChar(&canvas, line, column - 1,
              Connector(model, Neighbour(cell, DIR_WEST), DIR_EAST, kEastMarks));
      PutChar(&canvas, line, column + kBoxWidth, Connector(model, cell, DIR_EAST, kEastMarks));
      PutChar(&canvas, line - 1, column + 2, Connector(model, cell, DIR_NORTH, kNorthMarks));
      PutChar(&canvas, line + 1, column + 2,
              Connector(model, Neighbour(cell, DIR_SOUTH), DIR_NORTH, kNorthMarks));
    }
  }
  for (std::string& line : canvas) line.erase(line.find_last_not_of(' ') + 1);
  return canvas;
}

// Two entries of the legend on one line, the second in the legend's second
// column.
std::string LegendPair(const std::string& left, const std::string& right) {
  constexpr std::size_t kSecondColumn = 38;
  const std::size_t gap = left.size() < kSecondColumn ? kSecondColumn - left.size() : 1;
  return left + std::string(gap, ' ') + right;
}

std::vector<std::string> Legend() {
  return {
      LegendPair("[@.k.]  a room: four marks inside", "{....}  a locked room"),
      "#....#  rock that holds something, or a switch's target",
      LegendPair("@  the start " + CellName(kStartCell),
                 "0  " + CellName(kGemCell) + ", where the gems send the player"),
      LegendPair("u  a switch that unlocks a room", "w  a switch that sends the player elsewhere"),
      std::string("T  the ") + TAPE_NAME + "   G  a gem   k  a key   i  other items   1-5  enemies",
      LegendPair("-  |    two-way exits", "> < ^ v  one-way exits, in the way they lead"),
      "!       an exit into rock or off the grid",
      "..  :   rows or columns left out, with nothing in them",
  };
}

std::string TypeName(int type) {
  switch (type) {
    case ITEM_KEY:
      return "key";
    case ITEM_FOOD:
      return "food";
    case ITEM_WEAPON:
      return "weapon";
    case ITEM_DRINK:
      return "drink";
    case ITEM_G:
      return "g";
    case ITEM_T:
      return "t";
    default:
      return "no type";
  }
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// One line of the room list: the cell, the title and everything it holds.
std::string RoomLine(const ModelRoom& room) {
  std::vector<std::string> parts;
  if (room.cell == kStartCell) parts.push_back("the start");
  if (room.locked && room.open) parts.push_back("locked");
  if (!room.open) parts.push_back("rock");
  std::vector<std::string> items;
  for (const ModelItem& item : room.items)
    items.push_back(item.name + " (" + TypeName(item.type) + ")");
  if (!items.empty()) parts.push_back("items: " + Joined(items, ", "));
  std::vector<std::string> enemies;
  for (const ModelEnemy& enemy : room.enemies) {
    enemies.push_back(enemy.name + (enemy.random ? " (random)" : ""));
  }
  if (!enemies.empty()) parts.push_back("enemies: " + Joined(enemies, ", "));
  if (room.roomSwitch) {
    const ModelSwitch& sw = *room.roomSwitch;
    const std::string what = sw.job == SW_JOB_WARP ? "sends the player to " : "unlocks ";
    parts.push_back("switch: " +
                    (sw.target ? what + CellName(*sw.target) : std::string("without a target")));
  }
  std::string line = Pad(CellName(room.cell), 8);
  if (room.open) line += " " + room.title;
  if (!parts.empty()) line += (room.open ? ": " : " ") + Joined(parts, "; ");
  return line;
}

bool Lists(const std::vector<std::string>& files, std::string_view file) {
  return std::find(files.begin(), files.end(), file) != files.end();
}

// What the map lacks of one file's share, named by `path`, or nothing.
std::optional<std::string> Lack(const Model& model, std::string_view file,
                                const std::string& path) {
  if (Lists(model.missingFiles, file)) {
    return path + ": " + MissingFileText(std::string(file), false);
  }
  // A folder of the file's name reads as an empty file: its stop would only
  // repeat this.
  if (Lists(model.unreadableFiles, file)) {
    return path + ": " + UnreadableFileText(std::string(file));
  }
  for (const LoadReport& report : model.reports) {
    if (report.kind == DataProblem::kStopped && report.origin.file == file) {
      return path + ":" + std::to_string(report.origin.line) +
             ": loading stopped here (duskmire-world check tells why); the map shows what "
             "loaded before it";
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> MissingFromMap(const Model& model) {
  std::vector<std::string> lines;
  for (const char* file : {DATA_ROOM_FILE, DATA_ENEMY_FILE, DATA_ITEM_FILE, DATA_SWITCH_FILE}) {
    const std::string path = model.dir.empty() ? std::string(file) : model.dir + "/" + file;
    if (const auto lack = Lack(model, file, path)) lines.push_back(*lack);
  }
  return lines;
}

std::vector<Cell> ShownCells(const Model& model) {
  std::set<Cell> targets;
  for (const ModelSwitch& line : model.switchLines) {
    if (line.target && OnGrid(line.target->x, line.target->y)) targets.insert(*line.target);
  }
  std::vector<Cell> shown;
  const bool gems = AllGemsPlaced(model);
  for (const ModelRoom& room : model.cells) {
    if (room.open || room.cell == kStartCell || (gems && room.cell == kGemCell) ||
        HoldsSomething(room) || targets.count(room.cell) != 0) {
      shown.push_back(room.cell);
    }
  }
  return shown;
}

std::string TextMap(const Model& model) {
  const std::vector<Cell> shown = ShownCells(model);
  std::string text = "Map of " + (model.dir.empty() ? std::string("this folder") : model.dir) +
                     ": " + std::to_string(model.openRooms.size()) +
                     " rooms; north up (x grows), east right (y grows)\n\n";
  for (const std::string& line : Grid(model, shown)) text += line + "\n";
  text += "\n";
  for (const std::string& line : Legend()) text += "  " + line + "\n";
  text += "\nRooms:\n";
  for (Cell cell : shown) text += "  " + RoomLine(model.at(cell)) + "\n";
  if (!model.ranges.empty()) {
    text += "\nEnemies drawn at random:\n";
    for (const EnemyRange& range : model.ranges) {
      text += "  line " + std::to_string(range.origin.line) + ": " + std::to_string(range.placed) +
              " of " + std::to_string(range.count) + " in x " + std::to_string(range.xLow) +
              " to " + std::to_string(range.xHigh - 1) + ", y " + std::to_string(range.yLow) +
              " to " + std::to_string(range.yHigh - 1) + "\n";
    }
  }
  return text;
}

int MapMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ReadResult read = ReadCommandLine(kMapCommand, args, out, err);
  if (!read.line) return read.status;
  const Model model = LoadModel(read.line->dir);
  const auto svg = read.line->options.find("--svg");
  if (svg == read.line->options.end()) {
    out << TextMap(model);
  } else {
    std::ofstream picture(svg->second, std::ios::binary);
    picture << SvgMap(model);
    if (!picture.flush()) {
      err << "duskmire-world map: cannot write '" << svg->second << "'\n";
      return kExitUnreadable;
    }
  }
  // After the map, so that a terminal shows them last, where they are seen.
  const std::vector<std::string> missing = MissingFromMap(model);
  for (const std::string& line : missing) err << line << "\n";
  return missing.empty() ? kExitClean : kExitFindings;
}

}  // namespace authoring

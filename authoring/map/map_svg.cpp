// The world as an SVG picture: rooms as labelled boxes on the grid, north
// up; exits as lines and arrows; switches as arrows to their targets; random
// enemy ranges as shaded rectangles. Rows and columns with nothing in them
// are left out, as in the text map, and marked by a wider gap.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "authoring/map/map.h"
#include "world/rules.h"

namespace authoring {

namespace {

constexpr int kBoxW = 170;
constexpr int kBoxH = 100;
constexpr int kPitchX = 220;  // from one column of boxes to the next
constexpr int kPitchY = 145;
constexpr int kGap = 70;  // extra room where columns or rows are left out
constexpr int kMargin = 70;
constexpr int kTitleH = 80;
constexpr int kLegendH = 190;
// The legend's longest row reaches this far: a small world's picture is
// made at least this wide so that the legend is never cut off.
constexpr int kLegendW = 1120;
constexpr int kLineH = 14;
constexpr std::size_t kTextChars = 26;  // what fits on one line of a box

// The folder as an author knows it: as given, or the current folder's own name.
std::string FolderName(const std::string& dir) {
  if (!dir.empty()) return dir;
  std::error_code error;
  const std::string name = std::filesystem::current_path(error).filename().string();
  return error || name.empty() ? std::string(".") : name;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control bytes are not allowed in XML; a title may hold a CR.
        out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    }
  }
  return out;
}

std::string Cut(const std::string& text, std::size_t chars = kTextChars) {
  return text.size() <= chars ? text : text.substr(0, chars - 3) + "...";
}

std::string Num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

struct Point {
  double x;
  double y;
};

// Pixel positions of the shown grid rows and columns.
class Layout {
 public:
  explicit Layout(const std::vector<Cell>& shown) {
    std::set<int> xs;
    std::set<int> ys;
    for (Cell cell : shown) {
      xs.insert(cell.x);
      ys.insert(cell.y);
    }
    int left = kMargin;
    std::optional<int> previous;
    for (int y : ys) {
      if (previous) left += kPitchX + (y == *previous + 1 ? 0 : kGap);
      columns_[y] = left;
      previous = y;
    }
    int top = kMargin + kTitleH;
    previous.reset();
    for (auto x = xs.rbegin(); x != xs.rend(); ++x) {
      if (previous) top += kPitchY + (*x == *previous - 1 ? 0 : kGap);
      rows_[*x] = top;
      previous = *x;
    }
    width_ = std::max(left + kBoxW + kMargin, kLegendW);
    height_ = top + kBoxH + kMargin + kLegendH;
  }

  bool has(Cell cell) const { return columns_.count(cell.y) != 0 && rows_.count(cell.x) != 0; }
  // The box's top left corner.
  Point corner(Cell cell) const {
    return {static_cast<double>(columns_.at(cell.y)), static_cast<double>(rows_.at(cell.x))};
  }
  Point centre(Cell cell) const {
    const Point c = corner(cell);
    return {c.x + kBoxW / 2.0, c.y + kBoxH / 2.0};
  }
  // Where an exit leaves the box: the middle of the side it faces.
  Point side(Cell cell, int direction) const {
    const Point c = centre(cell);
    const DirectionRule& d = DIRECTIONS[static_cast<std::size_t>(direction)];
    return {c.x + d.stepY * kBoxW / 2.0, c.y - d.stepX * kBoxH / 2.0};
  }
  // The first and last column or row of the shown ones in [low, high).
  std::optional<std::pair<int, int>> span(const std::map<int, int>& axis, int low, int high) const {
    std::optional<std::pair<int, int>> found;
    for (const auto& [value, pixel] : axis) {
      if (value < low || value >= high) continue;
      if (!found) found = std::pair(pixel, pixel);
      found->first = std::min(found->first, pixel);
      found->second = std::max(found->second, pixel);
    }
    return found;
  }
  const std::map<int, int>& columns() const { return columns_; }
  const std::map<int, int>& rows() const { return rows_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  std::map<int, int> columns_;  // y -> left
  std::map<int, int> rows_;     // x -> top
  int width_ = 0;
  int height_ = 0;
};

std::string Line(Point a, Point b, const std::string& cls, bool arrow = false) {
  return "<line class=\"" + cls + "\" x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" +
         Num(b.x) + "\" y2=\"" + Num(b.y) + "\"" +
         (arrow ? " marker-end=\"url(#arrow-" + cls + ")\"" : "") + "/>\n";
}

std::string Text(Point at, const std::string& cls, const std::string& text) {
  return "<text class=\"" + cls + "\" x=\"" + Num(at.x) + "\" y=\"" + Num(at.y) + "\">" +
         Escaped(text) + "</text>\n";
}

std::string Rect(Point corner, double w, double h, const std::string& cls) {
  return "<rect class=\"" + cls + "\" x=\"" + Num(corner.x) + "\" y=\"" + Num(corner.y) +
         "\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\" rx=\"6\"/>\n";
}

const char* const kStyle = R"(<style>
  text { font-family: DejaVu Sans, Verdana, sans-serif; font-size: 11px; fill: #222; }
  .heading { font-size: 22px; font-weight: bold; }
  .cell { font-size: 10px; fill: #666; }
  .title { font-size: 12px; font-weight: bold; }
  .tag { font-size: 10px; font-weight: bold; fill: #1a7f1a; }
  .tag-locked { font-size: 10px; font-weight: bold; fill: #a01010; }
  .key { fill: #8a6500; font-weight: bold; }
  .tape { fill: #0b4fa8; font-weight: bold; }
  .gem { fill: #7b2fb8; font-weight: bold; }
  .enemy { fill: #b01c1c; }
  .switch-text { fill: #176b5b; }
  .axis { font-size: 13px; fill: #888; }
  .range-text { font-size: 11px; fill: #b35900; font-style: italic; }
  .room { fill: #ffffff; stroke: #333; stroke-width: 1.5; }
  .start { fill: #e3f5e1; stroke: #1a7f1a; stroke-width: 3; }
  .gemcell { fill: #f1e8fb; stroke: #7b2fb8; stroke-width: 2; }
  .locked { stroke: #a01010; stroke-width: 3; stroke-dasharray: 8 4; }
  .rock { fill: #d9d9d9; stroke: #d01010; stroke-width: 2; stroke-dasharray: 4 3; }
  .range { fill: #ff9a2e; fill-opacity: 0.13; stroke: #ff9a2e; stroke-width: 1.5; stroke-dasharray: 6 4; }
  .gap { stroke: #bbb; stroke-width: 2; stroke-dasharray: 2 6; }
  .two-way { stroke: #555; stroke-width: 3; }
  .one-way { stroke: #555; stroke-width: 3; }
  .rock-exit { stroke: #d01010; stroke-width: 3; }
  .unlock { stroke: #1a9a7a; stroke-width: 2; stroke-dasharray: 9 5; fill: none; }
  .warp { stroke: #8e3ccb; stroke-width: 2.5; stroke-dasharray: 2 5; stroke-linecap: round; fill: none; }
</style>
)";

// Arrow heads, one for each kind of line that has them.
std::string Markers() {
  std::string defs = "<defs>\n";
  const std::pair<const char*, const char*> kinds[] = {
      {"one-way", "#555"}, {"unlock", "#1a9a7a"}, {"warp", "#8e3ccb"}};
  for (const auto& [name, colour] : kinds) {
    defs += std::string("<marker id=\"arrow-") + name +
            "\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"5\" "
            "markerHeight=\"5\" orient=\"auto-start-reverse\"><path d=\"M 0 0 L 10 5 L 0 10 z\" "
            "fill=\"" +
            colour + "\"/></marker>\n";
  }
  return defs + "</defs>\n";
}

std::string Ranges(const Model& model, const Layout& layout) {
  std::string svg;
  for (const EnemyRange& range : model.ranges) {
    if (!range.valid()) continue;
    const auto columns = layout.span(layout.columns(), range.yLow, range.yHigh);
    const auto rows = layout.span(layout.rows(), range.xLow, range.xHigh);
    if (!columns || !rows) continue;
    const Point corner{columns->first - 14.0, rows->first - 14.0};
    const double w = columns->second - columns->first + kBoxW + 28.0;
    const double h = rows->second - rows->first + kBoxH + 28.0;
    svg += Rect(corner, w, h, "range");
    svg += Text({corner.x + 6, corner.y + h - 6}, "range-text",
                std::to_string(range.count) + " x " + range.name + " at random, line " +
                    std::to_string(range.origin.line));
  }
  return svg;
}

// Each pair of neighbours once: a line for a two-way exit, an arrow for a
// one-way one; an exit into rock or off the grid as a red stub and cross.
std::string Exits(const Model& model, const Layout& layout) {
  std::string svg;
  for (Cell cell : model.openRooms) {
    const ModelRoom& room = model.at(cell);
    for (int direction = DIR_NORTH; direction <= DIR_WEST; ++direction) {
      const Cell next = Neighbour(cell, direction);
      const bool forth = room.exits[static_cast<std::size_t>(direction)];
      const bool nextOpen = model.isOpen(next);
      const bool back =
          nextOpen && model.at(next).exits[static_cast<std::size_t>(OppositeExit(direction))];
      const Point from = layout.side(cell, direction);
      if (forth && !nextOpen) {
        const DirectionRule& d = DIRECTIONS[static_cast<std::size_t>(direction)];
        const Point end{from.x + d.stepY * 28.0, from.y - d.stepX * 28.0};
        svg += Line(from, end, "rock-exit");
        svg += Line({end.x - 6, end.y - 6}, {end.x + 6, end.y + 6}, "rock-exit");
        svg += Line({end.x - 6, end.y + 6}, {end.x + 6, end.y - 6}, "rock-exit");
        continue;
      }
      if (!nextOpen || !layout.has(next)) continue;
      const Point to = layout.side(next, OppositeExit(direction));
      if (forth && back) {
        if (direction == DIR_NORTH || direction == DIR_EAST) svg += Line(from, to, "two-way");
      } else if (forth) {
        svg += Line(from, to, "one-way", true);
      }
    }
  }
  return svg;
}

// Where the line from a box's centre towards `towards` leaves the box.
Point BoxEdge(Point centre, Point towards) {
  const double dx = towards.x - centre.x;
  const double dy = towards.y - centre.y;
  const double scaleX = dx == 0 ? 1e9 : (kBoxW / 2.0) / std::abs(dx);
  const double scaleY = dy == 0 ? 1e9 : (kBoxH / 2.0) / std::abs(dy);
  const double scale = std::min({scaleX, scaleY, 1.0});
  return {centre.x + dx * scale, centre.y + dy * scale};
}

// A curved arrow from the switch's room to its target: dashed for unlock,
// dotted for warp.
std::string SwitchArrows(const Model& model, const Layout& layout) {
  std::string svg;
  for (Cell cell : model.openRooms) {
    const auto& sw = model.at(cell).roomSwitch;
    if (!sw || !sw->target || !layout.has(*sw->target)) continue;
    const Point from = layout.centre(cell);
    const Point to = layout.centre(*sw->target);
    // Bend to one side so the arrow does not hide the exits it crosses.
    const Point control{(from.x + to.x) / 2 + (to.y - from.y) * 0.25,
                        (from.y + to.y) / 2 - (to.x - from.x) * 0.25};
    const Point a = BoxEdge(from, control);
    const Point b = BoxEdge(to, control);
    const std::string cls = sw->job == SW_JOB_WARP ? "warp" : "unlock";
    svg += "<path class=\"" + cls + "\" d=\"M " + Num(a.x) + " " + Num(a.y) + " Q " +
           Num(control.x) + " " + Num(control.y) + " " + Num(b.x) + " " + Num(b.y) +
           "\" marker-end=\"url(#arrow-" + cls + ")\"/>\n";
  }
  return svg;
}

// The lines of text inside a room's box, each with its style.
std::vector<std::pair<std::string, std::string>> BoxLines(const ModelRoom& room) {
  std::vector<std::pair<std::string, std::string>> lines;
  lines.emplace_back("title", room.open ? Cut(room.title, 22) : "rock");
  std::string plain;
  for (const ModelItem& item : room.items) {
    if (IsTapeName(item.name)) {
      lines.emplace_back("tape", Cut(item.name));
    } else if (GemIndex(item.name) >= 0) {
      lines.emplace_back("gem", "gem " + Cut(item.name));
    } else if (item.type == ITEM_KEY) {
      lines.emplace_back("key", "key " + Cut(item.name));
    } else {
      plain += (plain.empty() ? "" : ", ") + item.name;
    }
  }
  if (!plain.empty()) lines.emplace_back("", Cut(plain));
  std::string enemies;
  for (const ModelEnemy& enemy : room.enemies) {
    enemies += (enemies.empty() ? "" : ", ") + enemy.name + (enemy.random ? "*" : "");
  }
  if (!enemies.empty()) lines.emplace_back("enemy", Cut(enemies));
  if (room.roomSwitch) {
    const ModelSwitch& sw = *room.roomSwitch;
    const std::string job = sw.job == SW_JOB_WARP ? "switch: warp to " : "switch: unlock ";
    lines.emplace_back("switch-text",
                       job + (sw.target ? CellName(*sw.target) : std::string("nothing")));
  }
  return lines;
}

std::string Boxes(const Model& model, const Layout& layout, const std::vector<Cell>& shown) {
  std::string svg;
  for (Cell cell : shown) {
    const ModelRoom& room = model.at(cell);
    const Point corner = layout.corner(cell);
    std::string cls = "room";
    if (!room.open) {
      cls = "rock";
    } else if (cell == kStartCell) {
      cls = "start";
    } else if (cell == kGemCell) {
      cls = "gemcell";
    }
    if (room.open && room.locked) cls += " locked";
    svg += "<g>\n" + Rect(corner, kBoxW, kBoxH, cls);
    svg += Text({corner.x + 6, corner.y + 13}, "cell", CellName(cell));
    std::string tag;
    if (cell == kStartCell) tag = "START";
    if (cell == kGemCell) tag = "GEMS LEAD HERE";
    if (!tag.empty()) svg += Text({corner.x + 62, corner.y + 13}, "tag", tag);
    if (room.open && room.locked) {
      svg += Text({corner.x + kBoxW - 52, corner.y + 13}, "tag-locked", "LOCKED");
    }
    double y = corner.y + 29;
    for (const auto& [style, text] : BoxLines(room)) {
      if (y > corner.y + kBoxH - 4) break;
      svg += Text({corner.x + 6, y}, style.empty() ? "plain" : style, text);
      y += kLineH;
    }
    svg += "</g>\n";
  }
  return svg;
}

// Column and row numbers, and dotted lines where rows or columns are left out.
std::string Axes(const Layout& layout) {
  std::string svg;
  std::optional<std::pair<int, int>> previous;
  for (const auto& [y, left] : layout.columns()) {
    svg +=
        Text({left + kBoxW / 2.0 - 14, kMargin + kTitleH - 50.0}, "axis", "y " + std::to_string(y));
    if (previous && y != previous->first + 1) {
      const double at = (previous->second + kBoxW + left) / 2.0;
      svg += Line({at, kMargin + kTitleH - 40.0}, {at, layout.height() - kLegendH - 20.0}, "gap");
    }
    previous = std::pair(y, left);
  }
  previous.reset();
  for (auto row = layout.rows().rbegin(); row != layout.rows().rend(); ++row) {
    const auto& [x, top] = *row;
    svg += Text({8, top + kBoxH / 2.0 + 4}, "axis", "x " + std::to_string(x));
    if (previous && x != previous->first - 1) {
      const double at = (previous->second + kBoxH + top) / 2.0;
      svg += Line({40, at}, {layout.width() - 20.0, at}, "gap");
    }
    previous = std::pair(x, top);
  }
  return svg;
}

std::string Legend(const Layout& layout) {
  const double top = layout.height() - kLegendH + 20.0;
  const double left = kMargin;
  std::string svg = Text({left, top}, "title", "Legend");
  double y = top + 22;
  svg += Rect({left, y - 12}, 34, 18, "room") + Text({left + 44, y + 2}, "plain", "a room");
  svg += Rect({left + 150, y - 12}, 34, 18, "room locked") +
         Text({left + 194, y + 2}, "plain", "a locked room (any key opens any lock)");
  svg +=
      Rect({left + 470, y - 12}, 34, 18, "start") + Text({left + 514, y + 2}, "plain", "the start");
  svg += Rect({left + 620, y - 12}, 34, 18, "rock") +
         Text({left + 664, y + 2}, "plain", "rock that holds something, or a switch's target");
  y += 30;
  svg += Line({left, y}, {left + 34, y}, "two-way") +
         Text({left + 44, y + 4}, "plain", "two-way exit");
  svg += Line({left + 150, y}, {left + 184, y}, "one-way", true) +
         Text({left + 194, y + 4}, "plain", "one-way exit");
  svg += Line({left + 470, y}, {left + 492, y}, "rock-exit") +
         Line({left + 486, y - 6}, {left + 498, y + 6}, "rock-exit") +
         Line({left + 486, y + 6}, {left + 498, y - 6}, "rock-exit") +
         Text({left + 514, y + 4}, "plain", "exit into rock or off the grid");
  y += 30;
  svg += "<path class=\"unlock\" d=\"M " + Num(left) + " " + Num(y) + " L " + Num(left + 34) + " " +
         Num(y) + "\" marker-end=\"url(#arrow-unlock)\"/>" +
         Text({left + 44, y + 4}, "plain", "switch that unlocks a room");
  svg += "<path class=\"warp\" d=\"M " + Num(left + 320) + " " + Num(y) + " L " + Num(left + 354) +
         " " + Num(y) + "\" marker-end=\"url(#arrow-warp)\"/>" +
         Text({left + 364, y + 4}, "plain", "switch that sends the player there");
  svg += Rect({left + 620, y - 12}, 34, 18, "range") +
         Text({left + 664, y + 2}, "plain", "enemies placed at random in this area (marked *)");
  y += 30;
  svg += Text({left, y}, "key", "key") + Text({left + 40, y}, "gem", "gem") +
         Text({left + 80, y}, "tape", TAPE_NAME) + Text({left + 180, y}, "enemy", "enemies") +
         Text({left + 250, y}, "plain",
              "The " + GemNames() + " together in the start room send the player to " +
                  CellName(kGemCell) + ".");
  return svg;
}

}  // namespace

std::string SvgMap(const Model& model) {
  const std::vector<Cell> shown = ShownCells(model);
  if (shown.empty())
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"/>\n";
  const Layout layout(shown);
  const std::string w = std::to_string(layout.width());
  const std::string h = std::to_string(layout.height());
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  svg += kStyle + Markers();
  svg += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#fafaf7\"/>\n";
  svg += Text({kMargin, kMargin - 20.0}, "heading",
              "Duskmire world: " + FolderName(model.dir) + ", " +
                  std::to_string(model.openRooms.size()) + " rooms, north up");
  svg += Axes(layout) + Ranges(model, layout) + Exits(model, layout) + Boxes(model, layout, shown) +
         SwitchArrows(model, layout) + Legend(layout);
  return svg + "</svg>\n";
}

}  // namespace authoring

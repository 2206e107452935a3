#include "authoring/check/slips.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/check/lines.h"
#include "authoring/cli/words.h"
#include "data/files.h"
#include "data/utils.h"
#include "sys/text.h"
#include "world/enemy.h"
#include "world/records.h"

namespace authoring {

namespace {

constexpr std::string_view kDirections[] = {"north", "south", "east", "west"};
// The game hits when its roll of 0 to 99 times the factor passes
// HIT_THRESHOLD, so every factor above the threshold hits on every roll but
// 0 alike: one written so is a percentage. 100 is not told: read as a
// percentage it means "every turn", which is what it does.
constexpr double kPercentageFactor = HIT_THRESHOLD;
constexpr int kRolls = 100;

Finding Error(Origin origin, std::string text) {
  return {Severity::kError, std::move(origin), std::move(text)};
}
Finding Warning(Origin origin, std::string_view name, std::string text) {
  return {Severity::kWarning, std::move(origin), std::move(text), std::string(name)};
}

// A number as an author writes it: 70, 0.7.
std::string NumberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// --- switches3.dat ---------------------------------------------------------

// The lines of four numbers from line `from` on (counted from 1), up to the
// end of the file, blank lines between them passed over; -1 when another
// line stands among them.
int SwitchLinesFrom(const Lines& lines, int from) {
  int count = 0;
  for (int n = from; n <= lines.count(); ++n) {
    if (lines.words(n).empty()) continue;
    if (!HoldsNumbers(lines, n, 4)) return -1;
    ++count;
  }
  return count;
}

// Text after the last warp-switch line: the game never reads it.
void UnreadSwitchText(const Model& model, std::vector<Finding>* out) {
  const Origin& unread = model.unreadSwitchText;
  if (unread.line == 0) return;
  const std::string text = DataFileText(model.dir, DATA_SWITCH_FILE).value_or("");
  const Lines lines(text);
  const int count = model.warpCountValue;
  if (model.warpCount.line == unread.line && count == 0 && HoldsNumbers(lines, unread.line, 4)) {
    const int warps = SwitchLinesFrom(lines, unread.line);
    out->push_back(
        Error(unread,
              "the number of warp switches is missing: this warp-switch line stands where that "
              "count belongs, so its first number, 0, is read as \"0 warp switches\" and the "
              "rest of the file is never read; add a line with the number of warp switches, " +
                  std::to_string(std::max(warps, 1)) + ", before it"));
    return;
  }
  const int more = SwitchLinesFrom(lines, unread.line);
  const int counted = std::max(count, 0);
  if (more > 0) {
    out->push_back(
        Error(model.warpCount, "the count says " + Plural(counted, "warp switch", "warp switches") +
                                   ", but " + Follow(counted + more) +
                                   ": the game reads as many as the count says and never reads "
                                   "line " +
                                   std::to_string(unread.line) + " and after; make the count " +
                                   std::to_string(counted + more)));
    return;
  }
  out->push_back(Error(unread,
                       "the game never reads this line or any after it: the switch file "
                       "ends after the " +
                           Plural(counted, "warp-switch line", "warp-switch lines") +
                           " counted on line " + std::to_string(model.warpCount.line) +
                           "; remove it (a data file holds no comments), or make it a "
                           "switch line and count it"));
}

// --- enemies3.dat ----------------------------------------------------------

// Of the game's rolls 0 to 99, how many hit with this factor.
int HitsInAHundred(double hitPer) {
  int hits = 0;
  for (int roll = 0; roll < kRolls; ++roll) hits += roll * hitPer > HIT_THRESHOLD ? 1 : 0;
  return hits;
}

bool EndsInNumber(const std::string& name) {
  const std::vector<std::string_view> words = Words(name);
  return words.size() > 1 && Integer(words.back());
}

void EnemySlips(const Model& model, std::vector<Finding>* out) {
  const bool stopped =
      std::any_of(model.reports.begin(), model.reports.end(), [](const LoadReport& report) {
        return report.kind == DataProblem::kStopped && report.origin.file == DATA_ENEMY_FILE;
      });
  for (const EnemyRecord& record : model.enemyRecords) {
    const std::string name = Quoted(record.name);
    if (record.splitDecimal && EndsInNumber(record.name)) {
      out->push_back(Error(record.origin,
                           "the name line " + name +
                               " ends in a number: the name and the health are on one line, so "
                               "the number is part of the name, the health is read from the next "
                               "number (" +
                               std::to_string(record.health) +
                               "), and every number after it one field early, a decimal read as "
                               "two; put the health on a line of its own after the name"));
    } else if (record.splitDecimal) {
      out->push_back(Error(record.hitOrigin,
                           "a decimal here is read as two numbers, the strength before its point "
                           "and the hit factor after it: a number is missing before it (after "
                           "the name come the health, the strength and the hit factor); write "
                           "all three"));
    } else if (record.hitPer > kPercentageFactor && record.hitPer < kRolls) {
      out->push_back(Warning(
          record.hitOrigin, warning::kHitPercentage,
          "the hit factor " + NumberText(record.hitPer) + " of " + name +
              " is written as a percentage: the game multiplies a roll of 0 to 99 by it, so " +
              name + " hits on " + std::to_string(HitsInAHundred(record.hitPer)) +
              " turns in 100, as every factor above " + NumberText(HIT_THRESHOLD) +
              " does; write it as a factor, " + NumberText(record.hitPer / kRolls) +
              ", which hits on " + std::to_string(HitsInAHundred(record.hitPer / kRolls)) +
              " turns in 100"));
    }
    // Where the lines after it stopped the file, the stop's cause tells it.
    if (record.count >= 1 && record.letter != 's' && record.letter != 'r' && !stopped) {
      out->push_back(Error(record.countOrigin, UnknownPlacementLetter(record.letter, record.name)));
    }
  }
}

// --- rooms1.dat ------------------------------------------------------------

std::string FlagNames(const std::array<bool, 4>& exits) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < exits.size(); ++i) {
    if (exits[i]) names.emplace_back(kDirections[i]);
  }
  return names.empty() ? std::string("no exit") : Series(names);
}

// An order of the four directions in which the flags as written would open
// what the description says, clockwise (north, east, south, west) first, as
// authors most often slip into it; none when no order but the game's does.
std::optional<std::array<std::size_t, 4>> OrderThatAgrees(const std::array<int, 4>& written,
                                                          const std::array<bool, 4>& said) {
  const auto agrees = [&](const std::array<std::size_t, 4>& order) {
    std::array<bool, 4> read{};
    for (std::size_t i = 0; i < order.size(); ++i) read[order[i]] = written[i] == 1;
    return read == said;
  };
  constexpr std::array<std::size_t, 4> kClockwise{DIR_NORTH, DIR_EAST, DIR_SOUTH, DIR_WEST};
  if (agrees(kClockwise)) return kClockwise;
  std::array<std::size_t, 4> order{0, 1, 2, 3};
  while (std::next_permutation(order.begin(), order.end())) {
    if (agrees(order)) return order;
  }
  return std::nullopt;
}

void ExitsLine(const ModelRoom& room, std::vector<Finding>* out) {
  const std::optional<std::array<bool, 4>> said = ExitsLineOf(room.descrip);
  if (!said || *said == room.exits) return;
  std::string text = "the description says the room's exits are " + FlagNames(*said) +
                     ", but its exit flags open " + FlagNames(room.exits) +
                     " (the flags are read north, south, east, west)";
  const auto order =
      room.records.size() == 1 ? OrderThatAgrees(room.writtenExits, *said) : std::nullopt;
  if (order) {
    std::vector<std::string> names;
    for (std::size_t i : *order) names.emplace_back(kDirections[i]);
    text += ": the flags as written agree with it read in the order " + names[0] + ", " + names[1] +
            ", " + names[2] + ", " + names[3] + "; write them north, south, east, west";
  } else {
    text += "; make the flags and the Exits: line agree";
  }
  out->push_back(Warning(room.exitsOrigin, warning::kExitsDisagree, text));
}

// A description closed at the end of its last line of text: what the game
// says next runs on from it, on the same line.
void DescriptionLineEnd(const ModelRoom& room, std::vector<Finding>* out) {
  // A line feed for delimiter closes the text at a line's end by its nature.
  if (room.delimiter == '\n' || room.descrip.empty() || room.descrip.back() == '\n') return;
  const std::string mark = DescribeByte(room.delimiter);
  out->push_back(Warning(room.descripClose, warning::kDescriptionLineEnd,
                         "the description of " + CellName(room.cell) + " '" + room.title + "'" +
                             " ends without a line feed: its closing " + mark +
                             " stands at the end of a line of text, so what the game says next "
                             "(an enemy's attack, the prompt) runs on from its last word; put the "
                             "closing " +
                             mark + " at the start of the next line"));
}

void RoomSlips(const Model& model, std::vector<Finding>* out) {
  for (Cell cell : model.openRooms) {
    const ModelRoom& room = model.at(cell);
    for (std::size_t i = 0; i < room.writtenExits.size(); ++i) {
      const int flag = room.writtenExits[i];
      if (flag == 0 || flag == 1 || room.records.empty()) continue;
      out->push_back(Error(room.exitsOrigin,
                           "the exit flag " + std::to_string(flag) + " for " +
                               std::string(kDirections[i]) + " of " + CellName(cell) +
                               " leaves that exit closed: only 1 opens an exit; write 1 for an "
                               "exit, 0 for none"));
    }
    ExitsLine(room, out);
    DescriptionLineEnd(room, out);
  }
}

// --- items1.dat ------------------------------------------------------------

char TypeLetter(int type) {
  constexpr char kLetters[] = {'k', 'f', 'g', 'w', 't', 'd'};
  const int index = type - ITEM_KEY;
  return index >= 0 && index < 6 ? kLetters[index] : '?';
}

// "IronKey", "Key", "key": a name an author gives a key.
bool NamedAsKey(const std::string& name) {
  if (SameText(name, "key")) return true;
  return name.size() > 3 && name.compare(name.size() - 3, 3, "Key") == 0;
}

void ItemSlips(const Model& model, std::vector<Finding>* out) {
  for (Cell cell : model.openRooms) {
    for (const ModelItem& item : model.at(cell).items) {
      if (NamedAsKey(item.name) && item.type != ITEM_KEY && item.type != 0) {
        out->push_back(Warning(item.origin, warning::kNotAKey,
                               Quoted(item.name) + " has the type letter '" +
                                   TypeLetter(item.type) +
                                   "', so it is no key and opens no door; a key's letter is k: "
                                   "write " +
                                   Quoted(item.name + " k")));
      }
    }
  }
}

}  // namespace

std::string UnknownPlacementLetter(int letter, const std::string& name) {
  return "the placement letter " + DescribeByte(letter) +
         " is neither s (fixed cells) nor r (a random range): " + Quoted(name) +
         " is placed nowhere and the lines after it are read as the next enemy; write s or r, "
         "in lower case";
}

std::optional<std::array<bool, 4>> ExitsLineOf(const std::string& descrip) {
  std::istringstream in(descrip);
  for (std::string line; std::getline(in, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 6, "Exits:") != 0) continue;
    std::array<bool, 4> exits{};
    std::string word;
    bool named = false;
    for (std::size_t i = start + 6; i <= line.size(); ++i) {
      const char c = i < line.size() ? line[i] : ' ';
      if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        continue;
      }
      if (word.empty()) continue;
      const auto* found = std::find(std::begin(kDirections), std::end(kDirections), word);
      if (found != std::end(kDirections)) {
        exits[static_cast<std::size_t>(found - std::begin(kDirections))] = true;
        named = true;
      } else if (word != "and" && !(word == "none" && !named)) {
        return std::nullopt;
      }
      word.clear();
    }
    return exits;
  }
  return std::nullopt;
}

std::vector<Finding> FindSilentSlips(const Model& model) {
  std::vector<Finding> slips;
  RoomSlips(model, &slips);
  EnemySlips(model, &slips);
  ItemSlips(model, &slips);
  UnreadSwitchText(model, &slips);
  return slips;
}

}  // namespace authoring

#include "authoring/check/cause.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/check/lines.h"
#include "authoring/check/slips.h"
#include "authoring/cli/words.h"
#include "data/files.h"
#include "data/utils.h"
#include "sys/console.h"
#include "sys/readers.h"
#include "world/item.h"
#include "world/records.h"

namespace authoring {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  while (!text.empty() && IsSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  return std::string(text);
}

std::string LineName(int line) { return "line " + std::to_string(line); }

// The end of a run of lines that the count should have matched.
std::string Before(int line, const std::string& what) {
  return line == 0 ? "before the end of the file" : "before " + what + " on " + LineName(line);
}

std::unique_ptr<InStream> StreamOf(std::string_view text) {
  return MemoryStream(std::string(text));
}

// --- rooms1.dat -------------------------------------------------------------

// Where the parts of one room record stood, as the loader read them.
struct RoomTrace {
  int line = 0;           // the cell
  int delimiterLine = 0;  // 0: not reached
  int delimiter = END_OF_INPUT;
  int closeLine = 0;  // the closing delimiter; 0: not closed
  int exitsLine = 0;  // the first exit flag; 0: not reached
  bool complete = false;
};

bool TraceRoom(InStream* in, RoomTrace* record) {
  int number = 0;
  if (!ReadInt(in, &number) || !ReadInt(in, &number)) return false;
  SkipToText(in);
  std::string text(DESCRIP_LEN, '\0');
  ReadLine(text.data(), TITLE_LEN, in);
  record->delimiterLine = in->line();
  record->delimiter = in->get();
  if (record->delimiter == END_OF_INPUT) return false;
  bool closed = false;
  ReadUntil(text.data(), DESCRIP_LEN, static_cast<char>(record->delimiter), in, &closed);
  if (!closed) return false;
  record->closeLine = in->line() - (record->delimiter == '\n' ? 1 : 0);
  SkipSpace(in);
  record->exitsLine = in->line();
  // Four exit flags, then the lock.
  for (int i = 0; i < 5; ++i) {
    if (!ReadInt(in, &number)) return false;
  }
  record->complete = true;
  return true;
}

std::vector<RoomTrace> TraceRooms(std::string_view text) {
  const std::unique_ptr<InStream> in = StreamOf(text);
  std::vector<RoomTrace> records;
  while (SkipBlankLines(in.get()) != END_OF_INPUT) {
    RoomTrace& record = records.emplace_back();
    record.line = in->line();
    if (!TraceRoom(in.get(), &record)) break;
  }
  return records;
}

// The first line of a description that looks like a room's cell: two
// numbers alone. 0 for none.
int SwallowedCell(const Lines& lines, const RoomTrace& record) {
  for (int n = record.delimiterLine + 1; n < record.closeLine; ++n) {
    if (HoldsNumbers(lines, n, 2)) return n;
  }
  return 0;
}

// Before a swallowed cell: the room's lock flag alone on its line, and its
// exit flags before it. The exit flags' line, or 0.
int SwallowedExits(const Lines& lines, const RoomTrace& record, int cellLine) {
  int n = cellLine - 1;
  while (n > record.delimiterLine && lines.words(n).empty()) --n;
  if (!HoldsNumbers(lines, n, 1)) return 0;
  --n;
  while (n > record.delimiterLine && lines.words(n).empty()) --n;
  return n > record.delimiterLine && HoldsNumbers(lines, n, 4) ? n : 0;
}

// The closing delimiter was left out: the description ran on into the next
// room and closed at that room's opening delimiter.
std::optional<Cause> RunOnDescription(const Lines& lines, const RoomTrace& record) {
  if (record.closeLine == 0) return {};
  const int cellLine = SwallowedCell(lines, record);
  if (cellLine == 0) return {};
  const std::string mark = DescribeByte(record.delimiter);
  const int exitsLine = SwallowedExits(lines, record, cellLine);
  return Cause{{DATA_ROOM_FILE, record.delimiterLine},
               "the description opened here with " + mark + " is not closed: it runs on over " +
                   "the next room's cell on " + LineName(cellLine) + " and ends at the " + mark +
                   " on " + LineName(record.closeLine) + "; put its closing " + mark + " " +
                   (exitsLine != 0 ? "before " + LineName(exitsLine) + ", the room's exit flags"
                                   : std::string("where its text ends"))};
}

// The column of the delimiter that closed the description.
std::size_t CloseColumn(const Lines& lines, const RoomTrace& record) {
  const std::size_t from = record.closeLine == record.delimiterLine ? 1 : 0;
  return lines.at(record.closeLine).find(static_cast<char>(record.delimiter), from);
}

// A delimiter typed inside the text closed the description early: text
// follows it on its line, and a line further on starts with the delimiter
// that was meant to close it.
std::optional<Cause> StrayDelimiter(const Lines& lines, const RoomTrace& record) {
  if (record.closeLine == 0 || record.delimiter == '\n') return {};
  const std::string_view closing = lines.at(record.closeLine);
  const std::size_t column = CloseColumn(lines, record);
  if (column == std::string_view::npos || Trimmed(closing.substr(column + 1)).empty()) return {};
  bool meantClose = false;
  for (int n = lines.nextText(record.closeLine); n != 0 && !meantClose; n = lines.nextText(n)) {
    if (HoldsNumbers(lines, n, 2)) break;
    const std::string_view line = lines.at(n);
    meantClose = !line.empty() && static_cast<unsigned char>(line[0]) == record.delimiter;
  }
  if (!meantClose) return {};
  const std::string mark = DescribeByte(record.delimiter);
  return Cause{{DATA_ROOM_FILE, record.closeLine},
               "a " + mark + " inside the description (" + Quoted(Trimmed(closing.substr(column))) +
                   ") closes it here, and the text after it is read as the exit flags: a "
                   "description cannot hold its delimiter; leave the " +
                   mark +
                   " out, or open and close the description with a character it does not hold"};
}

// Three exit flags on a line, the lock flag alone on the next: the lock is
// read as the fourth flag, and what follows one number early.
std::optional<Cause> ShortExits(const Lines& lines, const RoomTrace& record) {
  if (record.exitsLine == 0 || !HoldsNumbers(lines, record.exitsLine, 3)) return {};
  if (!HoldsNumbers(lines, lines.nextText(record.exitsLine), 1)) return {};
  return Cause{{DATA_ROOM_FILE, record.exitsLine},
               "this line has three exit flags, but a room has four (north, south, east, west): "
               "the lock flag after them is read as the fourth, and everything after it one "
               "number early; add the missing flag (0 for no exit)"};
}

std::optional<Cause> RoomsCause(const Lines& lines, std::string_view text, int stopLine) {
  const std::vector<RoomTrace> records = TraceRooms(text);
  if (records.empty() || records.back().complete || records.back().line > stopLine) return {};
  const RoomTrace& stopped = records.back();
  if (auto cause = RunOnDescription(lines, stopped)) return cause;
  if (auto cause = StrayDelimiter(lines, stopped)) return cause;
  if (records.size() > 1) {
    if (auto cause = ShortExits(lines, records[records.size() - 2])) return cause;
  }
  return ShortExits(lines, stopped);
}

// --- items1.dat -------------------------------------------------------------

struct ItemTrace {
  int line = 0;       // the cell
  int countLine = 0;  // 0: not reached
  int count = 0;
  struct Name {
    int line;
    std::string word;
  };
  std::vector<Name> names;
  bool complete = false;
};

bool TraceItem(InStream* in, ItemTrace* record) {
  int number = 0;
  if (!ReadInt(in, &number) || !ReadInt(in, &number)) return false;
  SkipSpace(in);
  record->countLine = in->line();
  if (!ReadInt(in, &record->count)) return false;
  for (int i = 0; i < record->count; ++i) {
    SkipSpace(in);
    ItemTrace::Name& name = record->names.emplace_back(ItemTrace::Name{in->line(), ""});
    if (!ReadWord(in, &name.word) || SkipSpace(in) == END_OF_INPUT) return false;
    in->get();  // the type letter; the rest of a word after it is the next name
  }
  record->complete = true;
  return true;
}

std::vector<ItemTrace> TraceItems(std::string_view text) {
  const std::unique_ptr<InStream> in = StreamOf(text);
  std::vector<ItemTrace> records;
  while (SkipSpace(in.get()) != END_OF_INPUT) {
    ItemTrace& record = records.emplace_back();
    record.line = in->line();
    if (!TraceItem(in.get(), &record)) break;
  }
  return records;
}

// "Security Tape t": a name of several words before the type letter, on a
// line of its own.
std::optional<Cause> NameOfWords(const Lines& lines, const ItemTrace::Name& read) {
  const int line = read.line;
  const std::vector<std::string_view> words = lines.words(line);
  if (words.size() < 3 || words.front() != read.word || words.back().size() != 1 ||
      itemIsTypeLetter(words.back()[0]) == 0) {
    return {};
  }
  std::string name(words[0]);
  std::string joined(words[0]);
  for (std::size_t i = 1; i + 1 < words.size(); ++i) {
    name += " " + std::string(words[i]);
    joined += words[i];
  }
  return Cause{
      {DATA_ITEM_FILE, line},
      "the item name " + Quoted(name) + " is " + Plural(words.size() - 1, "word", "words") +
          ", but a name is one word, then the type letter: the game takes " + Quoted(words[0]) +
          " as the name and '" + words[1].front() + "' as its type letter; write " +
          Quoted(joined + " " + std::string(words.back()))};
}

// An item's line: a name and a type letter (also a letter written as a
// word, or a name of several words), not a cell.
bool LooksLikeItem(const Lines& lines, int n) {
  return lines.words(n).size() >= 2 && !HoldsNumbers(lines, n, 2);
}

// The count alone on its line, and the item lines after it up to the next
// cell or the end of the file, in a number the count does not say.
std::optional<Cause> ItemCountMismatch(const Lines& lines, const ItemTrace& record) {
  if (record.countLine == 0 || !HoldsNumbers(lines, record.countLine, 1)) return {};
  int items = 0;
  int end = lines.nextText(record.countLine);
  for (; end != 0 && !HoldsNumbers(lines, end, 2); end = lines.nextText(end)) {
    if (!LooksLikeItem(lines, end)) return {};
    ++items;
  }
  if (items == std::max(record.count, 0)) return {};
  return Cause{{DATA_ITEM_FILE, record.countLine},
               "the count says " + Plural(record.count, "item", "items") + ", but " +
                   Follow(items) + " " + Before(end, "the next record's cell") +
                   ": the game reads as many items as the count says, so what follows is read "
                   "out of step; make the count " +
                   std::to_string(items)};
}

std::optional<Cause> ItemsCause(const Lines& lines, std::string_view text, int stopLine) {
  const std::vector<ItemTrace> records = TraceItems(text);
  if (records.empty() || records.back().complete || records.back().line > stopLine) return {};
  // The record the loader stopped in, and the one before it, which may have
  // read into it.
  const std::size_t first = records.size() > 1 ? records.size() - 2 : 0;
  // Only the first name on a line can begin it.
  int lastLine = 0;
  for (std::size_t i = first; i < records.size(); ++i) {
    for (const ItemTrace::Name& name : records[i].names) {
      if (name.line == lastLine) continue;
      lastLine = name.line;
      if (auto cause = NameOfWords(lines, name)) return cause;
    }
  }
  for (std::size_t i = first; i < records.size(); ++i) {
    if (auto cause = ItemCountMismatch(lines, records[i])) return cause;
  }
  return {};
}

// --- enemies3.dat -----------------------------------------------------------

struct EnemyTrace {
  int line = 0;       // the name
  int countLine = 0;  // 0: not reached
  int count = 0;
  int letter = 0;
  std::string name;
  int commaLine = 0;  // a number that stopped at a comma; 0: none
  bool complete = false;
};

// Fixed cells: two numbers each; a range: four numbers once.
bool TracePlacements(InStream* in, EnemyTrace* record) {
  const int lines = record->letter == 's' ? record->count : (record->letter == 'r' ? 1 : 0);
  const int numbers = record->letter == 's' ? 2 : 4;
  int number = 0;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < numbers; ++i) {
      if (!ReadInt(in, &number)) return false;
    }
  }
  return true;
}

bool TraceEnemy(InStream* in, EnemyTrace* record) {
  std::string name(NAME_LEN, '\0');
  ReadLine(name.data(), NAME_LEN, in);
  record->name = name.c_str();
  int number = 0;
  double real = 0.0;
  auto comma = [&] {
    if (in->peek() == ',' && record->commaLine == 0) record->commaLine = in->line();
  };
  if (!ReadInt(in, &number)) return false;
  comma();
  if (!ReadInt(in, &number)) return false;
  comma();
  if (!ReadReal(in, &real)) return false;
  comma();
  SkipSpace(in);
  record->countLine = in->line();
  if (!ReadInt(in, &record->count) || SkipSpace(in) == END_OF_INPUT) return false;
  record->letter = in->get();
  if (record->count >= 1 && !TracePlacements(in, record)) return false;
  record->complete = true;
  return true;
}

std::vector<EnemyTrace> TraceEnemies(std::string_view text) {
  const std::unique_ptr<InStream> in = StreamOf(text);
  std::vector<EnemyTrace> records;
  while (SkipBlankLines(in.get()) != END_OF_INPUT) {
    EnemyTrace& record = records.emplace_back();
    record.line = in->line();
    if (!TraceEnemy(in.get(), &record)) break;
  }
  return records;
}

// "0,7": the game reads 0 and stops at the comma.
std::optional<Cause> DecimalComma(const Lines& lines, const EnemyTrace& record) {
  if (record.commaLine == 0) return {};
  for (std::string_view word : lines.words(record.commaLine)) {
    const std::size_t comma = word.find(',');
    if (comma == std::string_view::npos || comma == 0 || !Integer(word.substr(0, comma))) continue;
    std::string written(word);
    written[comma] = '.';
    return Cause{{DATA_ENEMY_FILE, record.commaLine},
                 Quoted(word) + " is written with a decimal comma, but the game reads a number " +
                     "with a point: it reads " + std::string(word.substr(0, comma)) +
                     " and stops at the comma; write " + written};
  }
  return {};
}

// "2 s" with placement lines after it in a number the count does not say,
// up to the next enemy's name or the end of the file.
std::optional<Cause> PlacementCountMismatch(const Lines& lines, const EnemyTrace& record) {
  if (record.countLine == 0 || record.letter != 's') return {};
  const std::vector<std::string_view> words = lines.words(record.countLine);
  if (words.size() != 2 || !Integer(words[0]) || words[1] != "s") return {};
  int placements = 0;
  int end = lines.nextText(record.countLine);
  for (; end != 0 && HoldsNumbers(lines, end, 2); end = lines.nextText(end)) ++placements;
  if (end != 0 && Integer(lines.words(end).front())) return {};
  if (placements == std::max(record.count, 0)) return {};
  return Cause{{DATA_ENEMY_FILE, record.countLine},
               "the count says " + Plural(record.count, "placement", "placements") + ", but " +
                   Follow(placements) + " " +
                   Before(end, "the next enemy, " + Quoted(Trimmed(lines.at(end))) + ",") +
                   ": the game reads as many placement lines as the count says; make the count " +
                   std::to_string(placements)};
}

std::optional<Cause> EnemiesCause(const Lines& lines, std::string_view text, int stopLine) {
  const std::vector<EnemyTrace> records = TraceEnemies(text);
  if (records.empty() || records.back().complete || records.back().line > stopLine) return {};
  if (auto cause = DecimalComma(lines, records.back())) return cause;
  if (records.size() > 1) {
    const EnemyTrace& before = records[records.size() - 2];
    if (auto cause = PlacementCountMismatch(lines, before)) return cause;
    // Its placement lines were read as this record.
    if (before.count >= 1 && before.letter != 's' && before.letter != 'r') {
      return Cause{{DATA_ENEMY_FILE, before.countLine},
                   UnknownPlacementLetter(before.letter, before.name)};
    }
  }
  return PlacementCountMismatch(lines, records.back());
}

// --- switches3.dat ----------------------------------------------------------

// The lines of four numbers from the first text line after `line` on: how
// many, and the text line after them (0 for the end of the file).
struct SwitchRun {
  int lines = 0;
  int first = 0;
  int end = 0;
};

SwitchRun RunOfSwitchLines(const Lines& lines, int line) {
  SwitchRun run;
  run.end = lines.nextText(line);
  run.first = run.end;
  for (; run.end != 0 && HoldsNumbers(lines, run.end, 4); run.end = lines.nextText(run.end)) {
    ++run.lines;
  }
  return run;
}

// The line of the `index`-th line of the run, from 0.
int RunLine(const Lines& lines, const SwitchRun& run, int index) {
  int line = run.first;
  for (int i = 0; i < index; ++i) line = lines.nextText(line);
  return line;
}

// A count as the loader takes it: 0 or less is none, and it saturates.
int Count(long long written) {
  return static_cast<int>(std::clamp<long long>(written, 0, std::numeric_limits<int>::max()));
}

// The file in its usual layout: the name and the unlock count on one line,
// the unlock lines, the warp count alone on a line, the warp lines.
constexpr const char* kNoSwitches =
    "a world without switches writes their name and the unlock count 0 on the first line and "
    "the warp count 0 on the next: 'Lever 0', then '0'";

// A file that ends before its two counts: empty, a name alone, or a name
// and an unlock count of none with nothing after it.
std::optional<Cause> TooShortForNoSwitches(const Lines& lines, int header,
                                           const std::vector<std::string_view>& words) {
  // One Cause made at the end: MinGW's g++ -O3 sees a Cause made in each
  // branch as maybe used uninitialised.
  std::string why;
  if (header == 0) {
    why = "the file is empty, but even a world without switches says so: ";
  } else if (lines.nextText(header) != 0) {
    return {};
  } else if (words.size() == 1) {
    why = "the switches' name " + Quoted(words[0]) +
          " stands alone: the number of unlock switches and the number of warp "
          "switches follow it; ";
  } else if (words.size() == 2 && Integer(words[1]) && *Integer(words[1]) <= 0) {
    why = "the number of warp switches is missing after this line; ";
  } else {
    return {};
  }
  return Cause{{DATA_SWITCH_FILE, header == 0 ? 1 : header}, why + kNoSwitches};
}

std::optional<Cause> SwitchesCause(const Lines& lines) {
  const int header = lines.nextText(0);
  const std::vector<std::string_view> words = lines.words(header);
  if (auto cause = TooShortForNoSwitches(lines, header, words)) return cause;
  if (words.size() != 2 || !Integer(words[1])) return {};
  const int unlock = Count(*Integer(words[1]));
  const SwitchRun unlocks = RunOfSwitchLines(lines, header);
  if (unlocks.end == 0 && unlocks.lines > unlock) {
    return Cause{{DATA_SWITCH_FILE, RunLine(lines, unlocks, unlock)},
                 "the number of warp switches is missing: this switch line stands where that "
                 "count belongs, so its first number is read as the count; add a line with the "
                 "number of warp switches, " +
                     std::to_string(unlocks.lines - unlock) + ", before it"};
  }
  if (unlocks.end == 0 || !HoldsNumbers(lines, unlocks.end, 1)) return {};
  if (unlocks.lines != unlock) {
    return Cause{{DATA_SWITCH_FILE, header},
                 "the count says " + Plural(unlock, "unlock switch", "unlock switches") + ", but " +
                     Follow(unlocks.lines) + " " +
                     Before(unlocks.end, "the number of warp switches") + "; make the count " +
                     std::to_string(unlocks.lines)};
  }
  const int warp = Count(*Integer(lines.words(unlocks.end)[0]));
  const SwitchRun warps = RunOfSwitchLines(lines, unlocks.end);
  if (warps.lines >= warp) return {};
  return Cause{{DATA_SWITCH_FILE, unlocks.end},
               "the count says " + Plural(warp, "warp switch", "warp switches") + ", but " +
                   Follow(warps.lines) + "; make the count " + std::to_string(warps.lines)};
}

}  // namespace

std::optional<Cause> FindCause(std::string_view file, std::string_view text, int stopLine) {
  const bool numbersFirst = file == DATA_ROOM_FILE || file == DATA_ITEM_FILE;
  if (numbersFirst && stopLine == 1 && text.starts_with(kByteOrderMark)) {
    std::optional<Cause> cause(std::in_place);
    cause->origin = {std::string(file), 1};
    cause->text =
        "the file starts with a byte-order mark (the bytes 0xef 0xbb 0xbf, which some editors "
        "put at the start of a UTF-8 file and do not show): the game reads them as text where "
        "the first record's cell should be; save the file as UTF-8 without a byte-order mark";
    return cause;
  }
  const Lines lines(text);
  if (file == DATA_ROOM_FILE) return RoomsCause(lines, text, stopLine);
  if (file == DATA_ITEM_FILE) return ItemsCause(lines, text, stopLine);
  if (file == DATA_ENEMY_FILE) return EnemiesCause(lines, text, stopLine);
  return SwitchesCause(lines);
}

std::optional<Cause> FindCauseIn(const std::string& dir, const std::string& file, int stopLine) {
  const std::optional<std::string> text = DataFileText(dir, file);
  if (!text) return {};
  return FindCause(file, *text, stopLine);
}

}  // namespace authoring

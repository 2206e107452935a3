#include "data/itemread.h"

#include <string>

#include "data/files.h"
#include "data/utils.h"
#include "sys/console.h"
#include "world/item.h"
#include "world/room.h"
#include "world/world.h"

namespace {

bool broken(InStream* stream, int recordLine, const char* problem) {
  ReportBrokenRecord(DATA_ITEM_FILE, stream, recordLine, problem);
  return false;
}

// Only one character is the type letter: one written as a word ("IronKey
// key") leaves the rest of the word to be read as what follows, the next
// item's name, which puts every later item out of step. Told, and read on
// as before.
void reportLetterFollowed(InStream* stream, int line, int letter) {
  if (IsSpace(stream->peek()) || stream->peek() == END_OF_INPUT) return;
  std::string rest;
  ReadWord(stream, &rest);
  for (auto c = rest.rbegin(); c != rest.rend(); ++c) stream->unget(static_cast<unsigned char>(*c));
  ReportDataProblem(DATA_ITEM_FILE, line,
                    "type letter " + DescribeByte(letter) + " is followed by '" + rest +
                        "': only one character is read as the type letter, and '" + rest +
                        "' is read as the next item's name (or the next record's cell)");
}

// One name and type letter of the record that starts on `recordLine`. The
// item goes into the room of (x, y); off the grid it is only read.
bool readItem(InStream* stream, int recordLine, int x, int y, Item* scratch) {
  Room* room = OnGrid(x, y) ? &rooms[x][y] : nullptr;
  SkipSpace(stream);
  const int nameLine = stream->line();
  std::string name;
  // Only the end of the file can stop a word or a letter.
  if (!ReadWord(stream, &name) || SkipSpace(stream) == END_OF_INPUT) {
    return broken(stream, recordLine, "expected an item's name and type letter");
  }
  const int letterLine = stream->line();
  const int letter = stream->get();
  reportLetterFollowed(stream, letterLine, letter);
  if (room == nullptr) return true;
  if (name.size() >= NAME_LEN) {
    ReportDataProblem(DATA_ITEM_FILE, nameLine,
                      "item name longer than 30 characters; cut to its first 30",
                      DataProblem::kCut);
  }
  if (itemIsTypeLetter(letter) == 0) {
    // The scratch item keeps its type, as the file's items share it.
    ReportDataProblem(DATA_ITEM_FILE, letterLine,
                      "type letter " + DescribeByte(letter) +
                          " is none of k f g w t d; the item keeps the type of the item before it");
  }
  itemSetName(scratch, name.c_str());
  itemSetType(scratch, static_cast<char>(letter));
  if (rmAddItem(room, scratch) != 0) {
    if (DataOrigins* origins = OriginRecorder()) origins->items.push_back({x, y, nameLine});
  }
  return true;
}

// One record: the cell, the count and the items. A cell off the grid skips
// the record whole; false, after reporting it, where the file breaks off.
bool readRecord(InStream* stream, Item* scratch) {
  const int line = stream->line();
  int x = 0;
  int y = 0;
  int count = 0;
  if (!ReadInt(stream, &x) || !ReadInt(stream, &y)) {
    return broken(stream, line, "expected the items' cell, two numbers");
  }
  if (!ReadInt(stream, &count)) return broken(stream, line, "expected the number of items");
  if (!OnGrid(x, y)) {
    ReportDataProblem(DATA_ITEM_FILE, line,
                      "items for " + CellText(x, y) + " are off the 50 x 50 grid; record skipped");
  }
  for (int i = 0; i < count; ++i) {
    if (!readItem(stream, line, x, y, scratch)) return false;
  }
  return true;
}

}  // namespace

void itemReadDataFile(InStream* stream) {
  if (stream == nullptr) {
    console::complain("Invalid data file passed to itemReadDataFile!\n");
    return;
  }
  Item scratch{};  // type 0, no type, until the first valid letter
  // A record starts with a number, which skips any white space before it, so
  // a carriage return between records is no record.
  while (SkipSpace(stream) != END_OF_INPUT) {
    if (!readRecord(stream, &scratch)) return;
  }
}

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

// One name and type letter of the record that starts on `recordLine`. The
// item goes into `room`; with no room (a cell off the grid) it is only read.
bool readItem(InStream* stream, int recordLine, Room* room, Item* scratch) {
  SkipSpace(stream);
  const int nameLine = stream->line();
  std::string name;
  // Only the end of the file can stop a word or a letter.
  if (!ReadWord(stream, &name) || SkipSpace(stream) == END_OF_INPUT) {
    return broken(stream, recordLine, "expected an item's name and type letter");
  }
  const int letterLine = stream->line();
  const int letter = stream->get();
  if (room == nullptr) return true;
  if (name.size() >= NAME_LEN) {
    ReportDataProblem(DATA_ITEM_FILE, nameLine,
                      "item name longer than 30 characters; cut to its first 30");
  }
  if (itemIsTypeLetter(letter) == 0) {
    // The scratch item keeps its type, as the file's items share it.
    ReportDataProblem(DATA_ITEM_FILE, letterLine,
                      "type letter " + DescribeByte(letter) +
                          " is none of k f g w t d; the item keeps the type of the item before it");
  }
  itemSetName(scratch, name.c_str());
  itemSetType(scratch, static_cast<char>(letter));
  rmAddItem(room, scratch);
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
  Room* room = nullptr;
  if (OnGrid(x, y)) {
    room = &rooms[x][y];
  } else {
    ReportDataProblem(DATA_ITEM_FILE, line,
                      "items for " + CellText(x, y) + " are off the 50 x 50 grid; record skipped");
  }
  for (int i = 0; i < count; ++i) {
    if (!readItem(stream, line, room, scratch)) return false;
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
